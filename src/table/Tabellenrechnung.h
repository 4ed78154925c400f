#pragma once
// The setting table without any window: the checks the six leading inputs
// must pass, and the cell texts of both grids computed from a checked
// Eingabesatz. The table window, the command-line tool and the tests all
// compute through here, so they cannot disagree.

#include "table/Eingabesatz.h"

#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

constexpr int tabellenSpalten = 11;
constexpr int hoechstensZeilen = 51;

using Tabellenzeile = std::array<QString, tabellenSpalten>;

struct Tabelle {
    Tabellenzeile kopf;               // row 0, the same in both grids
    QVector<Tabellenzeile> mengen;    // m³ slurry per ha, rows 1..n
    QVector<Tabellenzeile> stickstoff; // kg N per ha, rows 1..n
    // The m³ per ha amounts behind mengen, width by width, for finding the
    // row nearest a wanted rate.
    QVector<std::array<Betrag, 9>> raten;
};

// One of the six checks, in the order they are made: the field's index in
// the record (0 = Fassinhalt … 5 = Geschwindigkeitsstufe), the lowest
// accepted raw value (inclusive), and the message for a refused value.
struct Eingabepruefung {
    int feld;
    Betrag mindestens;
    const char16_t *meldung;
};
extern const std::array<Eingabepruefung, 6> eingabePruefungen;

// Fills `e`'s fifteen amounts in record order from `lesen` (given the
// amount's index), testing each of the six leading ones as soon as it is
// read: the first that fails is returned and nothing after it is read, as
// the table window reads its fields.
std::optional<Eingabepruefung> eingabenPruefen(Eingabesatz &e, const std::function<Betrag(int feld)> &lesen);
// The first check a complete record fails, if any.
std::optional<Eingabepruefung> ersteVerletztePruefung(const Eingabesatz &e);

inline constexpr char16_t ausserhalbRechenbereich[] = u"Die Eingaben ergeben Werte außerhalb des Rechenbereichs!";

// The speed rows a grid shows for computed rows: where no speed lies in the
// range, row 1 is still there, empty, so nothing of an older table passes
// for a result.
QVector<Tabellenzeile> sichtbareZeilen(const QVector<Tabellenzeile> &zeilen);

// Both grids for a record that passed the checks. Empty when a result would
// leave the Betrag range or a positive width has an area rate of 0; the
// caller then refuses the inputs with ausserhalbRechenbereich.
std::optional<Tabelle> TabelleBerechnen(const Eingabesatz &e);

// The "Zielmenge" page: for a wanted rate, the speed each working width
// needs, the distance per tank load at that speed and the rate in the other
// unit, one row per width in field order.
constexpr int zielSpalten = 4;
using Zielzeile = std::array<QString, zielSpalten>;

struct Zieltabelle {
    QString ueberschrift;             // "Geschwindigkeit für 20,00 m³/ha"
    Zielzeile kopf;                   // "Arbeitsbreite", "km/h", "Strecke", the other unit
    std::array<Zielzeile, 9> zeilen;  // all empty for a width of 0 or below, or a result out of range
    // The speed as shown lies outside the table's speeds; the text says so.
    std::array<bool, 9> ausserhalb{};
    QString ausserhalbText;
    // For each width column of both grids, the row (0 = grid row 1) whose
    // m³ per ha rate lies nearest the wanted one, the slower on a tie;
    // -1 for none.
    std::array<int, 9> markiert{-1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The page's heading row for a wanted rate in the given unit; shown also
// before anything is computed.
Zielzeile zielkopf(Zieleinheit einheit);

// Empty when the record has no wanted rate (Zielmenge, or its m³ per ha
// equivalent, 0 or below). `tabelle` is the record's table; its rates
// decide the marking and its rows the speed range.
std::optional<Zieltabelle> ZielmengeBerechnen(const Eingabesatz &e, const Tabelle &tabelle);

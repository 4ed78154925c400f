#pragma once
// The setting table without any window: the checks the six leading inputs
// must pass, and the cell texts of both grids computed from a checked
// Eingabesatz. The table window, the command-line tool and the tests all
// compute through here, so they cannot disagree.

#include "eingaben/Eingabetabelle.h"

#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

constexpr int tabellenSpalten = 2 + anzahlBreiten; // speed, distance, a rate per width
constexpr int hoechstensZeilen = 51;

using Tabellenzeile = std::array<QString, tabellenSpalten>;

using Breitenwerte = std::array<Betrag, anzahlBreiten>;

struct Tabelle {
    Tabellenzeile kopf;               // row 0, the same in both grids
    QVector<Tabellenzeile> mengen;    // m³ slurry per ha, rows 1..n
    QVector<Tabellenzeile> stickstoff; // kg N per ha, rows 1..n
    // The same rows as numbers: each row's speed (km/h) and distance per
    // load (m), and each rate as its cell shows it, so whatever checks a
    // rate checks the one the farmer reads.
    QVector<Betrag> geschwindigkeiten;
    QVector<Betrag> strecken;
    QVector<Breitenwerte> mengenWerte;
    QVector<Breitenwerte> stickstoffWerte;
};

// One of the six checks, in the order they are made: the field's index in
// the record (0 = Fassinhalt … 5 = Geschwindigkeitsstufe), the lowest
// accepted raw value (inclusive), and the message for a refused value.
struct Eingabepruefung {
    int feld;
    Betrag mindestens;
    const char16_t *meldung;
};
extern const std::array<Eingabepruefung, anzahlGepruefte> eingabePruefungen;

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

// The m³ per ha that width b spreads at speed v with the record's tank,
// by the very formula of the table's cells, unrounded to the cells' two
// decimals: 0 for a width of 0 or below, as its column shows; empty where
// the table would refuse the inputs as out of range.
std::optional<Betrag> mengeJeHektar(const Eingabesatz &e, Betrag v, Betrag b);

// A nutrient per ha at a rate in m³/ha and a content in kg/m³, as every
// page, grid and the chart compute it: nint(R × G / 10 000). Empty beyond
// the Betrag range.
std::optional<Betrag> jeHektar(Betrag mengeJeHa, Betrag gehalt);

// The "Zielmenge" page: for a wanted rate, the speed each working width
// needs, the distance per tank load at that speed, the rate in the other
// unit and whether the speed lies outside the table, one row per width in
// field order.
constexpr int zielSpalten = 5;
using Zielzeile = std::array<QString, zielSpalten>;

inline constexpr char16_t zuSchnell[] = u"zu schnell";
inline constexpr char16_t zuLangsam[] = u"zu langsam";

struct Zieltabelle {
    QString ueberschrift;             // "Geschwindigkeit für 20,00 m³/ha"
    Zielzeile kopf;                   // "Arbeitsbreite (m)" … "Hinweis"
    std::array<Zielzeile, anzahlBreiten> zeilen;  // all empty for a width of 0 or below, or a result out of range
    // The speed as shown lies outside the table's speeds as shown; the last
    // column says which way, the text why.
    std::array<bool, anzahlBreiten> ausserhalb{};
    QString ausserhalbText;
    // For each width column of both grids, the row (0 = grid row 1) whose
    // rate as shown lies nearest the wanted one, the slower on a tie; -1
    // where the width's speed lies outside the table, so a mark always
    // means the table holds that speed.
    std::array<int, anzahlBreiten> markiert = [] {
        std::array<int, anzahlBreiten> m{};
        m.fill(-1);
        return m;
    }();
};

// The page's heading row for a wanted rate in the given unit; shown also
// before anything is computed.
Zielzeile zielkopf(Zieleinheit einheit);

// A working width as the page writes it: two decimals at most, trailing
// zeros dropped ("7,5", "12,5", "24"), right-aligned in the width field's
// length.
QString breiteAlsText(Betrag breite);

// A wanted rate given in `von`, in the other unit at the N content
// `nGehalt` (the page's own formulas); empty where it cannot be had (no N
// content, or beyond the Betrag range).
std::optional<Betrag> zielmengeUmrechnen(Betrag menge, Zieleinheit von, Betrag nGehalt);

// The record's wanted rate in m³/ha, whichever unit it was given in;
// empty without one (0 or below) or where it cannot be converted.
std::optional<Betrag> zielmengeInKubikmetern(const Eingabesatz &e);
// The speed a width `breite` needs for `rate` m³ per ha with the record's
// tank (the table's formula solved for the speed), unrounded to two
// decimals; empty beyond the Betrag range.
std::optional<Betrag> zielgeschwindigkeit(const Eingabesatz &e, Betrag breite, Betrag rate);
// "zu schnell" or "zu langsam" where a speed as shown lies outside the
// table's speeds as shown, else empty.
QString geschwindigkeitsHinweis(const Eingabesatz &e, const Tabelle &tabelle, Betrag vGezeigt);

// Empty when the record has no wanted rate (Zielmenge, or its m³ per ha
// equivalent, 0 or below). `tabelle` is the record's table; its rates as
// shown decide the marking and its speeds as shown the range.
std::optional<Zieltabelle> zielmengeBerechnen(const Eingabesatz &e, const Tabelle &tabelle);

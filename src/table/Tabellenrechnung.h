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

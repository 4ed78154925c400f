#pragma once
// What the listing prints, made from a calculation's results: the inputs
// it names, both tables' cell texts, the wanted rate's rows, the plan, the
// check's lines and the chart. Drawing it is the printing layer's
// (VA_Liste.h); what it says is decided here.

#include "betrag/Betrag.h"
#include "diagramm/Diagramm.h"
#include "duengung/Duengepruefung.h"
#include "feldplan/Feldplan.h"
#include "tabelle/Tabellenrechnung.h"

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QVector>
#include <QString>
#include <QStringList>
#include <optional>

struct Listeninhalt {
    QString name;              // Edit1
    Betrag fassinhalt = 0;     // tinputCur1, litres
    Betrag entleerungsdauer = 0; // tinputCur2, seconds
    Betrag nGehalt = 0;        // tinputCur3, kg N per m³
    QStringList kopfzeile;     // StringGrid1 row 0, columns 0..10
    // Rows 1.. of StringGrid1 and StringGrid2, columns 0..10 each; of the
    // second grid only columns 2..10 are printed.
    QList<QStringList> zeilenGuelle;
    QList<QStringList> zeilenStickstoff;
    QDateTime zeitpunkt;       // printed in the header box
    // The "Zielmenge" page: its marked cells are printed bold and its rows
    // as a second table. Empty while no wanted rate is set.
    std::optional<Zieltabelle> ziel;
    // The fertiliser check, while it is on: what applies on the day (rate
    // cells over its cap print underlined, every one in a closed period)
    // and its result lines, printed after the tables with the note that
    // they are no legal advice.
    std::optional<Duengelage> duengelage;
    // The rate cells over the cap, (column, row) as the grids count them.
    QSet<QPoint> ueberGrenze;
    QStringList duengeZeilen;
    QString duengeUeberschrift; // with the region and the day checked
    // Both tables' rates as numbers, which the marks are worked out from.
    QVector<Breitenwerte> mengenWerte;
    QVector<Breitenwerte> stickstoffWerte;
    // The field plan, printed as a last ruled block; empty while no plan
    // is set, and the listing is then what it always was.
    std::optional<Feldplan> feldplan;
    // "Diagramm mitdrucken": the chart on a page of its own after
    // everything else, in black and white.
    std::optional<Diagramm> diagramm;
};

// Whether a rate cell of the listing prints underlined: its kg N per ha,
// or the NH4-N of its m³ per ha, as printed, over the cap. Columns and
// rows as the grids count them (rates from column 2, rows from 1).
bool listenzelleUeberGrenze(const Listeninhalt &inhalt, int spalte, int zeile);

// The contents from a record, its table and the wanted rate's page as
// worked out for them (empty while no wanted rate is set).
Listeninhalt listeninhaltAus(const Eingabesatz &eingaben, const Tabelle &tabelle, const std::optional<Zieltabelle> &ziel,
                             const QDateTime &zeitpunkt);
// The same, the page worked out here from the record, for printing
// without a window.
Listeninhalt listeninhaltAus(const Eingabesatz &eingaben, const Tabelle &tabelle, const QDateTime &zeitpunkt);

#pragma once
// The tables as text for other programs: aligned plain text and CSV. The
// command-line tool prints them, and the table window's "Als CSV
// speichern …" writes the very same CSV.

#include "duengung/Duengepruefung.h"
#include "feldplan/Feldplan.h"
#include "tabelle/Tabellenrechnung.h"

#include <QString>
#include <optional>

// Both grids as aligned text, each under its page's caption; with a wanted
// rate, its page as a third block; with a field plan, the block "Feldplan"
// (label, value, unit; or the line saying what is missing); with the
// fertiliser check on, its block "Düngeverordnung" last.
QString tabelleAlsText(const Tabelle &tabelle, const std::optional<Zieltabelle> &ziel = std::nullopt,
                       const std::optional<Feldplan> &feldplan = std::nullopt,
                       const std::optional<Duengeblock> &duengung = std::nullopt);
// The same blocks as semicolon-separated lines, cells without their
// leading blanks; the field plan as label;value;unit. varno-tabelle and
// the window's "Als CSV speichern …" both write this, so a spreadsheet
// gets the same file from either.
QString tabelleAlsCsv(const Tabelle &tabelle, const std::optional<Zieltabelle> &ziel = std::nullopt,
                      const std::optional<Feldplan> &feldplan = std::nullopt,
                      const std::optional<Duengeblock> &duengung = std::nullopt);

// One CSV line of the given cells: a cell with a semicolon or a quote is
// put in quotes, its quotes doubled, so it stays one cell.
QString csvZeile(const QStringList &zellen);

// The fertiliser check's block after the tables: its lines, and in the
// text form its result lines and the note that it is no legal advice.
QString duengeblockAlsText(const Duengeblock &block);
QString duengeblockAlsCsv(const Duengeblock &block);

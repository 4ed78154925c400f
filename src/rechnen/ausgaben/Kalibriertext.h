#pragma once
// The calibration's results as text: what the "Kalibrieren" page shows
// under each of its parts, and varno-tabelle's block "Nachrechnen" after
// the tables, as text and as CSV. The page and the block say the same
// lines of a Nachrechnung.

#include "kalibrierung/Kalibrierung.h"

#include <QString>

// "Mittelwert: 209,00 s (3 Messungen)" and the spread on a line below.
QString stoppuhrText(const Stoppuhrmessung &m);
// "Fassinhalt: 10.000,00 Liter".
QString wiegungText(const Wiegung &w);
// The reached rate, the table's, the deviation and the corrected emptying
// time, a line each ("Erreichte Menge: 25,00 m³/ha").
QString nachrechnungText(const Nachrechnung &n);

// The block "Nachrechnen" for the tables' output.
QString nachrechnungAlsCsv(const Nachrechnung &n);
QString nachrechnungAlsText(const Nachrechnung &n);

#pragma once
// varno-tabelle's calibration: the stopwatch times and the weighbridge set
// the emptying time and the tank content before the table is computed, and
// a finished field is compared with the table in a block "Nachrechnen",
// with the same arithmetic as the window's "Kalibrieren" page. Its options
// are the rows of kalibrierZeilen (Eingabetabelle.h).

#include "Optionswerte.h"
#include "eingaben/Eingabesatz.h"
#include "kalibrierung/Kalibrierung.h"

#include <QList>
#include <QString>
#include <optional>

// The options, without "--", each with what its help text shows after it
// and the help text: a view of the rows.
struct Kalibrieroption {
    QString name;
    QString wert;
    QString hilfe;
};
const QList<Kalibrieroption> &kalibrieroptionen();

// Puts the stopwatch's mean into the emptying time and the weighed content
// into the tank content, after whatever the other options set. A strong
// spread of the times is said in `warnung`, and the mean still counts.
bool kalibrierungAnwenden(const Optionswerte &o, Eingabesatz &e, QString &fehler, QString &warnung);

// --nachrechnen against the inputs the table is computed with; empty when
// the option is not given.
bool nachrechnenAnwenden(const Optionswerte &o, const Eingabesatz &e, std::optional<Nachrechnung> &n,
                         QString &fehler);

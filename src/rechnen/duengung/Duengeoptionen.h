#pragma once
// The fertiliser check's settings of the day and of the field as
// varno-tabelle takes them ("--boden gefroren"): one table of the options,
// their help lines and how each sets Duengeeinstellungen, so the command
// line only passes names and values on.

#include "duengung/Duengeeinstellungen.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Duengeoption {

struct Option {
    QString name;     // without the dashes: "abstand-gewaesser"
    QString wert;     // the value as the help names it; empty for a switch
    QString hilfe;    // the help text, lines split by '\n'
};
const QList<Option> &optionen();

// The crops after the harvest (--kultur) and the slurry kinds
// (--guelleart) as varno-tabelle and varno-buch both take them, in the
// order of their codes: Kultur and Guelleart counted from 1.
const QStringList &kulturWoerter();
const QStringList &guelleartWoerter();

// Sets what the option says; false with the German reason for a value the
// option does not take.
bool setzen(Duengeeinstellungen &d, const QString &name, const QString &wert, QString &fehler);

} // namespace Duengeoption

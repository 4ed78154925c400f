#pragma once
// The fertiliser check's options as varno-tabelle and varno-buch take them
// ("--boden gefroren"): views of their rows in Eingabetabelle.h, and how a
// row's value sets the record's check settings, so the command lines only
// pass names and values on.

#include "duengung/Duengeeinstellungen.h"
#include "eingaben/Eingabetabelle.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Duengeoption {

struct Option {
    QString name;     // without the dashes: "abstand-gewaesser"
    QString wert;     // the value as the help names it; empty for a switch
    QString hilfe;    // the help text, lines split by '\n'
};
// The facts of the day and the field (Hilfeteil::Duengeangaben), which
// varno-buch passes on to its check as given.
const QList<Option> &optionen();

// The crops after the harvest (--kultur) and the slurry kinds
// (--guelleart) as varno-tabelle and varno-buch both take them, in the
// order of their codes: Kultur and Guelleart counted from 1.
const QStringList &kulturWoerter();
const QStringList &guelleartWoerter();

// Sets what the row's option says with `wert` (empty for a switch): a word
// of a choice, a number within the row's bounds. False with the German
// reason for a value the option does not take, and for a row that has no
// setter (the region, the day).
bool setzen(const Eingabezeile &zeile, Eingabesatz &e, const QString &wert, QString &fehler);

// The same for one of optionen() by its name.
bool setzen(Duengeeinstellungen &d, const QString &name, const QString &wert, QString &fehler);

} // namespace Duengeoption

#pragma once
// The table's side of varno-tabelle-schlag: the record's side may not see
// the calculation's headers (both name a type Ergebnis), so it runs the
// table only through these.

#include "betrag/Betrag.h"
#include "duengung/Duengeeinstellungen.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

// What the command asks for besides the field, as varno-tabelle reads it.
struct Tabellenaufruf {
    bool hilfe = false;
    std::optional<QString> datum; // --datum as given
};
// False with the German reason where varno-tabelle would refuse it.
bool tabellenaufrufLesen(const QStringList &argumente, Tabellenaufruf &aufruf, QString &fehler);

// What a run of the table computed: the check's settings as it used them,
// the plan's rate (m³/ha as spread, on whole tanks the adjusted one) and
// the slurry kind's name.
struct Tabellenstand {
    Duengeeinstellungen pruefung;
    std::optional<Betrag> menge;
    QString produkt;
};
// The table computed for `argumente` with nothing printed and no file
// written; where it fails, what it said goes to `fehler` and `rc` holds its
// exit code.
std::optional<Tabellenstand> tabelleProbieren(const QStringList &argumente, QTextStream &fehler, int &rc);

// The table's run as varno-tabelle makes it, a PDF handed on to
// varno-tabelle-pdf with these very arguments; returns the exit code.
int tabelleAusgeben(const QStringList &argumente);

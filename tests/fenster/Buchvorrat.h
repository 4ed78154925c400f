#pragma once
// The record behind the window's tests, filled and read as varno-buch
// would: each call opens the record at `pfad`, does one thing and closes it
// again. Apart from the window's headers, whose Ergebnis is another.

#include "betrag/Betrag.h"
#include "duengung/Duengeeinstellungen.h"
#include "feldgrenze/Feldgrenze.h"

#include <QDate>
#include <QString>

#include <optional>

namespace Buchvorrat {
// <user's data folder>/varno.sqlite, as the record has it.
QString standardpfad();
// 0 where the record refused; the reason goes to the test's log.
qint64 schlag(const QString &pfad, const QString &name, double ha, Nutzung nutzung, bool rot);
bool schlagMitGrenze(const QString &pfad, const QString &name, double ha, const Feldgrenze &grenze);
bool ernte(const QString &pfad, qint64 schlag, QDate tag);
bool betrieb(const QString &pfad, const QString &name);
// m³ of cattle slurry with N and NH4-N per m³.
bool buchen(const QString &pfad, qint64 schlag, QDate datum, double m3, double n, double nh4);
Betrag flaeche(const QString &pfad, const QString &name);
Feldgrenze grenze(const QString &pfad, const QString &name);
}

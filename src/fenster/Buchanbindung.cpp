/*
 * Loads the record's plugin on demand and keeps the user's choice of where the record lives.
 * zugang() answers from the pointer held in geladenerZugang() or else tries the paths from orte(),
 * and it binds the host's dialogs, sounds and formats through naehte() before a caller gets the
 * interface. The Buchort functions are independent of that: they read and write one key of an ini
 * file and never load the module.
 */
#include "Buchanbindung.h"

#include "Buchzugang.h"
#include "Dateiwahl.h"
#include "basis/DU_basis.h"
#include "basis/Hinweisbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QSettings>
#include <QStandardPaths>

#ifndef VARNO_BUCHMODUL_DATEI
#error "VARNO_BUCHMODUL_DATEI (the module's file name) must be defined"
#endif
#ifndef VARNO_BUCHMODUL_RELATIV
#error "VARNO_BUCHMODUL_RELATIV (the module's folder relative to the binary folder) must be defined"
#endif

namespace {

QString &eigeneDatei()
{
    static QString datei;
    return datei;
}

Buchzugang *&geladenerZugang()
{
    static Buchzugang *zugang = nullptr;
    return zugang;
}

// A file named through setModuldatei replaces both search places, so if it is missing nothing
// falls back to an installed module.
QStringList orte()
{
    if (!eigeneDatei().isEmpty())
        return {eigeneDatei()};
    const QString programm = QCoreApplication::applicationDirPath();
    const QString name = QStringLiteral(VARNO_BUCHMODUL_DATEI);
    return {programm + u'/' + name,
            QDir::cleanPath(programm + u'/' + QStringLiteral(VARNO_BUCHMODUL_RELATIV) + u'/' + name)};
}

Wirtsnaehte naehte()
{
    Wirtsnaehte n;
    n.hinweis = [](const QString &t) { Hinweisbox::zeigen(t); };
    n.frage = [](QWidget *w, const QString &t, Rueckfrage::Knoepfe k) { return Rueckfrage::fragen(w, t, k); };
    n.speichernUnter = [](QWidget *w, const QString &t, const QString &v, const QString &f) {
        return Dateiwahl::speichernUnter(w, t, v, f);
    };
    n.oeffnen = [](QWidget *w, const QString &t, const QString &o, const QString &f) { return Dateiwahl::oeffnen(w, t, o, f); };
    // wiedergabe() is asked at each call, as is dialogAntwort() below, so a handler the host
    // installs after the binding still takes effect.
    n.ton = [](Ton t) { Toene::wiedergabe()(t); };
    n.druckdialog = [](QtDruckziel &z) { return QtDruckziel::dialogAntwort()(z); };
    n.formate = formate();
    n.programmordner = Progpath;
    return n;
}

} // namespace

Buchzugang *Buchanbindung::zugang(QString &meldung)
{
    if (Buchzugang *z = geladenerZugang())
        return z;
    const QStringList kandidaten = orte();
    QString gefunden;
    for (const QString &datei : kandidaten) {
        if (!QFileInfo::exists(datei))
            continue;
        // The first file that exists decides. If it does not load or lacks the interface, the
        // search ends and the message names it, even when the second place has a file too.
        gefunden = datei;
        // Destroying the loader does not unload the plugin, so the pointer stays valid after the
        // return.
        QPluginLoader lader(datei);
        if (auto *z = qobject_cast<Buchzugang *>(lader.instance())) {
            z->anbinden(naehte());
            geladenerZugang() = z;
            return z;
        }
        break;
    }
    // With no file found, the last place is named. A failure is not remembered, so the next call
    // searches again.
    meldung = gefunden.isEmpty()
        ? QStringLiteral("Schläge und Ausbringungen sind nicht verfügbar: das Modul %1 fehlt.")
              .arg(QDir::toNativeSeparators(kandidaten.constLast()))
        : QStringLiteral("Schläge und Ausbringungen sind nicht verfügbar: das Modul %1 kann nicht geladen werden.")
              .arg(QDir::toNativeSeparators(gefunden));
    return nullptr;
}

bool Buchanbindung::geladen()
{
    return geladenerZugang() != nullptr;
}

void Buchanbindung::setModuldatei(const QString &datei)
{
    eigeneDatei() = datei;
}

namespace {

// Varno's settings beside the other programs' in the user's config
// folder; never in VArno.DAT or a calculation, which travel to others.
QString einstellungsdatei()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/Varno.conf");
}

} // namespace

QString Buchort::gesetzt()
{
    const QSettings s(einstellungsdatei(), QSettings::IniFormat);
    return s.value(QStringLiteral("Buch/Datenbank")).toString();
}

void Buchort::setzen(const QString &ort)
{
    QSettings s(einstellungsdatei(), QSettings::IniFormat);
    // An empty place removes the key, so gesetzt() finds no value and returns an empty string.
    if (ort.isEmpty())
        s.remove(QStringLiteral("Buch/Datenbank"));
    else
        s.setValue(QStringLiteral("Buch/Datenbank"), ort);
}

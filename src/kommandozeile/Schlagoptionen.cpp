#include "Schlagoptionen.h"

#include "dateien/Dateinamen.h"

#include <QCoreApplication>

#include <QFileInfo>

#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

const QStringList mitWert{QStringLiteral("schlag"), QStringLiteral("datenbank"), QStringLiteral("isoxml"),
                          QStringLiteral("isoxml-version")};
const QString ueberschreibenOption = QStringLiteral("ueberschreiben");

} // namespace

bool schlagoptionenTrennen(const QStringList &argumente, Schlagaufruf &a, QString &fehler)
{
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        const QString &arg = argumente[i];
        const qsizetype striche = arg.startsWith(QStringLiteral("--")) ? 2 : arg.startsWith(u'-') ? 1 : 0;
        QString name = arg.mid(striche);
        std::optional<QString> wert;
        if (const qsizetype gleich = name.indexOf(u'='); gleich > 0) {
            wert = name.mid(gleich + 1);
            name.truncate(gleich);
        }
        if (i == 0 || striche == 0 || (!mitWert.contains(name) && name != ueberschreibenOption)) {
            a.rest << arg;
            continue;
        }
        a.gegeben << QStringLiteral("--") + name;
        if (name == ueberschreibenOption) {
            a.ueberschreiben = true;
            continue;
        }
        if (!wert) {
            if (i + 1 >= argumente.size()) {
                fehler = QStringLiteral("Der Option --%1 fehlt ihr Wert.").arg(name);
                return false;
            }
            wert = argumente[++i];
        }
        if (wert->isEmpty()) {
            fehler = QStringLiteral("Die Option --%1 braucht einen Wert.").arg(name);
            return false;
        }
        QString *ziele[] = {&a.schlag, &a.datenbank, &a.isoxml, &a.isoxmlVersion};
        *ziele[mitWert.indexOf(name)] = *wert;
    }
    a.gegeben.removeDuplicates();
    if (a.schlag.isEmpty() && !a.gegeben.isEmpty()) {
        fehler = QStringLiteral("Die Option %1 braucht --schlag NAME.").arg(a.gegeben.first());
        return false;
    }
    if (a.isoxml.isEmpty()
        && (a.gegeben.contains(QStringLiteral("--isoxml-version")) || a.gegeben.contains(QStringLiteral("--") + ueberschreibenOption))) {
        fehler = QStringLiteral("Die Option %1 gehört zu --isoxml ORDNER.")
                     .arg(a.gegeben.contains(QStringLiteral("--isoxml-version")) ? QStringLiteral("--isoxml-version")
                                                                                  : QStringLiteral("--") + ueberschreibenOption);
        return false;
    }
    if (a.isoxmlVersion != QStringLiteral("4") && a.isoxmlVersion != QStringLiteral("3")) {
        fehler = QStringLiteral("Unbekannte Version für --isoxml-version: %1 (4 oder 3)").arg(a.isoxmlVersion);
        return false;
    }
    return true;
}

QString schlagoptionenHilfe()
{
    // In the column the table's own options use.
    const std::pair<QString, QString> zeilen[] = {
        {QStringLiteral("schlag NAME"),
         QStringLiteral("Fläche, Nutzung, rotes Gebiet und Ernte des Schlags und\n"
                        "\"Bereits in diesem Zeitraum ausgebracht\" aus seinen Buchungen\n"
                        "in Feldplan und Prüfung übernehmen; schaltet die Prüfung ein.\n"
                        "Ausdrücklich gegebene Optionen (--feld-ha, --pruefen,\n"
                        "--bereits-n …) gelten vor den Angaben des Schlags.")},
        {QStringLiteral("datenbank PFAD|URL"),
         QStringLiteral("die Aufzeichnung (Vorgabe: varno.sqlite im Datenordner;\n"
                        "postgresql://… wie bei varno-buch)")},
        {QStringLiteral("isoxml ORDNER"),
         QStringLiteral("den Auftrag für das Terminal mit der Menge des Feldplans\n"
                        "nach ORDNER/TASKDATA/TASKDATA.XML schreiben")},
        {QStringLiteral("isoxml-version 4|3"), QStringLiteral("Version der Auftragsdatei (Vorgabe: 4)")},
        {QStringLiteral("ueberschreiben"), QStringLiteral("eine vorhandene TASKDATA.XML ersetzen")},
    };
    constexpr int spalte = 28;
    QString text = QStringLiteral("\nSchlag aus der Aufzeichnung (mit varno-buch geführt):\n");
    for (const auto &[option, hilfe] : zeilen) {
        const QStringList teile = hilfe.split(u'\n');
        text += (QStringLiteral("  --") + option).leftJustified(spalte - 1) + u' ' + teile.first() + u'\n';
        for (qsizetype i = 1; i < teile.size(); ++i)
            text += QString(spalte, u' ') + teile[i] + u'\n';
    }
    return text;
}

void geschwisterStarten(const QString &name, const QList<QByteArray> &argumente)
{
    QString programm = Dateinamen::programmdatei();
    programm = programm.isEmpty() ? QCoreApplication::applicationDirPath() : programm.left(programm.lastIndexOf(u'/'));
    const QByteArray geschwister = Dateinamen::alsBytes(programm + u'/' + name);
    std::vector<char *> argv;
    for (const QByteArray &a : argumente)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    execv(geschwister.constData(), argv.data());
}

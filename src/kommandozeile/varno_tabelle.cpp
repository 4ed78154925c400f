#include "Kommandozeile.h"
#include "Schlagoptionen.h"
#include "dateien/Dateinamen.h"

#include <QCoreApplication>
#include <cstdio>

// The tables come from a program that loads nothing but Qt's core, so a
// script gets them fast. A PDF needs the GUI libraries: its sibling
// varno-tabelle-pdf, which has them, takes the very same command over as
// soon as it is read. A field of the record needs Qt SQL: varno-tabelle-schlag
// takes a command with --schlag over before anything is read.
int main(int argc, char *argv[])
{
    toolkitMeldungenFiltern();
    QCoreApplication app(argc, argv);
    // File names are taken by their bytes, whatever their encoding.
    const QStringList argumente = Dateinamen::argumente(argc, argv);
    const QList<QByteArray> roh(argv, argv + argc);
    Schlagaufruf aufruf;
    QString meldung;
    if (!schlagoptionenTrennen(argumente, aufruf, meldung)) {
        std::fprintf(stderr, "%s\n", meldung.toUtf8().constData());
        return ausgangEingabefehler;
    }
    if (!aufruf.schlag.isEmpty()) {
        geschwisterStarten(QStringLiteral("varno-tabelle-schlag"), roh);
        std::fprintf(stderr, "Die Angaben eines Schlags braucht das Programm varno-tabelle-schlag neben varno-tabelle.\n");
        return ausgangDateifehler;
    }
    return tabellenprogramm(argumente, {}, [&roh] {
        geschwisterStarten(QStringLiteral("varno-tabelle-pdf"), roh);
        std::fprintf(stderr, "Die PDF-Ausgabe braucht das Programm varno-tabelle-pdf neben varno-tabelle.\n");
    });
}

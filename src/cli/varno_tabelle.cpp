#include "cli/Kommandozeile.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <unistd.h>

// The tables come from a program that loads nothing but Qt's core, so a
// script gets them fast. A PDF needs the GUI libraries: its sibling
// varno-tabelle-pdf, which has them, takes the very same command over as
// soon as it is read.
int main(int argc, char *argv[])
{
    toolkitMeldungenFiltern();
    QCoreApplication app(argc, argv);
    return tabellenprogramm(QCoreApplication::arguments(), {}, [argv] {
        const QString geschwister = QCoreApplication::applicationDirPath() + QStringLiteral("/varno-tabelle-pdf");
        std::fflush(nullptr);
        execv(QFile::encodeName(geschwister).constData(), argv);
        std::fprintf(stderr, "Die PDF-Ausgabe braucht das Programm varno-tabelle-pdf neben varno-tabelle.\n");
    });
}

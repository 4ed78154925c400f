#include "dialogs/DU_basis.h"
#include "table/Kommandozeile.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#ifdef VARNO_TABELLE_MIT_PDF
#include "table/KommandozeilePdf.h"
#include <QApplication>
#else
#include <climits>
#include <cstdlib>
#include <string>
#include <unistd.h>
#endif

namespace {
// The toolkit's own chatter (a missing runtime directory and the like) has
// no place in a script's error output; only real faults get through.
void toolkitMeldung(QtMsgType typ, const QMessageLogContext &, const QString &text)
{
    if (typ == QtCriticalMsg || typ == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

#ifndef VARNO_TABELLE_MIT_PDF
// The tables come from a program that loads nothing but Qt's core, so a
// script gets them fast; the PDF needs the GUI libraries, and its sibling
// program, built from this same source with them, writes it.
[[noreturn]] void pdfProgrammStarten(char *argv[])
{
    char pfad[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", pfad, sizeof pfad - 1);
    std::string geschwister;
    if (n > 0) {
        geschwister.assign(pfad, size_t(n));
        geschwister = geschwister.substr(0, geschwister.rfind('/') + 1) + "varno-tabelle-pdf";
        execv(geschwister.c_str(), argv);
    }
    std::fprintf(stderr, "Die PDF-Ausgabe braucht das Programm varno-tabelle-pdf neben varno-tabelle.\n");
    std::exit(ausgangDateifehler);
}
#endif
}

int main(int argc, char *argv[])
{
    qInstallMessageHandler(toolkitMeldung);
    QStringList argumente;
    for (int i = 1; i < argc; ++i)
        argumente << QString::fromLocal8Bit(argv[i]);
    QTextStream aus(stdout);
    QTextStream fehler(stderr);
    aus.setEncoding(QStringConverter::Utf8);
    fehler.setEncoding(QStringConverter::Utf8);

    DU_basisInitialisieren();
    setzeDeutscheFormate();
    Kommando kommando;
    QString meldung;
    if (!kommandoLesen(argumente, kommando, meldung)) {
        fehler << meldung << '\n';
        return ausgangEingabefehler;
    }
#ifdef VARNO_TABELLE_MIT_PDF
    // The PDF needs fonts and so a GUI application, but never a window, so
    // it needs no display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rc = kommandoAusfuehren(kommando, aus, fehler, listeAlsPdfSchreiben);
#else
    if (!kommando.pdf.isEmpty() && !kommando.hilfe)
        pdfProgrammStarten(argv);
    QCoreApplication app(argc, argv);
    const int rc = kommandoAusfuehren(kommando, aus, fehler);
#endif
    aus.flush();
    fehler.flush();
    return rc;
}

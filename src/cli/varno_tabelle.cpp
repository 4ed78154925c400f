#include "dialogs/DU_basis.h"
#include "table/Kommandozeile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {
// The toolkit's own chatter (a missing runtime directory and the like) has
// no place in a script's error output; only real faults get through.
void toolkitMeldung(QtMsgType typ, const QMessageLogContext &, const QString &text)
{
    if (typ == QtCriticalMsg || typ == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}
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
    // Only the PDF needs fonts and so a GUI application; it never shows a
    // window, so it needs no display either.
    std::unique_ptr<QCoreApplication> app;
    if (!kommando.pdf.isEmpty()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    const int rc = kommandoAusfuehren(kommando, aus, fehler);
    aus.flush();
    fehler.flush();
    return rc;
}

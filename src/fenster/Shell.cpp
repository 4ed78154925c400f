#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

Shell::Oeffner &Shell::oeffner()
{
    // The desktop's opener starts its program in its own working directory
    // and window state; a local file URL is all it takes.
    static Oeffner naht(
        [](const QString &datei, const QString &) { QDesktopServices::openUrl(QUrl::fromLocalFile(datei)); });
    return naht;
}

void Shell::oeffnen(const QString &datei, const QString &verzeichnis)
{
    oeffner()(datei, verzeichnis);
}

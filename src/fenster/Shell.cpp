#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
Shell::Oeffner &oeffner()
{
    static Shell::Oeffner o;
    return o;
}
}

void Shell::oeffnen(const QString &datei, const QString &verzeichnis)
{
    if (oeffner()) {
        oeffner()(datei, verzeichnis);
        return;
    }
    // The desktop's opener starts its program in its own working directory
    // and window state; a local file URL is all it takes.
    QDesktopServices::openUrl(QUrl::fromLocalFile(datei));
}

void Shell::setOeffner(Oeffner o)
{
    oeffner() = std::move(o);
}

#pragma once
// Opening a file with the program the desktop associates with it. The
// running program asks the desktop; a test installs its own opener.

#include <QString>
#include <functional>

namespace Shell {
using Oeffner = std::function<void(const QString &datei, const QString &verzeichnis)>;
// Failures stay unreported: the desktop says nothing back we could use.
void oeffnen(const QString &datei, const QString &verzeichnis);
void setOeffner(Oeffner oeffner);
}

#pragma once
// The desktop's standard "save as" dialog. The running program shows it; a
// test installs an answer instead and names the file itself.

#include <QString>
#include <functional>

class QWidget;

namespace Dateiwahl {
using Antwort = std::function<QString(const QString &vorschlag)>;
// The chosen file name, or empty when the dialog was cancelled.
QString speichernUnter(QWidget *eltern, const QString &titel, const QString &vorschlag, const QString &filter);
// An empty answer restores the dialog.
void setAntwort(Antwort antwort);
}

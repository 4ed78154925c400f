#pragma once
// The desktop's standard "save as" and "open" dialogs. The running program
// shows them; a test sets an answer instead and names the file itself.

#include "basis/Naht.h"

#include <QString>

class QWidget;

namespace Dateiwahl {
// The chosen file name, or empty when the dialog was cancelled.
QString speichernUnter(QWidget *eltern, const QString &titel, const QString &vorschlag, const QString &filter);
using Dialog = Naht<QString(QWidget *eltern, const QString &titel, const QString &vorschlag, const QString &filter)>;
Dialog &dialog();

// The chosen existing file, or empty when the dialog was cancelled.
QString oeffnen(QWidget *eltern, const QString &titel, const QString &ordner, const QString &filter);
Dialog &oeffnenDialog();

// The chosen existing folder (a USB stick's, say), or empty when cancelled.
QString ordner(QWidget *eltern, const QString &titel, const QString &vorschlag);
using Ordnerdialog = Naht<QString(QWidget *eltern, const QString &titel, const QString &vorschlag)>;
Ordnerdialog &ordnerDialog();
}

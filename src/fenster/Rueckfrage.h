#pragma once
// The question a desktop program asks before it lets unsaved changes go:
// "Ja", "Nein" or "Abbrechen". The running program shows a real message
// box; a test sets the answer instead and sees the question.

#include "Naht.h"

#include <QString>

class QWidget;

namespace Rueckfrage {
enum class Antwort { Ja, Nein, Abbrechen };
Antwort fragen(QWidget *eltern, const QString &text);
using Dialog = Naht<Antwort(QWidget *eltern, const QString &text)>;
Dialog &dialog();
}

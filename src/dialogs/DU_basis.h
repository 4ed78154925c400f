#pragma once
// Process-wide state and helpers that every window of Varno leans on:
// the shared flags and names, the number and date formatting, and the
// information box.

#include <QString>

// The current action was refused or cancelled (a refused input, an
// unconfirmed print dialog); callers look at it right after the call.
extern bool Abbruch;

// The program directory without its trailing separator, set once by the
// main window; every file Varno touches is named from it.
extern QString Progpath;

// The file about to be looked for or opened; the not-found and file error
// messages name it.
extern QString Dateiname;

// Process-wide formatting, fixed once at start-up. Every amount and date
// text reads these, so tests set them themselves instead of trusting the
// machine's locale.
struct Formateinstellungen {
    QChar decimalSeparator;
    QChar thousandSeparator;
    QString shortDateFormat;
    QChar dateSeparator;
};
Formateinstellungen &formate();

// What the unit initialisation sets before any window exists: only the
// date settings; the number separators are still the system's.
void DU_basisInitialisieren();
// What the hidden Tbasis window sets when it is created: all four.
void setzeDeutscheFormate();

// The modal information box ("Information", one OK button). Texts are cut
// to 255 characters like every short text.
void Hinweis(const QString &text);

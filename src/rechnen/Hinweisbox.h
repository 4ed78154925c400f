#pragma once
// The information box behind a seam. Without windows a message goes to
// standard error, where a console user reads it; the window program
// installs the real QMessageBox at start-up (Fensterausgabe.h),
// and a test installs a catcher over either and sees each text instead.

#include <QString>
#include <functional>

namespace Hinweisbox {
using Faenger = std::function<void(const QString &)>;
void zeigen(const QString &text);
// How a message is shown when no catcher is set; empty restores standard
// error.
void setAnzeige(Faenger anzeige);
// An empty catcher restores the installed display.
void setFaenger(Faenger faenger);
}

// The modal information box ("Information", one OK button). Texts are cut
// to 255 characters like every short text.
void Hinweis(const QString &text);

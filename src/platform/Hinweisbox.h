#pragma once
// The information box behind a seam: the running program always shows the
// real QMessageBox; a test installs a catcher and sees each text instead.

#include <QString>
#include <functional>

namespace Hinweisbox {
using Faenger = std::function<void(const QString &)>;
void zeigen(const QString &text);
// An empty catcher restores the real box.
void setFaenger(Faenger faenger);
}

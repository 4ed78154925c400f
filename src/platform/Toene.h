#pragma once
// The two system sounds Varno uses, kept apart so tests can count each:
// the default beep for a refused character or a clamped read, the question
// sound for a value clamped when a field is left.

#include <functional>

enum class Ton { Standard, Frage };

namespace Toene {
void standard();
void frage();
using Zaehler = std::function<void(Ton)>;
// An empty counter restores the real sounds.
void setZaehler(Zaehler zaehler);
}

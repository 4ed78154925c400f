#pragma once
// Reporting of failed file operations in German words. Every file
// operation is followed by one PruefeIO(); the caller then looks at
// IOFehlerAufgetreten and abandons its work.

#include <QString>

#include <cstdint>

// The code taken by the last PruefeIO(); 0 at start.
extern std::int32_t IOFehler;
// True exactly when IOFehler is not 0.
extern bool IOFehlerAufgetreten;

// Takes the pending code of the file layer (resetting it), records it in
// IOFehler and IOFehlerAufgetreten, and on failure shows its message,
// naming Dateiname, in one Hinweis.
void PruefeIO();

// The message for a code and file name exactly as the box shows it,
// already cut to 75 characters.
QString ioFehlerMeldung(std::int32_t code, const QString &name);

#pragma once
// The inputs of one calculation, as the table window holds them and as the
// saved-inputs file stores them.

#include "amount/Betrag.h"

#include <QString>
#include <array>

struct Eingabesatz {
    QString Name;
    Betrag Fassinhalt = 0;            // litres
    Betrag Entleerungsdauer = 0;      // seconds for a full tank
    Betrag NGehalt = 0;               // kg N per m³
    Betrag MinGeschwindigkeit = 0;    // km/h
    Betrag MaxGeschwindigkeit = 0;    // km/h
    Betrag Geschwindigkeitsstufe = 0; // km/h
    std::array<Betrag, 9> Arbeitsbreite{}; // metres

    friend bool operator==(const Eingabesatz &, const Eingabesatz &) = default;
};

// What a new table window shows before anything was saved.
Eingabesatz standardEingaben();

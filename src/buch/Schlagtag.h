#pragma once
// What a field of the record makes of the check's settings on one day: its
// land use and red area, the harvest where the record has one for the
// season, and what went on in the period the rule names for that day
// ("Bereits in diesem Zeitraum ausgebracht").

#include "Buch.h"
#include "duengung/Duengepruefung.h"

struct Schlagtag {
    Duengeeinstellungen einstellungen;
    // The days summed, the harvest as `von` where the period runs from
    // it; empty where no cap sums anything on that day.
    std::optional<Summenzeitraum> zeitraum;
    int ausbringungen = 0;
};

// `e.datum` is the day; everything the farmer set besides land use, red
// area and harvest stays as it is.
Ergebnis<Schlagtag> schlagtag(const Buch &buch, const Schlag &schlag, Duengeeinstellungen e, const Duengeregeln &regeln);

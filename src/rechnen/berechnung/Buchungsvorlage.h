#pragma once
// What a calculation gives a booking of its plan: the tanker's name and
// tank, the slurry, the plan's m³ and loads for the field, the contents,
// and the check's settings as the farmer set them. The farmer then edits
// it to what was really spread. Qt Core only, so the table window fills it
// without loading the record.

#include "duengung/Duengeeinstellungen.h"
#include "duengung/Duengeregeln.h"
#include "eingaben/Eingabesatz.h"
#include "feldplan/Feldplan.h"

#include <optional>

class Berechnung;

struct Buchungsvorlage {
    QString berechnung; // the calculation's name (the tanker)
    Guelleart art = Guelleart::Unbekannt;
    Betrag fassinhalt = 0; // litres, as the calculation keeps it
    Betrag kubikmeter = 0;
    std::optional<Betrag> faesser;
    // kg per m³
    Betrag nGehalt = 0;
    Betrag nh4Gehalt = 0;
    Betrag p2o5Gehalt = 0;
    Betrag k2oGehalt = 0;
    // The check's settings, technique and the day's soil included; the
    // field gives the land use and red area, the booking its day.
    Duengeeinstellungen duengung;
    // The rules the calculation is checked with; empty: the installed ones.
    std::optional<Duengeregeln> regeln;
};

// From a record and the plan computed from it (none: no amounts yet).
Buchungsvorlage buchungsvorlage(const Eingabesatz &e, const std::optional<Feldplan> &plan);
// From a calculation as it stands, its last plan and its rules.
Buchungsvorlage buchungsvorlage(Berechnung &b);

// Loads as m³ by the tank content in litres; empty where out of range.
std::optional<Betrag> kubikmeterAusFaessern(Betrag faesser, Betrag fassinhalt);
// m³ as loads; empty without a tank content.
std::optional<Betrag> faesserAusKubikmetern(Betrag kubikmeter, Betrag fassinhalt);

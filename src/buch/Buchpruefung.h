#pragma once
// The law's check of one booking, as varno-buch and the booking dialog
// both run it: the farmer's settings of the day with the field's land use,
// red area and harvest, against what the field got earlier in the period
// the rule names. Run as Buch::buchen's check, inside the transaction
// with the field's row locked, it counts every booking committed before.

#include "Buch.h"
#include "duengung/Duengepruefung.h"

// The settings the check takes for a booking on `schlag` on `datum`.
struct Buchungslage {
    Duengeeinstellungen einstellungen;
    QDate ernte; // the season's harvest on or before the day, else empty
};
Buchungslage buchungslage(const Buch &buch, const Schlag &schlag, Duengeeinstellungen d, QDate datum);

// The day's settings with what the field got in the period the rule
// names for that day ("Bereits in diesem Zeitraum ausgebracht"): the
// whole period's, as its cap counts it. No period: nothing counted; a
// period from a harvest the record does not know: the settings as given.
struct Zeitraumlage {
    Duengeeinstellungen einstellungen;
    std::optional<Summenzeitraum> zeitraum; // from the harvest where the period runs from it
    int ausbringungen = 0;
};
Ergebnis<Zeitraumlage> zeitraumlage(const Buch &buch, const Duengeregeln &regeln, const Buchungslage &lage, const Schlag &schlag);

// The check of `b` on its field, with what the record holds for the
// period; an error of the record comes back as such.
Ergebnis<Gabepruefung> buchungPruefen(const Buch &buch, const Duengeregeln &regeln, const Buchungslage &lage,
                                      const Schlag &schlag, const Buchung &b);

// The check as Buch::buchen runs it: notes the answer in the booking, and
// refuses what the law does not allow (with ablehnungszeilen) unless
// `trotzdem`, which marks the booking so. `antwort`, where given, gets the
// answer. `buch` and `regeln` must outlive it.
Buch::Buchungspruefung buchungspruefung(const Buch &buch, const Duengeregeln &regeln, const Buchungslage &lage,
                                        const Schlag &schlag, bool trotzdem, std::optional<Gabepruefung> *antwort = nullptr);

// The answer as the record keeps it with the booking: the answer, then
// the check's lines.
QString pruefungsvermerk(const Gabepruefung &p);
// Why a booking was not made: the answer, then the check's lines in its
// own words.
QStringList ablehnungszeilen(const Gabepruefung &p);

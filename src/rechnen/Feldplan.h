#pragma once
// The field plan: for a field's area, one working width and the wanted
// rate, how much slurry the field takes, how many loads, how long, and how
// much N (and NH4-N, P2O5, K2O) goes on it. Computed from the record and
// its table like the "Zielmenge" page, so the window, the listing and
// varno-tabelle all show the same lines.

#include "Eingabetabelle.h"
#include "Tabellenrechnung.h"

#include <QList>
#include <QString>
#include <optional>

// The inputs of the plan beside the record's tank, N content and wanted
// rate. The window takes the width from the nine (FeldBreite); the
// command line may give any.
struct Feldplaneingaben {
    Betrag flaeche = 0;    // ha
    Betrag nebenzeit = 0;  // minutes per load
    Betrag breite = 0;     // m
    bool volleFaesser = false;
    Betrag nh4n = 0;       // kg per m³
    Betrag p2o5 = 0;
    Betrag k2o = 0;
};

// The plan's amount fields on the "Feldplan" page and their options in
// varno-tabelle: fields like the wanted rate's (length 15, two decimals,
// the same bounds), starting at 0.
namespace feldplan_detail {
constexpr Eingabezeile feld(std::u16string_view beschriftung, std::u16string_view option, std::u16string_view hilfe)
{
    return {beschriftung, option, u"ZAHL", hilfe, 15, eingabeDezimalen, eingabeGrenzen, u"0", 0, 0, {}, -1,
            reserveOffset};
}
} // namespace feldplan_detail
inline constexpr Eingabezeile feldFlaecheEingabe
    = feldplan_detail::feld(u"Fläche (ha)", u"feld-ha", u"Feldplan: Fläche des Feldes in ha");
inline constexpr Eingabezeile nebenzeitEingabe = feldplan_detail::feld(
    u"Nebenzeit je Fass (min)", u"nebenzeit", u"Feldplan: Füll- und Fahrzeit je Fass in Minuten");
inline constexpr Eingabezeile nh4nEingabe = feldplan_detail::feld(u"NH4-N (kg/m³)", u"nh4", u"Feldplan: NH4-N in kg/m³");
inline constexpr Eingabezeile p2o5Eingabe = feldplan_detail::feld(u"P2O5 (kg/m³)", u"p2o5", u"Feldplan: P2O5 in kg/m³");
inline constexpr Eingabezeile k2oEingabe = feldplan_detail::feld(u"K2O (kg/m³)", u"k2o", u"Feldplan: K2O in kg/m³");

// The record's plan, its width the one of the nine that FeldBreite names.
Feldplaneingaben feldplaneingabenAus(const Eingabesatz &e);

// Whether a plan is asked for: an area above 0. Without one the listing
// and varno-tabelle stay as they are.
inline bool feldplanGesetzt(const Feldplaneingaben &f)
{
    return f.flaeche > 0;
}

// A negative area, Nebenzeit or content is refused before anything is
// computed. Which field, for the focus, and the message naming it.
enum class Feldplanfeld { Flaeche, Nebenzeit, NH4N, P2O5, K2O };
struct Feldplanfehler {
    Feldplanfeld feld;
    QString meldung; // "Bitte geben Sie für die Fläche keinen negativen Wert ein!"
};
std::optional<Feldplanfehler> feldplanPruefen(const Feldplaneingaben &f);

struct Feldplanzeile {
    QString bezeichnung; // "Gesamtmenge"
    QString wert;        // "250,00"
    QString einheit;     // "m³", empty for the counts

    friend bool operator==(const Feldplanzeile &, const Feldplanzeile &) = default;
};

struct Feldplan {
    // One line each, in order; empty when `meldung` says why there are none.
    QList<Feldplanzeile> zeilen;
    // The missing input ("Für den Feldplan fehlt die Fläche.") or
    // ausserhalbRechenbereich.
    QString meldung;
};

inline constexpr char16_t feldplanOhneZiel[] = u"Für den Feldplan fehlt die gewünschte Ausbringmenge.";

// The plan for a record that passed the six checks and its table. The
// wanted rate is the record's (Zielmenge in ZielEinheit), always computed
// in m³ per ha; `f` must have passed feldplanPruefen.
Feldplan feldplanBerechnen(const Eingabesatz &e, const Feldplaneingaben &f, const Tabelle &tabelle);

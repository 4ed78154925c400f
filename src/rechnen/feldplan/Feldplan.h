#pragma once
// The field plan: for a field's area, one working width and the wanted
// rate, how much slurry the field takes, how many loads, how long, and how
// much N (and NH4-N, P2O5, K2O) goes on it. Computed from the record and
// its table like the "Zielmenge" page, so the window, the listing and
// varno-tabelle all show the same lines.

#include "eingaben/Eingabetabelle.h"
#include "tabelle/Tabellenrechnung.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <array>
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
    // The record's N content, which NH4-N is part of.
    Betrag n = 0;
};

// The record's plan, its width the one of the nine that FeldBreite names.
Feldplaneingaben feldplaneingabenAus(const Eingabesatz &e);

// Whether a plan is asked for: an area above 0. Without one the listing
// and varno-tabelle stay as they are.
inline bool feldplanGesetzt(const Feldplaneingaben &f)
{
    return f.flaeche > 0;
}

// A negative area, Nebenzeit or content, and an NH4-N above the N content
// it is part of, are refused before anything is computed. Which field, for
// the focus, and the message naming it.
enum class Feldplanfeld { Flaeche, Nebenzeit, NH4N, P2O5, K2O };
struct Feldplanfehler {
    Feldplanfeld feld;
    QString meldung; // "Bitte geben Sie für die Fläche keinen negativen Wert ein!"
};
std::optional<Feldplanfehler> feldplanPruefen(const Feldplaneingaben &f);

// Slurries and digestates hold at most about 10 kg N/m³, even the
// richest poultry or digestate; a content above 15 is far likelier "3.7"
// typed with a point, which separates thousands and so reads as 37. It is
// asked about, never refused: the content may be right.
inline constexpr Betrag nGehaltFragegrenze = 150'000; // 15 kg N/m³
inline bool nGehaltFraglich(Betrag n)
{
    return n > nGehaltFragegrenze;
}
// "Ist der N-Gehalt von 37,00 kg/m³ richtig? Ein Punkt trennt Tausender:
// für 3,7 ein Komma eingeben."
QString nGehaltFrage(Betrag n);

// Whole tanks may move the rate far from the wanted one on a small field
// (0,2 ha at 25 m³/ha take one load of 14 m³: 70 m³/ha). Beyond a tenth
// the farmer is spreading another rate than he chose, and the N with it:
// more than sampling and tank scatter make of it anyway.
inline constexpr int anpassungGrenzeProzent = 10;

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
    // Whole tanks moved the rate: "angepasst auf 1 Fass: 70,00 statt 25,00
    // m³/ha", with " – mehr als 10 % Abweichung" where it moved further
    // than anpassungGrenzeProzent (then weitAngepasst). Empty otherwise.
    QString anpassung{};
    bool weitAngepasst = false;
    // What the plan was computed with besides the table, for the listing:
    // the Nebenzeit and the contents per m³ (N, NH4-N, P2O5, K2O), and where
    // the contents come from, empty for the farmer's own.
    Betrag nebenzeit = 0;
    std::array<Betrag, 4> gehalte{};
    QString gehaltQuelle{};
    // The lines' numbers as the lines show them (two decimals): the rate
    // spread (on whole tanks the adjusted one), m³/ha; the N and the NH4-N
    // per ha, kg, where the slurry has them. Empty without lines.
    std::optional<Betrag> ausbringmenge{};
    std::optional<Betrag> nJeHektar{};
    std::optional<Betrag> nh4JeHektar{};
    // The whole field's m³ and loads as their lines show them, what a
    // booking of the plan starts from.
    std::optional<Betrag> gesamtmenge{};
    std::optional<Betrag> faesser{};
    // The credited N per ha, once the check has put its line in.
    std::optional<Betrag> anrechenbarerN{};
};

// The adjustment where it moved the rate too far, else empty: what the
// page, varno-tabelle and the listing warn with.
inline QString anpassungsWarnung(const Feldplan &plan)
{
    return plan.weitAngepasst ? plan.anpassung : QString();
}

// The lines the listing adds under the plan: the adjustment, the Nebenzeit,
// the contents and their source.
QStringList feldplanAngaben(const Feldplan &plan);

inline constexpr char16_t feldplanOhneZiel[] = u"Für den Feldplan fehlt die gewünschte Ausbringmenge.";

// The plan for a record that passed the six checks and its table. The
// wanted rate is the record's (Zielmenge in ZielEinheit), always computed
// in m³ per ha; `f` must have passed feldplanPruefen.
Feldplan feldplanBerechnen(const Eingabesatz &e, const Feldplaneingaben &f, const Tabelle &tabelle);

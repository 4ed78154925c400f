#pragma once
// The fertiliser check: from the farmer's settings (region, land use,
// harvest, red area, date, crop, slurry kind, soil, water and slope,
// technique) and the rules, whether the law lets slurry on that day, on
// what conditions, up to which totals for the period, and what a rate in
// kg N/ha (and NH4-N/ha, where its content is known) makes of them; where
// a fact is missing it says which. The pages, the grids' marks, the listing and
// varno-tabelle all ask here, so they cannot disagree. It is help for the
// farmer, never legal advice, and every output says so.

#include "betrag/Betrag.h"
#include "diagramm/Diagramm.h"
#include "duengung/Duengeeinstellungen.h"
#include "duengung/Duengeregeln.h"
#include "feldplan/Feldplan.h"

#include <QDate>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// The check's three answers.
enum class Antwort { Erlaubt, NichtErlaubt, NichtPruefbar };
QString antwortText(Antwort antwort); // "erlaubt", "nicht erlaubt", "nicht prüfbar"

// What applies on the day: a closed period, what else the law forbids,
// the facts the check lacks, the conditions that come with spreading,
// and the caps (the lowest of those that apply) for the whole period
// they count for. A chart draws the caps as lines.
struct Duengelage {
    bool sperrfrist = false;
    QString sperrfristText;          // "Sperrfrist für Grünland vom 1.11. bis 31.1.: Ausbringen nicht erlaubt"
    QStringList verbote;             // "Boden gefroren: Ausbringen nicht erlaubt (§ 5 Abs. 1)"
    QStringList fehlend;             // "Ausbringtechnik fehlt"
    bool bodenFehlt = false;         // counts only where all else allows
    QStringList auflagen;            // "einarbeiten innerhalb einer Stunde (§ 6 Abs. 1)"
    std::optional<Betrag> obergrenzeN;   // kg N/ha for the period
    std::optional<Betrag> obergrenzeNH4; // kg NH4-N/ha for the period
    QString anlass;                  // why the N cap applies: "Grünland ab 1.9."
    QString anlassNH4;               // the NH4-N cap's, which only the harvest window has
    QString seit;                    // where the period begins: "1.9.", "der Ernte"
    std::optional<Betrag> teilgabeN; // kg N/ha for each application (slopes at water)
    Betrag bereitsN = 0;             // spread earlier in the period
    Betrag bereitsNH4 = 0;
    // Lines that explain the outcome: why a period is closed, that the
    // crop's need applies.
    QStringList erlaeuterungen;
};

Duengelage duengelage(const Duengeregeln &regeln, const Duengeeinstellungen &e);

// The days a period cap sums over for the day and settings, so a record
// of applications can give "Bereits in diesem Zeitraum ausgebracht".
// After the harvest the period begins with the harvest (abErnte, `von`
// empty); none where no cap applies.
struct Summenzeitraum {
    QDate von;
    QDate bis;
    bool abErnte = false;
    friend bool operator==(const Summenzeitraum &, const Summenzeitraum &) = default;
};
std::optional<Summenzeitraum> summenzeitraum(const Duengeregeln &regeln, const Duengeeinstellungen &e);

// The caps as the chart draws them, in its shown unit: in kg N/ha the N
// room left for the period (the part dose where that is lower); in m³/ha
// that over the N content and the NH4-N room over the NH4-N content
// where that is known, each labelled with the cap itself. In a closed
// period no line, and the title says so.
Diagrammgrenzen diagrammgrenzen(const Duengelage &lage, Betrag nGehalt, Betrag nh4Gehalt, Zieleinheit gezeigt);

inline constexpr char16_t ohneGewaehr[] =
    u"Angaben ohne Gewähr; maßgeblich sind die Düngeverordnung und die Regeln Ihres Bundeslandes.";
inline constexpr char16_t keineObergrenze[] = u"Keine Obergrenze in diesem Zeitraum";

// Which contents of the slurry are known (above 0): the law wants all
// three before spreading.
struct Gehaltsangaben {
    bool n = false;
    bool nh4 = false;
    bool p2o5 = false;
};

// A rate against the day's rules: the answer and the result lines, the
// first being the answer as the pages show it in front ("erlaubt",
// "nicht erlaubt", "nicht prüfbar: NH4-N-Gehalt fehlt (§ 3 Abs. 4)").
// Without a rate (nJeHa empty) the lines name the caps only.
struct Gabepruefung {
    Antwort antwort = Antwort::Erlaubt;
    QStringList fehlend;
    QStringList zeilen;
};
Gabepruefung gabePruefen(const Duengelage &lage, std::optional<Betrag> nJeHa, std::optional<Betrag> nh4JeHa,
                         Gehaltsangaben bekannt);

// A cell of a grid over a cap: every cell in a closed period, else an N
// rate that with what went before exceeds the period's N cap or the part
// dose, or such an NH4-N rate (where known) the NH4-N cap.
bool ueberObergrenze(const Duengelage &lage, Betrag nJeHa, std::optional<Betrag> nh4JeHa);

// Every rate cell of a table over the day's cap, (column, row) as the grids
// and the listing count them: its kg N per ha as shown, and the NH4-N of
// its m³ as shown where the content (kg per m³) is known.
QSet<QPoint> zellenUeberGrenze(const Tabelle &tabelle, const Duengelage &lage, Betrag nh4Gehalt);

// "anrechenbarer N" per ha: the larger of the NH4-N and the kind's minimum
// effectiveness on the day and land use times the total N; empty when the
// kind is not known.
std::optional<Betrag> anrechenbarerN(const Duengeregeln &regeln, const Duengeeinstellungen &e, Betrag nJeHa,
                                     std::optional<Betrag> nh4JeHa);

// The block "Düngeverordnung" of the command line's and the window's
// text and CSV and of the listing, one label; value; unit line each, and
// the check's result lines and the rules file's notes. A rate (m³/ha)
// adds its N per ha, its NH4-N per ha where the content is known (above
// 0), the credited N where the slurry kind is known, and whether the caps
// are kept.
using Duengezeile = std::array<QString, 3>;
struct Duengeblock {
    QList<Duengezeile> zeilen;
    Gabepruefung pruefung;
    QStringList hinweise; // "text (§ …)"

    // What every output shows under the figures: the result lines, then
    // the rules' notes.
    QStringList ergebniszeilen() const { return pruefung.zeilen + hinweise; }
};
Duengeblock duengeblock(const Duengeregeln &regeln, const Duengeeinstellungen &e, std::optional<Betrag> mengeJeHa,
                        Betrag nGehalt, Betrag nh4Gehalt = 0, Betrag p2o5Gehalt = 0);
// The rules file's notes as the pages, the listing and the CSV show them.
QStringList hinweiszeilen(const Duengeregeln &regeln);

// The slurry kind a preset's name stands for ("Mastschweinegülle" is
// Schweinegülle, "Rinderjauche" Jauche); Unbekannt for any other name.
Guelleart guelleartAusName(const QString &name);

// The rate the check takes: the field plan's as its line shows it (on
// whole tanks the adjusted one), else the record's wanted rate; m³/ha.
std::optional<Betrag> gepruefteMenge(const Eingabesatz &e, const std::optional<Feldplan> &plan);

// The block the text and the CSV add after the tables: none while the
// check is off, else the one for gepruefteMenge's rate.
std::optional<Duengeblock> duengeblockFuer(const Duengeregeln &regeln, const Duengeeinstellungen &d,
                                           const Eingabesatz &e, const std::optional<Feldplan> &plan,
                                           Betrag nh4Gehalt, Betrag p2o5Gehalt = 0);

// Puts "Anrechenbarer N je ha" behind the plan's N (and NH4-N) per ha,
// from the values as the plan shows them, when the check is on and the
// slurry kind known.
void anrechenbarenNEintragen(Feldplan &plan, const Duengeregeln &regeln, const Duengeeinstellungen &e);

#pragma once
// Every input of a calculation in one place: its kind, its caption in the
// table window, its option and help line in varno-tabelle, its field
// (length, decimals, bounds, the text the window starts with), its
// default, its check and where the saved record keeps it, in the record
// itself or in a block of its reserve. The record's amounts and blocks,
// the checks, the defaults, the command line and the comparison that says
// whether results are stale are all made from these rows, so a new input
// is one row here, one member of Eingabesatz and its field on a page.
//
// The fertiliser check's settings and the calibration's command-line
// inputs have rows of the same kind in tables of their own (pruefZeilen,
// kalibrierZeilen): varno-tabelle's options and help, varno-buch's options
// of the check and how each sets the record are made from them. No new
// record bytes keep them; the check's packed block "DUEV" stays written by
// hand in VA_Eingabedatei.cpp, which holds its positions to these rows.

#include "eingaben/Eingabesatz.h"

#include <QString>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <type_traits>

// Every input by its id: the fifteen amounts in record order, then the
// wanted rate and the field plan's inputs, then the name. Choices and the
// check box are numbers too (ZielEinheit its stored code, FeldBreite
// 0..8, VolleFaesser 0 or 1). FeldArbeitsbreite is a plan width in metres
// other than the nine (the command line's --feld-breite), kept nowhere.
enum class Eingabe {
    Fassinhalt,
    Entleerungsdauer,
    NGehalt,
    MinGeschwindigkeit,
    MaxGeschwindigkeit,
    Geschwindigkeitsstufe,
    Breite1,
    Breite9 = Breite1 + anzahlBreiten - 1,
    Zielmenge,
    ZielEinheit,
    FeldFlaeche,
    Nebenzeit,
    FeldBreite,
    VolleFaesser,
    NH4N,
    P2O5,
    K2O,
    FeldArbeitsbreite,
    Name,
    // The fertiliser check's options (pruefZeilen), kept in the record's
    // Duengeeinstellungen as far as it has them.
    Pruefen,
    Region,
    Datum,
    Geerntet,
    Kultur,
    RotesGebiet,
    NminBis45,
    Guelleart,
    BereitsN,
    BereitsNH4,
    Boden,
    AbstandGewaesser,
    Hangneigung,
    HangAmGewaesser,
    Technik,
    Bestellt,
    Sommerkultur,
    ZwischenfruchtUeberWinter,
    AusnahmeNr7,
    // The calibration's command-line inputs (kalibrierZeilen), kept nowhere.
    Messungen,
    GewichtVoll,
    GewichtLeer,
    Dichte,
    Nachrechnen,
};
// The inputs of the record and the field plan, each a row of eingabeZeilen.
inline constexpr int anzahlEingaben = int(Eingabe::Name) + 1;
inline constexpr int anzahlPruefoptionen = int(Eingabe::AusnahmeNr7) - int(Eingabe::Name);
inline constexpr int anzahlKalibrieroptionen = int(Eingabe::Nachrechnen) - int(Eingabe::AusnahmeNr7);

// The amount of the record (0 … 14) an id stands for.
inline constexpr Eingabe betragEingabe(int feld)
{
    return Eingabe(feld);
}

enum class Eingabeart : std::uint8_t {
    Zahl,        // an amount field
    Breite,      // one of the working widths' fields, or a plan width
    Text,        // the name
    Auswahl,     // a choice, kept as its code
    Ankreuzfeld, // a check box, kept as 0 or 1
};

// Where varno-tabelle's help lists an option. The check's part holds its
// own settings first, whose words are checked as the command line is read,
// then the facts of the day and the field (Duengeangaben), checked as they
// are applied; varno-buch passes those on to its check as given.
enum class Hilfeteil : std::uint8_t { Keiner, Eingaben, Feldplan, Kalibrierung, Duengung, Duengeangaben };

// The members an option's row leaves out take these defaults: no field,
// no check, kept nowhere.
struct Eingabezeile {
    Eingabe id;
    Eingabeart art;
    std::u16string_view beschriftung = {}; // the caption in front of the field (one for all widths)
    std::u16string_view option = {};       // varno-tabelle's option, without "--"; empty: none
    std::u16string_view optionWert = {};   // what its help text shows after the option; empty: a switch
    std::u16string_view hilfe = {};        // its help text; a '\n' continues it in the same column
    Hilfeteil hilfeteil = Hilfeteil::Keiner;
    int feldlaenge = 0;                    // EingFeldLaenge: the characters the field shows
    int dezimalen = 0;                     // an option's number: 0 takes whole numbers only
    Feldgrenzen grenzen = {};
    std::u16string_view entwurf = {};      // the field's text before anything is loaded
    Betrag vorgabe = 0;                    // that text as an amount: the default
    Betrag mindestens = 0;                 // lowest raw value the check accepts (inclusive); a choice's lowest code
    Betrag hoechstens = 0;                 // a choice's highest code; an option's highest number
    std::u16string_view meldung = {};      // the check's message; an option's: what its value may be
    int fokus = -1;                        // the field (amount index) that takes the focus when refused
    std::string_view block = {};           // the reserve's block that keeps it; empty: the record itself
    int offset = -1;                       // where in the record, or in the block's payload; -1: kept nowhere
    int bytes = 0;                         // how many bytes it takes there
    Betrag (*lesen)(const Eingabesatz &) = nullptr; // null for the name and what the record has no member for
    void (*schreiben)(Eingabesatz &, Betrag) = nullptr;
    // An option's words, in the order of their codes from `mindestens` on.
    std::span<const std::u16string_view> woerter = {};
};

// The reserve's blocks made from the rows, each with the switch that says
// the record holds it: written only where it is set, so a record that never
// had the feature goes back to its file as it came.
struct Eingabeblock {
    std::string_view kennung;
    bool Eingabesatz::*mit;
    std::u16string_view was; // what a message says cannot be kept: "Der Feldplan kann"
    // Whether anything of it was entered: from then on the block is kept.
    bool (*eingegeben)(const Eingabesatz &);
};
inline constexpr std::array<Eingabeblock, 3> eingabeBloecke{{
    {"ZIEL", &Eingabesatz::mitZiel, u"Die Zielmenge kann", [](const Eingabesatz &e) { return e.Zielmenge > 0; }},
    {"FELD", &Eingabesatz::mitFeld, u"Der Feldplan kann",
     [](const Eingabesatz &e) { return e.FeldFlaeche != 0 || e.Nebenzeit != 0 || e.FeldBreite != 0 || e.VolleFaesser; }},
    {"NAEH", &Eingabesatz::mitNaehr, u"Die Nährstoffgehalte können",
     [](const Eingabesatz &e) { return e.NH4N != 0 || e.P2O5 != 0 || e.K2O != 0; }},
}};

namespace eingabetabelle_detail {

template <Betrag Eingabesatz::*m>
constexpr Betrag betragLesen(const Eingabesatz &e)
{
    return e.*m;
}
template <Betrag Eingabesatz::*m>
constexpr void betragSchreiben(Eingabesatz &e, Betrag b)
{
    e.*m = b;
}
template <int k>
constexpr Betrag breiteLesen(const Eingabesatz &e)
{
    return e.Arbeitsbreite[size_t(k)];
}
template <int k>
constexpr void breiteSchreiben(Eingabesatz &e, Betrag b)
{
    e.Arbeitsbreite[size_t(k)] = b;
}

inline constexpr std::u16string_view breitenHilfe = u"neun Arbeitsbreiten in Metern, durch Leerzeichen oder ; getrennt";

// One of the six leading amounts, in the record at its place.
template <Betrag Eingabesatz::*m>
constexpr Eingabezeile betrag(int index, std::u16string_view beschriftung, std::u16string_view option,
                              std::u16string_view hilfe, std::u16string_view entwurf, Betrag vorgabe,
                              Betrag mindestens, std::u16string_view meldung)
{
    return {Eingabe(index), Eingabeart::Zahl, beschriftung, option, u"ZAHL", hilfe, Hilfeteil::Eingaben, 15,
            eingabeDezimalen, eingabeGrenzen, entwurf, vorgabe, mindestens, 0, meldung, index, {},
            betragOffset + index * betragLaenge, betragLaenge, &betragLesen<m>, &betragSchreiben<m>};
}

template <int nummer>
constexpr Eingabezeile breite(std::u16string_view entwurf, Betrag vorgabe)
{
    constexpr int index = ersteBreite + nummer;
    return {Eingabe(index), Eingabeart::Breite, u"Mögliche Arbeitsbreiten", u"breiten", u"\"Z Z …\"", breitenHilfe,
            Hilfeteil::Eingaben, 4, eingabeDezimalen, eingabeGrenzen, entwurf, vorgabe, 0, 0, {}, index, {},
            betragOffset + index * betragLaenge, betragLaenge, &breiteLesen<nummer>, &breiteSchreiben<nummer>};
}

// An amount field like the wanted rate's (length 15, two decimals, the
// common bounds), starting at 0, kept in a block of the reserve.
template <Betrag Eingabesatz::*m>
constexpr Eingabezeile blockBetrag(Eingabe id, std::u16string_view beschriftung, std::u16string_view option,
                                   std::u16string_view hilfe, Hilfeteil teil, std::string_view block, int offset)
{
    return {id, Eingabeart::Zahl, beschriftung, option, u"ZAHL", hilfe, teil, 15, eingabeDezimalen,
            eingabeGrenzen, u"0", 0, 0, 0, {}, -1, block, offset, betragLaenge, &betragLesen<m>,
            &betragSchreiben<m>};
}

// A choice or a check box, kept as one byte of a block; a byte outside its
// codes makes the block someone else's.
constexpr Eingabezeile byte(Eingabe id, Eingabeart art, std::u16string_view beschriftung,
                            std::u16string_view option, std::u16string_view optionWert, std::u16string_view hilfe,
                            Hilfeteil teil, Betrag vorgabe, Betrag mindestens, Betrag hoechstens,
                            std::string_view block, int offset, Betrag (*lesen)(const Eingabesatz &),
                            void (*schreiben)(Eingabesatz &, Betrag))
{
    return {id, art, beschriftung, option, optionWert, hilfe, teil, 0, 0, {}, {}, vorgabe, mindestens, hoechstens,
            {}, -1, block, offset, 1, lesen, schreiben};
}

} // namespace eingabetabelle_detail

// The rows in the order varno-tabelle's help lists and reads them: the
// name, the amounts in record order (the order of the fields tinputCur1 …
// tinputCur6, tinputCur8 … tinputCur16 and of the file; the six leading
// ones are checked in this order, each as soon as it is read), the wanted
// rate and its unit, the field plan.
inline constexpr std::array<Eingabezeile, anzahlEingaben> eingabeZeilen = [] {
    using namespace eingabetabelle_detail;
    using E = Eingabesatz;
    return std::array<Eingabezeile, anzahlEingaben>{
        Eingabezeile{Eingabe::Name, Eingabeart::Text, u"Name der Berechnung", u"name", u"TEXT",
                     u"Name der Berechnung", Hilfeteil::Eingaben, EingabeNamenlaenge, 0, {}, u"Rindergülle", 0, 0, 0,
                     {}, -1, {}, 0, namensOffset + EingabeNamenlaenge, nullptr, nullptr},
        betrag<&E::Fassinhalt>(0, u"Fassinhalt (Liter)", u"fassinhalt", u"Fassinhalt in Liter", u"6000", 60'000'000,
                               1'000'000, u"Bitte erfassen Sie den Fassinhalt in Liter!"),
        betrag<&E::Entleerungsdauer>(1, u"Enleerungsdauer (Sekunden)", u"entleerungsdauer",
                                     u"Entleerungsdauer in Sekunden", u"210", 2'100'000, 100'000,
                                     u"Bitte erfassen Sie die Fassentleerungszeit in Sekunden!"),
        betrag<&E::NGehalt>(2, u"N-Gehalt der Gülle (kg/m³)", u"n-gehalt", u"N-Gehalt der Gülle in kg/m³", u"3,5",
                            35'000, 1, u"Bitte erfassen Sie den N-gehalt der Gülle!"),
        betrag<&E::MinGeschwindigkeit>(3, u"Geringste Ausbringgeschwindigkeit (km/h)", u"von",
                                       u"geringste Ausbringgeschwindigkeit in km/h", u"4", 40'000, 10'000,
                                       u"Bitte erfassen Sie die Mindestgeschwindigkeit für die Tabelle!"),
        betrag<&E::MaxGeschwindigkeit>(4, u"Höchste Ausbringgeschwindigkeit (km/h)", u"bis",
                                       u"höchste Ausbringgeschwindigkeit in km/h", u"12", 120'000, 10'000,
                                       u"Bitte erfassen Sie die Höchstgeschwindigkeit für die Tabelle!"),
        betrag<&E::Geschwindigkeitsstufe>(5, u"Zwischenstufen alle ... km", u"stufe", u"Zwischenstufen in km/h",
                                          u"0,5", 5'000, 1,
                                          u"Bitte erfassen Sie die Geschwindigkeitsabstufung für die Tabelle!"),
        breite<0>(u"4", 40'000),
        breite<1>(u"5", 50'000),
        breite<2>(u"6", 60'000),
        breite<3>(u"8", 80'000),
        breite<4>(u"10", 100'000),
        breite<5>(u"12", 120'000),
        breite<6>(u"15", 150'000),
        breite<7>(u"18", 180'000),
        breite<8>(u"24", 240'000),
        // The wanted rate of the "Zielmenge" page: an amount field like the
        // leading six. "ZIEL" is older than the other blocks: its unit
        // comes first.
        blockBetrag<&E::Zielmenge>(Eingabe::Zielmenge, u"Gewünschte Ausbringmenge", u"ziel",
                                   u"gewünschte Ausbringmenge: die Geschwindigkeit je Arbeitsbreite\n"
                                   u"als dritter Block (Seite \"Zielmenge\" des Tabellenfensters)",
                                   Hilfeteil::Eingaben, "ZIEL", 1),
        byte(Eingabe::ZielEinheit, Eingabeart::Auswahl, u"Einheit", u"ziel-einheit", u"m3|n",
             u"ihre Einheit: m³/ha (Vorgabe) oder kg N/ha\n"
             u"Ohne --ziel gilt eine in --datei gespeicherte Zielmenge;\n"
             u"mit --ziel-einheit wird sie wie im Fenster mit dem N-Gehalt\n"
             u"in diese Einheit umgerechnet.",
             Hilfeteil::Eingaben, Betrag(Zieleinheit::KubikmeterJeHektar), Betrag(Zieleinheit::KubikmeterJeHektar),
             Betrag(Zieleinheit::KgNJeHektar), "ZIEL", 0, [](const E &e) { return Betrag(e.ZielEinheit); },
             [](E &e, Betrag b) {
                 e.ZielEinheit = b == Betrag(Zieleinheit::KgNJeHektar) ? Zieleinheit::KgNJeHektar
                                                                       : Zieleinheit::KubikmeterJeHektar;
             }),
        // The field plan ("Feldplan" page) in the block "FELD": area,
        // Nebenzeit, width index, check box.
        blockBetrag<&E::FeldFlaeche>(Eingabe::FeldFlaeche, u"Fläche (ha)", u"feld-ha",
                                     u"Feldplan: Fläche des Feldes in ha", Hilfeteil::Feldplan, "FELD", 0),
        Eingabezeile{Eingabe::FeldArbeitsbreite, Eingabeart::Breite, u"Arbeitsbreite (m)", u"feld-breite", u"ZAHL",
                     u"Feldplan: Arbeitsbreite in m (Vorgabe: die erste der neun)", Hilfeteil::Feldplan, 4,
                     eingabeDezimalen, eingabeGrenzen, u"0", 0, 0, 0, {}, -1, {}, -1, 0, nullptr, nullptr},
        blockBetrag<&E::Nebenzeit>(Eingabe::Nebenzeit, u"Nebenzeit je Fass (min)", u"nebenzeit",
                                   u"Feldplan: Füll- und Fahrzeit je Fass in Minuten", Hilfeteil::Feldplan, "FELD",
                                   betragLaenge),
        // The slurry's other nutrients, kg per m³, in the block "NAEH".
        blockBetrag<&E::NH4N>(Eingabe::NH4N, u"NH4-N (kg/m³)", u"nh4", u"Feldplan: NH4-N in kg/m³",
                              Hilfeteil::Feldplan, "NAEH", 0),
        blockBetrag<&E::P2O5>(Eingabe::P2O5, u"P2O5 (kg/m³)", u"p2o5", u"Feldplan: P2O5 in kg/m³",
                              Hilfeteil::Feldplan, "NAEH", betragLaenge),
        blockBetrag<&E::K2O>(Eingabe::K2O, u"K2O (kg/m³)", u"k2o", u"Feldplan: K2O in kg/m³", Hilfeteil::Feldplan,
                             "NAEH", 2 * betragLaenge),
        byte(Eingabe::VolleFaesser, Eingabeart::Ankreuzfeld, u"Auf volle Fässer anpassen", u"volle-faesser", {},
             u"Feldplan: Ausbringmenge auf volle Fässer anpassen", Hilfeteil::Feldplan, 0, 0, 1, "FELD",
             2 * betragLaenge + 1, [](const E &e) { return Betrag(e.VolleFaesser ? 1 : 0); },
             [](E &e, Betrag b) { e.VolleFaesser = b != 0; }),
        byte(Eingabe::FeldBreite, Eingabeart::Auswahl, u"Arbeitsbreite (m)", {}, {}, {}, Hilfeteil::Keiner, 0, 0,
             anzahlBreiten - 1, "FELD", 2 * betragLaenge, [](const E &e) { return Betrag(e.FeldBreite); },
             [](E &e, Betrag b) { e.FeldBreite = std::uint8_t(std::clamp<Betrag>(b, 0, anzahlBreiten - 1)); }),
    };
}();

namespace eingabetabelle_detail {

// The words an option takes, in the order of their stored codes.
inline constexpr std::u16string_view nutzungWoerter[] = {u"acker", u"gruenland"};
inline constexpr std::u16string_view kulturWoerter[] = {u"zwischenfrucht", u"zwischenfrucht-futter", u"winterraps",
                                                        u"feldfutter",     u"wintergerste",          u"gemuese"};
inline constexpr std::u16string_view guelleartWoerter[] = {u"rind", u"schwein", u"gaerrest", u"jauche"};
inline constexpr std::u16string_view bodenWoerter[] = {u"aufnahmefaehig", u"ueberschwemmt", u"wassergesaettigt",
                                                       u"gefroren", u"schneebedeckt"};
inline constexpr std::u16string_view neigungWoerter[] = {u"0", u"5", u"10", u"15"};
inline constexpr std::u16string_view technikWoerter[] = {u"breitverteiler", u"schleppschlauch", u"schleppschuh",
                                                         u"schlitz", u"injektor"};

// Where the record's block "DUEV" keeps a setting: a byte of its own, or a
// bit of the byte at that place (the first byte's switches, and after the
// region's name the distance and then the byte of technique, slope and the
// red area's switches).
inline constexpr int duevSchalter = 0;
inline constexpr int duevRegion = 4;
inline constexpr int duevAbstand = duevRegion + Duengeregeldatei::namensbytes;
inline constexpr int duevBits = duevAbstand + 1;

template <bool Duengeeinstellungen::*m>
constexpr Betrag schalterLesen(const Eingabesatz &e)
{
    return e.Duengung.*m ? 1 : 0;
}
template <bool Duengeeinstellungen::*m>
constexpr void schalterSetzen(Eingabesatz &e, Betrag b)
{
    e.Duengung.*m = b != 0;
}
template <Betrag Duengeeinstellungen::*m>
constexpr Betrag mengeLesen(const Eingabesatz &e)
{
    return e.Duengung.*m;
}
template <Betrag Duengeeinstellungen::*m>
constexpr void mengeSetzen(Eingabesatz &e, Betrag b)
{
    e.Duengung.*m = b;
}
template <auto Duengeeinstellungen::*m>
constexpr Betrag codeLesen(const Eingabesatz &e)
{
    return Betrag(e.Duengung.*m);
}
template <auto Duengeeinstellungen::*m>
constexpr void codeSetzen(Eingabesatz &e, Betrag b)
{
    using Code = std::remove_reference_t<decltype(e.Duengung.*m)>;
    e.Duengung.*m = Code(b);
}

// A switch of the check, kept as a bit of the byte at `offset` or nowhere.
template <bool Duengeeinstellungen::*m>
constexpr Eingabezeile schalter(Eingabe id, std::u16string_view option, std::u16string_view hilfe, Hilfeteil teil,
                                int offset)
{
    return {.id = id, .art = Eingabeart::Ankreuzfeld, .option = option, .hilfe = hilfe, .hilfeteil = teil,
            .hoechstens = 1, .block = offset < 0 ? std::string_view() : "DUEV", .offset = offset,
            .bytes = offset < 0 ? 0 : 1, .lesen = &schalterLesen<m>, .schreiben = &schalterSetzen<m>};
}

// A choice of the check by its words, the first word's code `erster`.
template <auto Duengeeinstellungen::*m>
constexpr Eingabezeile wortwahl(Eingabe id, std::u16string_view option, std::u16string_view optionWert,
                                std::u16string_view hilfe, Hilfeteil teil, std::span<const std::u16string_view> woerter,
                                Betrag erster, int offset)
{
    return {.id = id, .art = Eingabeart::Auswahl, .option = option, .optionWert = optionWert, .hilfe = hilfe,
            .hilfeteil = teil, .vorgabe = erster, .mindestens = erster,
            .hoechstens = erster + Betrag(woerter.size()) - 1, .block = offset < 0 ? std::string_view() : "DUEV",
            .offset = offset, .bytes = offset < 0 ? 0 : 1, .lesen = &codeLesen<m>, .schreiben = &codeSetzen<m>,
            .woerter = woerter};
}

// kg/ha put out earlier in the rule's period, as an amount with decimals.
template <Betrag Duengeeinstellungen::*m>
constexpr Eingabezeile bereits(Eingabe id, std::u16string_view option, std::u16string_view hilfe)
{
    return {.id = id, .art = Eingabeart::Zahl, .option = option, .optionWert = u"KG", .hilfe = hilfe,
            .hilfeteil = Hilfeteil::Duengeangaben, .dezimalen = 2, .mindestens = 0, .hoechstens = 10'000 * 10'000,
            .meldung = u"kg/ha, 0 bis 10000", .lesen = &mengeLesen<m>, .schreiben = &mengeSetzen<m>};
}

// A calibration input: its text is read where the calibration is applied.
constexpr Eingabezeile kalibrierung(Eingabe id, Eingabeart art, std::u16string_view option,
                                    std::u16string_view optionWert, std::u16string_view hilfe, Betrag vorgabe = 0)
{
    return {.id = id, .art = art, .option = option, .optionWert = optionWert, .hilfe = hilfe,
            .hilfeteil = Hilfeteil::Kalibrierung, .dezimalen = eingabeDezimalen, .grenzen = eingabeGrenzen,
            .vorgabe = vorgabe};
}

} // namespace eingabetabelle_detail

// The fertiliser check's options in the order varno-tabelle's help lists
// them: its own settings, then the facts of the day and the field. The
// region is checked against the rules and the day is a date, so neither
// has a value the record's setter could take.
inline constexpr std::array<Eingabezeile, anzahlPruefoptionen> pruefZeilen = [] {
    using namespace eingabetabelle_detail;
    using D = Duengeeinstellungen;
    constexpr Hilfeteil eigene = Hilfeteil::Duengung;
    constexpr Hilfeteil angaben = Hilfeteil::Duengeangaben;
    return std::array<Eingabezeile, anzahlPruefoptionen>{
        // Switches the check on, for the land use kept after the switches.
        Eingabezeile{.id = Eingabe::Pruefen, .art = Eingabeart::Auswahl, .option = u"pruefen",
                     .optionWert = u"acker|gruenland",
                     .hilfe = u"Sperrfristen und Obergrenzen für den Zeitraum prüfen, für\n"
                              u"Ackerland oder Grünland und mehrjährigen Feldfutterbau",
                     .hilfeteil = eigene, .vorgabe = Betrag(Nutzung::Ackerland),
                     .mindestens = Betrag(Nutzung::Ackerland), .hoechstens = Betrag(Nutzung::Gruenland),
                     .block = "DUEV", .offset = 1, .bytes = 1,
                     .lesen = [](const Eingabesatz &e) { return e.Duengung.pruefen ? Betrag(e.Duengung.nutzung) : 0; },
                     .schreiben =
                         [](Eingabesatz &e, Betrag b) {
                             e.Duengung.pruefen = true;
                             e.Duengung.nutzung = Nutzung(b);
                         },
                     .woerter = nutzungWoerter},
        Eingabezeile{.id = Eingabe::Region, .art = Eingabeart::Text, .option = u"region", .optionWert = u"NAME",
                     .hilfe = u"Region der Regeldatei (Vorgabe: die erste)", .hilfeteil = eigene, .block = "DUEV",
                     .offset = duevRegion, .bytes = Duengeregeldatei::namensbytes},
        Eingabezeile{.id = Eingabe::Datum, .art = Eingabeart::Text, .option = u"datum", .optionWert = u"TT.MM.JJJJ",
                     .hilfe = u"Tag der Ausbringung (Vorgabe: heute)", .hilfeteil = eigene},
        schalter<&D::geerntet>(Eingabe::Geerntet, u"geerntet", u"Hauptfrucht geerntet (Ackerland)", eigene,
                               duevSchalter),
        wortwahl<&D::kultur>(Eingabe::Kultur, u"kultur", u"ART",
                             u"nach der Ernte: zwischenfrucht (ohne Futternutzung),\n"
                             u"zwischenfrucht-futter, winterraps, feldfutter (jeweils gesät\n"
                             u"bis 15.9.) oder wintergerste (nach Getreide, gesät bis 1.10.);\n"
                             u"gemuese: Gemüse, Erdbeeren, Beerenobst",
                             eigene, kulturWoerter, Betrag(Kultur::ZwischenfruchtOhneFutter), 2),
        schalter<&D::rotesGebiet>(Eingabe::RotesGebiet, u"rotes-gebiet", u"Fläche im roten Gebiet", eigene,
                                  duevSchalter),
        schalter<&D::nminBis45>(Eingabe::NminBis45, u"nmin-bis-45", u"Nmin höchstens 45 kg/ha (Bodenprobe)", eigene,
                                duevSchalter),
        wortwahl<&D::guelleart>(Eingabe::Guelleart, u"guelleart", u"ART", u"rind, schwein, gaerrest oder jauche",
                                eigene, guelleartWoerter, Betrag(Guelleart::Rind), 3),
        bereits<&D::bereitsN>(Eingabe::BereitsN, u"bereits-n",
                              u"Bereits in diesem Zeitraum ausgebracht, kg N/ha (Vorgabe 0)"),
        bereits<&D::bereitsNH4>(Eingabe::BereitsNH4, u"bereits-nh4",
                                u"Bereits in diesem Zeitraum ausgebracht, kg NH4-N/ha (Vorgabe 0)"),
        wortwahl<&D::boden>(Eingabe::Boden, u"boden", u"ZUSTAND",
                            u"aufnahmefaehig, ueberschwemmt, wassergesaettigt, gefroren oder\n"
                            u"schneebedeckt (ohne Angabe: nicht prüfbar)",
                            angaben, bodenWoerter, Betrag(Boden::Aufnahmefaehig), -1),
        // Whole metres, as the block keeps them in a byte (255: no water).
        Eingabezeile{.id = Eingabe::AbstandGewaesser, .art = Eingabeart::Zahl, .option = u"abstand-gewaesser",
                     .optionWert = u"M",
                     .hilfe = u"Abstand zum Gewässer in ganzen Metern (ohne Angabe: kein\n"
                              u"Gewässer in der Nähe)",
                     .hilfeteil = angaben, .dezimalen = 0, .mindestens = 0, .hoechstens = 254,
                     .meldung = u"ganze Meter, 0 bis 254", .block = "DUEV", .offset = duevAbstand, .bytes = 1,
                     .lesen = [](const Eingabesatz &e) { return Betrag(e.Duengung.abstandGewaesser.value_or(-1)); },
                     .schreiben = [](Eingabesatz &e, Betrag b) { e.Duengung.abstandGewaesser = int(b); }},
        wortwahl<&D::hangneigung>(Eingabe::Hangneigung, u"hangneigung", u"0|5|10|15",
                                  u"Hangneigung zum Gewässer: unter 5 %, ab 5 %, ab 10 %, ab 15 %", angaben,
                                  neigungWoerter, Betrag(Hangneigung::Unter5), duevBits),
        // The older slope box: at least "ab 10 %", kept as a bit of its own.
        Eingabezeile{.id = Eingabe::HangAmGewaesser, .art = Eingabeart::Ankreuzfeld, .option = u"hang-am-gewaesser",
                     .hilfe = u"wie --hangneigung 10", .hilfeteil = angaben, .hoechstens = 1, .block = "DUEV",
                     .offset = duevSchalter, .bytes = 1,
                     .lesen = [](const Eingabesatz &e) { return Betrag(e.Duengung.hangneigung >= Hangneigung::Ab10); },
                     .schreiben =
                         [](Eingabesatz &e, Betrag b) {
                             if (b != 0)
                                 e.Duengung.hangneigung = std::max(e.Duengung.hangneigung, Hangneigung::Ab10);
                         }},
        wortwahl<&D::technik>(Eingabe::Technik, u"technik", u"ART",
                              u"Ausbringtechnik: breitverteiler, schleppschlauch, schleppschuh,\n"
                              u"schlitz oder injektor",
                              angaben, technikWoerter, Betrag(Ausbringtechnik::Breitverteiler), duevBits),
        schalter<&D::bestellt>(Eingabe::Bestellt, u"bestellt", u"Ackerland ist bestellt", angaben, duevBits),
        schalter<&D::sommerkultur>(Eingabe::Sommerkultur, u"sommerkultur",
                                   u"Kultur wird nach dem 1.2. gesät oder gepflanzt (rotes Gebiet)", angaben,
                                   duevBits),
        schalter<&D::zwischenfruchtUeberWinter>(Eingabe::ZwischenfruchtUeberWinter, u"zwischenfrucht-ueber-winter",
                                                u"Zwischenfrucht im Herbst, nicht vor 15.1. umgebrochen", angaben,
                                                duevBits),
        schalter<&D::ausnahmeNr7>(Eingabe::AusnahmeNr7, u"ausnahme-nr7",
                                  u"Ausnahme: Vorfrucht nach dem 1.10. geerntet oder unter 550 mm\n"
                                  u"Niederschlag",
                                  angaben, duevSchalter),
    };
}();

// The calibration's inputs of varno-tabelle: the stopwatch's times, the
// weighbridge and a field spread after the first computation.
inline constexpr std::array<Eingabezeile, anzahlKalibrieroptionen> kalibrierZeilen = [] {
    using namespace eingabetabelle_detail;
    return std::array<Eingabezeile, anzahlKalibrieroptionen>{
        kalibrierung(Eingabe::Messungen, Eingabeart::Text, u"messungen", u"\"Z;Z;…\"",
                     u"gemessene Entleerungsdauern in Sekunden: ihr Mittelwert\n"
                     u"gilt als Entleerungsdauer"),
        kalibrierung(Eingabe::GewichtVoll, Eingabeart::Zahl, u"gewicht-voll", u"ZAHL",
                     u"Gewicht des vollen Fasses in kg"),
        kalibrierung(Eingabe::GewichtLeer, Eingabeart::Zahl, u"gewicht-leer", u"ZAHL",
                     u"Gewicht des leeren Fasses in kg: beide zusammen\n"
                     u"ergeben den Fassinhalt"),
        kalibrierung(Eingabe::Dichte, Eingabeart::Zahl, u"dichte", u"ZAHL", u"Dichte der Gülle in kg/m³ (Vorgabe 1000)",
                     10'000'000),
        kalibrierung(Eingabe::Nachrechnen, Eingabeart::Text, u"nachrechnen", u"F;HA;KMH;B",
                     u"nach dem ersten Feld: ausgebrachte Fässer, Fläche in ha,\n"
                     u"gefahrene km/h und Arbeitsbreite; ergibt den Block\n"
                     u"\"Nachrechnen\" mit der korrigierten Entleerungsdauer"),
    };
}();

// Every table of inputs, for what is made from all of their rows.
inline constexpr std::array<std::span<const Eingabezeile>, 3> eingabetabellen{
    std::span<const Eingabezeile>(eingabeZeilen), std::span<const Eingabezeile>(pruefZeilen),
    std::span<const Eingabezeile>(kalibrierZeilen)};

// The row of an input.
constexpr const Eingabezeile &eingabeZeile(Eingabe id)
{
    for (std::span<const Eingabezeile> tabelle : eingabetabellen)
        for (const Eingabezeile &z : tabelle)
            if (z.id == id)
                return z;
    return eingabeZeilen.front();
}

// The amounts' rows in record order.
inline constexpr std::span<const Eingabezeile, anzahlBetraege> eingabeTabelle{eingabeZeilen.data() + 1,
                                                                             size_t(anzahlBetraege)};
inline constexpr const Eingabezeile &nameEingabe = eingabeZeile(Eingabe::Name);
inline constexpr const Eingabezeile &zielEingabe = eingabeZeile(Eingabe::Zielmenge);
inline constexpr const Eingabezeile &feldFlaecheEingabe = eingabeZeile(Eingabe::FeldFlaeche);
inline constexpr const Eingabezeile &nebenzeitEingabe = eingabeZeile(Eingabe::Nebenzeit);
inline constexpr const Eingabezeile &nh4nEingabe = eingabeZeile(Eingabe::NH4N);
inline constexpr const Eingabezeile &p2o5Eingabe = eingabeZeile(Eingabe::P2O5);
inline constexpr const Eingabezeile &k2oEingabe = eingabeZeile(Eingabe::K2O);

// The length of a block's payload: as far as its rows reach.
constexpr int eingabeblockLaenge(std::string_view kennung)
{
    int laenge = 0;
    for (const Eingabezeile &z : eingabeZeilen)
        if (z.block == kennung)
            laenge = std::max(laenge, z.offset + z.bytes);
    return laenge;
}

// A value by its id, and set by it; an input the record has no member for
// (the name, the plan width of its own) reads as 0 and takes nothing.
inline Betrag eingabeWert(const Eingabesatz &e, Eingabe id)
{
    const Eingabezeile &z = eingabeZeile(id);
    return z.lesen ? z.lesen(e) : 0;
}
inline void eingabeSetzen(Eingabesatz &e, Eingabe id, Betrag wert)
{
    if (const Eingabezeile &z = eingabeZeile(id); z.schreiben)
        z.schreiben(e, wert);
}

// A text of the table as the fields and the command line show it.
inline QString eingabeText(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// The display length (EingFeldLaenge) of an amount's field.
inline constexpr int eingabeFeldlaenge(int feld)
{
    return eingabeTabelle[size_t(feld)].feldlaenge;
}

// A value as the table window computes with it once it has been put into
// the input's field with SetWert and read back with GetWert.
inline Betrag ueberFeldVon(const Eingabezeile &z, Betrag b)
{
    return ueberFeld(b, z.feldlaenge, z.dezimalen, z.grenzen);
}
inline Betrag ueberEingabefeld(int feld, Betrag b)
{
    return ueberFeldVon(eingabeTabelle[size_t(feld)], b);
}

// The wanted rate's field ("Gewünschte Ausbringmenge") is an amount field
// like the leading six.
inline constexpr int zielFeldlaenge = zielEingabe.feldlaenge;
inline Betrag ueberZielfeld(Betrag b)
{
    return ueberFeldVon(zielEingabe, b);
}

static_assert([] {
    for (int i = 0; i < int(eingabeZeilen.size()); ++i)
        if (eingabeZeile(eingabeZeilen[size_t(i)].id).offset != eingabeZeilen[size_t(i)].offset)
            return false;
    for (int i = 0; i < anzahlBetraege; ++i) {
        const Eingabezeile &z = eingabeTabelle[size_t(i)];
        if (z.id != Eingabe(i) || z.offset != 61 + 8 * i || z.offset + betragLaenge > reserveOffset || z.fokus != i
            || !z.block.empty())
            return false;
        // Exactly the leading ones carry a check.
        if (z.meldung.empty() == (i < anzahlGepruefte))
            return false;
    }
    // Every id has its row, once, the record's in eingabeZeilen.
    for (int i = 0; i <= int(Eingabe::Nachrechnen); ++i) {
        int n = 0, imSatz = 0;
        for (std::span<const Eingabezeile> tabelle : eingabetabellen)
            for (const Eingabezeile &z : tabelle)
                n += z.id == Eingabe(i);
        for (const Eingabezeile &z : eingabeZeilen)
            imSatz += z.id == Eingabe(i);
        if (n != 1 || imSatz != (i < anzahlEingaben ? 1 : 0))
            return false;
    }
    // An option names one input: rows that share one (the widths) are of
    // one table, one kind and one part of the help.
    for (std::span<const Eingabezeile> a : eingabetabellen)
        for (const Eingabezeile &x : a)
            for (std::span<const Eingabezeile> b : eingabetabellen)
                for (const Eingabezeile &y : b)
                    if (!x.option.empty() && x.option == y.option
                        && (a.data() != b.data() || x.art != Eingabeart::Breite || y.art != Eingabeart::Breite))
                        if (&x != &y)
                            return false;
    // Every option of the check and the calibration is listed in the help,
    // a choice with its words. (Whether a setting of the record has its
    // setter is left to the option test: the sanitizers' build cannot
    // compare a function's address at compile time.)
    for (std::span<const Eingabezeile> tabelle : {std::span<const Eingabezeile>(pruefZeilen),
                                                  std::span<const Eingabezeile>(kalibrierZeilen)})
        for (const Eingabezeile &z : tabelle)
            if (z.option.empty() || z.hilfe.empty() || z.hilfeteil == Hilfeteil::Keiner
                || (z.art == Eingabeart::Auswahl) != !z.woerter.empty()
                || (z.art == Eingabeart::Auswahl && z.hoechstens - z.mindestens + 1 != Betrag(z.woerter.size())))
                return false;
    return eingabeTabelle.back().offset + betragLaenge == reserveOffset;
}());
// The blocks as older files have them: "ZIEL" 9 bytes, "FELD" 18, "NAEH" 24.
static_assert(eingabeblockLaenge("ZIEL") == 9 && eingabeblockLaenge("FELD") == 2 * betragLaenge + 2
              && eingabeblockLaenge("NAEH") == 3 * betragLaenge);

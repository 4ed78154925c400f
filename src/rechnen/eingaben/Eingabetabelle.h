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
// The fertiliser check's settings of the day and of the field keep their
// own rows in Duengeoptionen.h (options and help) and their packed block
// "DUEV" in VA_Eingabedatei.cpp; the calibration's in Kalibrieroptionen.h.

#include "eingaben/Eingabesatz.h"

#include <QString>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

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
};
inline constexpr int anzahlEingaben = int(Eingabe::Name) + 1;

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

// Where varno-tabelle's help lists an option.
enum class Hilfeteil : std::uint8_t { Keiner, Eingaben, Feldplan };

struct Eingabezeile {
    Eingabe id;
    Eingabeart art;
    std::u16string_view beschriftung; // the caption in front of the field (one for all widths)
    std::u16string_view option;       // varno-tabelle's option, without "--"; empty: none
    std::u16string_view optionWert;   // what its help text shows after the option; empty: a switch
    std::u16string_view hilfe;        // its help text; a '\n' continues it in the same column
    Hilfeteil hilfeteil;
    int feldlaenge;                   // EingFeldLaenge: the characters the field shows
    int dezimalen;
    Feldgrenzen grenzen;
    std::u16string_view entwurf;      // the field's text before anything is loaded
    Betrag vorgabe;                   // that text as an amount: the default
    Betrag mindestens;                // lowest raw value the check accepts (inclusive); a choice's lowest code
    Betrag hoechstens;                // a choice's highest code
    std::u16string_view meldung;      // the check's message; empty: no check
    int fokus;                        // the field (amount index) that takes the focus when refused
    std::string_view block;           // the reserve's block that keeps it; empty: the record itself
    int offset;                       // where in the record, or in the block's payload; -1: kept nowhere
    int bytes;                        // how many bytes it takes there
    Betrag (*lesen)(const Eingabesatz &);    // null for the name and what the record has no member for
    void (*schreiben)(Eingabesatz &, Betrag);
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

// The row of an input.
constexpr const Eingabezeile &eingabeZeile(Eingabe id)
{
    for (const Eingabezeile &z : eingabeZeilen)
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
    // Every id has its row, once.
    for (int i = 0; i < anzahlEingaben; ++i) {
        int n = 0;
        for (const Eingabezeile &z : eingabeZeilen)
            n += z.id == Eingabe(i);
        if (n != 1)
            return false;
    }
    return eingabeTabelle.back().offset + betragLaenge == reserveOffset;
}());
// The blocks as older files have them: "ZIEL" 9 bytes, "FELD" 18, "NAEH" 24.
static_assert(eingabeblockLaenge("ZIEL") == 9 && eingabeblockLaenge("FELD") == 2 * betragLaenge + 2
              && eingabeblockLaenge("NAEH") == 3 * betragLaenge);

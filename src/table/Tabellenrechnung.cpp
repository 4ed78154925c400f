/*
 * Computes the texts and numbers of the setting table and of the target-rate page from one input
 * record in fixed-point amounts, where 10'000 stands for 1. The inputs must first pass the six
 * leading checks, because later formulas divide by some of them. TabelleBerechnen then builds one
 * row per speed, and ZielmengeBerechnen works backwards from a wanted rate, using the rows of that
 * table for the marking and the speed range. Results are rounded to an amount at each stage, and
 * an empty optional carries a range failure up to the caller.
 */
#include "table/Tabellenrechnung.h"

Eingabesatz standardEingaben()
{
    Eingabesatz e;
    e.Name = QStringLiteral("Rindergülle");
    e.Fassinhalt = 60'000'000;
    e.Entleerungsdauer = 2'100'000;
    e.NGehalt = 35'000;
    e.MinGeschwindigkeit = 40'000;
    e.MaxGeschwindigkeit = 120'000;
    e.Geschwindigkeitsstufe = 5'000;
    e.Arbeitsbreite = {40'000, 50'000, 60'000, 80'000, 100'000, 120'000, 150'000, 180'000, 240'000};
    return e;
}

// The order matters: eingabenPruefen works through the entries as listed and then reads on from
// index 6, so they must cover fields 0 to 5 in sequence. Limits are raw amounts: 1'000'000 is 100
// litres, while 1 is 0,0001 and so merely demands a value above zero.
const std::array<Eingabepruefung, 6> eingabePruefungen = {{
    {0, 1'000'000, u"Bitte erfassen Sie den Fassinhalt in Liter!"},
    {1, 100'000, u"Bitte erfassen Sie die Fassentleerungszeit in Sekunden!"},
    {2, 1, u"Bitte erfassen Sie den N-gehalt der Gülle!"},
    {3, 10'000, u"Bitte erfassen Sie die Mindestgeschwindigkeit für die Tabelle!"},
    {4, 10'000, u"Bitte erfassen Sie die Höchstgeschwindigkeit für die Tabelle!"},
    {5, 1, u"Bitte erfassen Sie die Geschwindigkeitsabstufung für die Tabelle!"},
}};

// A refused value has already been stored in `e` when its check is returned; the fields after it
// keep what they held before.
std::optional<Eingabepruefung> eingabenPruefen(Eingabesatz &e, const std::function<Betrag(int feld)> &lesen)
{
    const std::array<Betrag *, 15> ziele = e.betraege();
    for (const Eingabepruefung &p : eingabePruefungen) {
        *ziele[size_t(p.feld)] = lesen(p.feld);
        if (*ziele[size_t(p.feld)] < p.mindestens)
            return p;
    }
    // The remaining amounts are stored unchecked, so a width of 0 or below gets through and the
    // calculations have to handle it.
    for (size_t i = eingabePruefungen.size(); i < ziele.size(); ++i)
        *ziele[i] = lesen(int(i));
    return std::nullopt;
}

// Replays the record through eingabenPruefen so both apply the same rules; the scratch copy takes
// the writes and the record stays untouched.
std::optional<Eingabepruefung> ersteVerletztePruefung(const Eingabesatz &e)
{
    Eingabesatz kopie;
    const std::array<const Betrag *, 15> werte = e.betraege();
    return eingabenPruefen(kopie, [&](int feld) { return *werte[size_t(feld)]; });
}

namespace {

// Every formula runs in extended precision, left to right as written; the
// casts make each intermediate a long double so the compiler cannot
// reassociate or fold anything into another precision.
using ld = long double;

// Dividing by 36000 removes both the amount scale and the 3,6 between km/h and m/s. 4,00 km/h for
// 210 s: 40'000 / 36000 × 2'100'000 = 2'333'333, about 233 m. Empty if either the conversion or
// BetragRunden fails.
std::optional<Betrag> strecke(Betrag v, Betrag t)
{
    std::optional<Betrag> s = nint(ld(v) / 36000.0L * ld(t));
    if (!s || !BetragRunden(*s))
        return std::nullopt;
    return s;
}

// Area covered per second, scaled like strecke: 4,00 km/h at 12 m gives 133'333, or 13,33 m².
std::optional<Betrag> flaechenleistung(Betrag v, Betrag b)
{
    return nint(ld(v) / 36000.0L * ld(b));
}

// The tank's flow, in 10^-4 m³ per second, as both tables compute it.
std::optional<Betrag> tankfluss(const Eingabesatz &e)
{
    // The check on the emptying time keeps this divisor above zero. The standard inputs give
    // 60'000'000 / 2'100'000 × 10000 = 285'714.
    return nint(ld(e.Fassinhalt) / ld(e.Entleerungsdauer) * 10000.0L);
}

} // namespace

// The last heading names the unit that was not entered, since that column holds the converted
// rate.
Zielzeile zielkopf(Zieleinheit einheit)
{
    return {QStringLiteral("Arbeitsbreite"), QStringLiteral("km/h"), QStringLiteral("Strecke"),
            zieleinheitText(einheit == Zieleinheit::KgNJeHektar ? Zieleinheit::KubikmeterJeHektar
                                                                : Zieleinheit::KgNJeHektar)};
}

std::optional<Tabelle> TabelleBerechnen(const Eingabesatz &e)
{
    Tabelle tab;
    tab.kopf[0] = QStringLiteral("km/h");
    tab.kopf[1] = QStringLiteral("Strecke");
    for (int k = 0; k < 9; ++k)
        tab.kopf[size_t(k) + 2] = BetragAlsText(3, 0, e.Arbeitsbreite[size_t(k)]);

    const std::optional<Betrag> fluss = tankfluss(e);
    if (!fluss)
        return std::nullopt;

    tab.mengen.reserve(hoechstensZeilen);
    tab.stickstoff.reserve(hoechstensZeilen);
    tab.raten.reserve(hoechstensZeilen);
    Betrag v = e.MinGeschwindigkeit;
    // A lowest speed above the highest gives a table without rows, which counts as a result and
    // not as a failure.
    while (v <= e.MaxGeschwindigkeit) {
        const std::optional<Betrag> s = strecke(v, e.Entleerungsdauer);
        if (!s)
            return std::nullopt;
        Tabellenzeile mengen, stickstoff;
        std::array<Betrag, 9> raten{};
        mengen[0] = stickstoff[0] = BetragAlsText(7, 2, v);
        mengen[1] = stickstoff[1] = BetragAlsText(7, 0, *s);
        for (size_t k = 0; k < 9; ++k) {
            const Betrag b = e.Arbeitsbreite[k];
            Betrag rate = 0;
            if (b > 0) {
                const std::optional<Betrag> a = flaechenleistung(v, b);
                // A tiny width can round to no area at all, such as 10'000 / 36000 × 1 = 0,28, and
                // the next formula divides by it.
                if (!a || *a == 0)
                    return std::nullopt;
                // With flow 285'714 and area 133'333 this gives 214'286, shown as 21,43 m³ per ha.
                const std::optional<Betrag> r = nint(ld(*fluss) / (ld(*a) / 10.0L) * 10000.0L);
                if (!r)
                    return std::nullopt;
                rate = *r;
            }
            // Uses the rate with its four decimals, not the two its cell shows: 214'286 × 35'000 /
            // 10000 = 750'001, shown as 75,00. For a width of 0 or below both cells show a zero
            // amount.
            const std::optional<Betrag> n = nint(ld(rate) * ld(e.NGehalt) / 10000.0L);
            if (!n)
                return std::nullopt;
            raten[k] = rate;
            mengen[k + 2] = BetragAlsText(6, 2, rate);
            stickstoff[k + 2] = BetragAlsText(6, 2, *n);
        }
        tab.mengen.append(std::move(mengen));
        tab.stickstoff.append(std::move(stickstoff));
        tab.raten.append(raten);
        if (tab.mengen.size() >= hoechstensZeilen)
            break;
        // The next speed can only overflow past any highest speed there is.
        if (__builtin_add_overflow(v, e.Geschwindigkeitsstufe, &v))
            break;
    }
    return tab;
}

// For display only. ZielmengeBerechnen counts the rows of mengen, so a table padded this way would
// pass there for one with a speed.
QVector<Tabellenzeile> sichtbareZeilen(const QVector<Tabellenzeile> &zeilen)
{
    if (zeilen.isEmpty())
        return {Tabellenzeile{}};
    return zeilen;
}

std::optional<Zieltabelle> ZielmengeBerechnen(const Eingabesatz &e, const Tabelle &tabelle)
{
    if (e.Zielmenge <= 0)
        return std::nullopt;
    const bool inStickstoff = e.ZielEinheit == Zieleinheit::KgNJeHektar;
    // The wanted rate in m³ per ha, the unit the table's formulas solve in.
    const std::optional<Betrag> rate = inStickstoff ? nint(ld(e.Zielmenge) / ld(e.NGehalt) * 10000.0L) : e.Zielmenge;
    // A tiny wanted nitrogen amount can round to a rate of 0, which the speed formula could not
    // divide by.
    if (rate && *rate <= 0)
        return std::nullopt;

    Zieltabelle z;
    z.ueberschrift = QStringLiteral("Geschwindigkeit für ") + BetragAlsText(15, 2, e.Zielmenge).trimmed() + u' '
        + zieleinheitText(e.ZielEinheit);
    z.kopf = zielkopf(e.ZielEinheit);
    // A rate beyond the range still yields the heading, with empty rows and no marks.
    if (!rate)
        return z;

    // The table's speeds run from the lowest up to its last row.
    const qsizetype zeilen = tabelle.mengen.size();
    const Betrag langsamste = e.MinGeschwindigkeit;
    // Counted from the rows because the table may end before the highest speed: from 4,00 in steps
    // of 0,10 up to 12,00 it stops at 51 rows, so 40'000 + 50 × 1'000 = 9,00 km/h.
    const Betrag schnellste = zeilen > 0 ? e.MinGeschwindigkeit + Betrag(zeilen - 1) * e.Geschwindigkeitsstufe : 0;
    z.ausserhalbText = zeilen == 0 ? QStringLiteral("Die Tabelle enthält keine Geschwindigkeit.")
                                   : QStringLiteral("Außerhalb der Geschwindigkeiten der Tabelle (%1 bis %2 km/h)")
                                         .arg(BetragAlsText(7, 2, langsamste).trimmed(),
                                              BetragAlsText(7, 2, schnellste).trimmed());

    const std::optional<Betrag> fluss = tankfluss(e);
    const std::optional<Betrag> andere = inStickstoff ? rate : nint(ld(*rate) * ld(e.NGehalt) / 10000.0L);
    for (size_t k = 0; k < 9; ++k) {
        const Betrag b = e.Arbeitsbreite[k];
        if (b <= 0)
            continue;
        int beste = -1;
        Betrag abstand = 0;
        for (qsizetype r = 0; r < tabelle.raten.size(); ++r) {
            // Both are positive, so the difference cannot overflow.
            const Betrag ra = tabelle.raten[r][k];
            const Betrag d = ra > *rate ? ra - *rate : *rate - ra;
            // The strict comparison keeps the earlier, slower row on a tie. For 20,00 wanted at 12
            // m, 4,00 km/h gives 21,43 and 4,50 gives 19,05, so the second row is marked.
            if (beste < 0 || d < abstand) {
                beste = int(r);
                abstand = d;
            }
        }
        // Set before the range checks below, so a width can be marked while its page row stays
        // empty.
        z.markiert[k] = beste;
        if (!fluss || !andere)
            continue;
        // The table's m³ per ha formula solved for the speed.
        const std::optional<Betrag> v = nint(ld(*fluss) * 360000.0L / ld(b) / ld(*rate) * 10000.0L);
        if (!v)
            continue;
        const std::optional<Betrag> s = strecke(*v, e.Entleerungsdauer);
        if (!s)
            continue;
        z.zeilen[k] = {BetragAlsText(3, 0, b), BetragAlsText(7, 2, *v), BetragAlsText(7, 0, *s),
                       BetragAlsText(6, 2, *andere)};
        // Judged by the speed as it reads: 3,9997 shows as 4,00 and is the
        // table's 4,00.
        const Betrag gezeigt = betragLesen(z.zeilen[k][1]).value_or(*v);
        z.ausserhalb[k] = zeilen == 0 || gezeigt < langsamste || gezeigt > schnellste;
    }
    return z;
}

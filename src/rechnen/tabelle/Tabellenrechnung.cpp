#include "tabelle/Tabellenrechnung.h"

#include "basis/DU_basis.h"

Eingabesatz standardEingaben()
{
    Eingabesatz e;
    e.Name = eingabeText(nameEingabe.entwurf);
    for (const Eingabezeile &z : eingabeZeilen)
        if (z.schreiben)
            z.schreiben(e, z.vorgabe);
    return e;
}

const std::array<Eingabepruefung, anzahlGepruefte> eingabePruefungen = [] {
    std::array<Eingabepruefung, anzahlGepruefte> p{};
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = {eingabeTabelle[i].fokus, eingabeTabelle[i].mindestens, eingabeTabelle[i].meldung.data()};
    return p;
}();

std::optional<Eingabepruefung> eingabenPruefen(Eingabesatz &e, const std::function<Betrag(int feld)> &lesen)
{
    const std::array<Betrag *, anzahlBetraege> ziele = e.betraege();
    for (const Eingabepruefung &p : eingabePruefungen) {
        *ziele[size_t(p.feld)] = lesen(p.feld);
        if (*ziele[size_t(p.feld)] < p.mindestens)
            return p;
    }
    for (size_t i = eingabePruefungen.size(); i < ziele.size(); ++i)
        *ziele[i] = lesen(int(i));
    return std::nullopt;
}

std::optional<Eingabepruefung> ersteVerletztePruefung(const Eingabesatz &e)
{
    Eingabesatz kopie;
    const std::array<const Betrag *, anzahlBetraege> werte = e.betraege();
    return eingabenPruefen(kopie, [&](int feld) { return *werte[size_t(feld)]; });
}

namespace {

// Every formula runs in extended precision, left to right as written; the
// casts make each intermediate a long double so the compiler cannot
// reassociate or fold anything into another precision.
using ld = long double;

std::optional<Betrag> strecke(Betrag v, Betrag t)
{
    std::optional<Betrag> s = nint(ld(v) / 36000.0L * ld(t));
    if (!s || !BetragRunden(*s))
        return std::nullopt;
    return s;
}

std::optional<Betrag> flaechenleistung(Betrag v, Betrag b)
{
    return nint(ld(v) / 36000.0L * ld(b));
}

// The tank's flow, in 10^-4 m³ per second, as both tables compute it.
std::optional<Betrag> tankfluss(const Eingabesatz &e)
{
    return nint(ld(e.Fassinhalt) / ld(e.Entleerungsdauer) * 10000.0L);
}

// The m³ per ha that width b spreads at speed v, as every cell of the
// table is computed; empty where it leaves the range or the area rate
// rounds to 0.
std::optional<Betrag> mengeAusFluss(Betrag fluss, Betrag v, Betrag b)
{
    const std::optional<Betrag> a = flaechenleistung(v, b);
    if (!a || *a == 0)
        return std::nullopt;
    return nint(ld(fluss) / (ld(*a) / 10.0L) * 10000.0L);
}

} // namespace

std::optional<Betrag> mengeJeHektar(const Eingabesatz &e, Betrag v, Betrag b)
{
    if (b <= 0)
        return Betrag(0);
    const std::optional<Betrag> fluss = tankfluss(e);
    if (!fluss)
        return std::nullopt;
    return mengeAusFluss(*fluss, v, b);
}

std::optional<Betrag> jeHektar(Betrag mengeJeHa, Betrag gehalt)
{
    return nint(ld(mengeJeHa) * ld(gehalt) / 10000.0L);
}

Zielzeile zielkopf(Zieleinheit einheit)
{
    return {QStringLiteral("Arbeitsbreite (m)"), QStringLiteral("Geschwindigkeit (km/h)"),
            QStringLiteral("Strecke je Fass (m)"),
            zieleinheitText(einheit == Zieleinheit::KgNJeHektar ? Zieleinheit::KubikmeterJeHektar
                                                                : Zieleinheit::KgNJeHektar),
            QStringLiteral("Hinweis")};
}

QString breiteAlsText(Betrag breite)
{
    QString t = BetragAlsText(20, 2, breite).trimmed();
    const QChar komma = formate().decimalSeparator;
    if (t.contains(komma)) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(komma))
            t.chop(1);
    }
    return t.rightJustified(eingabeFeldlaenge(ersteBreite));
}

std::optional<Betrag> zielmengeUmrechnen(Betrag menge, Zieleinheit von, Betrag nGehalt)
{
    if (nGehalt <= 0)
        return std::nullopt;
    if (von == Zieleinheit::KgNJeHektar)
        return nint(ld(menge) / ld(nGehalt) * 10000.0L);
    return jeHektar(menge, nGehalt);
}

namespace {

// A cell's amount as its text gives it: rounded as shown, and in the rare
// short form of a huge amount, what that form says.
Betrag gezeigt(const QString &zelle)
{
    return betragLesen(zelle).value_or(0);
}

} // namespace

std::optional<Tabelle> TabelleBerechnen(const Eingabesatz &e)
{
    Tabelle tab;
    tab.kopf[0] = QStringLiteral("km/h");
    tab.kopf[1] = QStringLiteral("Strecke");
    for (int k = 0; k < anzahlBreiten; ++k)
        tab.kopf[size_t(k) + 2] = BetragAlsText(3, 0, e.Arbeitsbreite[size_t(k)]);

    const std::optional<Betrag> fluss = tankfluss(e);
    if (!fluss)
        return std::nullopt;

    tab.mengen.reserve(hoechstensZeilen);
    tab.stickstoff.reserve(hoechstensZeilen);
    Betrag v = e.MinGeschwindigkeit;
    while (v <= e.MaxGeschwindigkeit) {
        const std::optional<Betrag> s = strecke(v, e.Entleerungsdauer);
        if (!s)
            return std::nullopt;
        Tabellenzeile mengen, stickstoff;
        Breitenwerte mengenWerte{}, stickstoffWerte{};
        mengen[0] = stickstoff[0] = BetragAlsText(7, 2, v);
        mengen[1] = stickstoff[1] = BetragAlsText(7, 0, *s);
        for (size_t k = 0; k < size_t(anzahlBreiten); ++k) {
            const Betrag b = e.Arbeitsbreite[k];
            Betrag rate = 0;
            if (b > 0) {
                const std::optional<Betrag> r = mengeAusFluss(*fluss, v, b);
                if (!r)
                    return std::nullopt;
                rate = *r;
            }
            const std::optional<Betrag> n = jeHektar(rate, e.NGehalt);
            if (!n)
                return std::nullopt;
            mengen[k + 2] = BetragAlsText(6, 2, rate);
            stickstoff[k + 2] = BetragAlsText(6, 2, *n);
            mengenWerte[k] = gezeigt(mengen[k + 2]);
            stickstoffWerte[k] = gezeigt(stickstoff[k + 2]);
        }
        tab.geschwindigkeiten.append(v);
        tab.strecken.append(*s);
        tab.mengenWerte.append(mengenWerte);
        tab.stickstoffWerte.append(stickstoffWerte);
        tab.mengen.append(std::move(mengen));
        tab.stickstoff.append(std::move(stickstoff));
        if (tab.mengen.size() >= hoechstensZeilen)
            break;
        // The next speed can only overflow past any highest speed there is.
        if (__builtin_add_overflow(v, e.Geschwindigkeitsstufe, &v))
            break;
    }
    return tab;
}

QVector<Tabellenzeile> sichtbareZeilen(const QVector<Tabellenzeile> &zeilen)
{
    if (zeilen.isEmpty())
        return {Tabellenzeile{}};
    return zeilen;
}

std::optional<Betrag> zielmengeInKubikmetern(const Eingabesatz &e)
{
    if (e.Zielmenge <= 0)
        return std::nullopt;
    const std::optional<Betrag> rate = e.ZielEinheit == Zieleinheit::KgNJeHektar
                                           ? zielmengeUmrechnen(e.Zielmenge, e.ZielEinheit, e.NGehalt)
                                           : e.Zielmenge;
    if (rate && *rate <= 0)
        return std::nullopt;
    return rate;
}

std::optional<Betrag> zielgeschwindigkeit(const Eingabesatz &e, Betrag breite, Betrag rate)
{
    const std::optional<Betrag> fluss = tankfluss(e);
    if (!fluss || breite <= 0 || rate <= 0)
        return std::nullopt;
    return nint(ld(*fluss) * 360000.0L / ld(breite) / ld(rate) * 10000.0L);
}

QString geschwindigkeitsHinweis(const Eingabesatz &e, const Tabelle &tabelle, Betrag vGezeigt)
{
    const auto gezeigt = [](const QString &text, Betrag sonst) { return betragLesen(text).value_or(sonst); };
    const QVector<Tabellenzeile> &zeilen = tabelle.mengen;
    if (zeilen.isEmpty())
        return QString::fromUtf16(vGezeigt < e.MinGeschwindigkeit ? zuLangsam : zuSchnell);
    if (vGezeigt > gezeigt(zeilen.last()[0], e.MaxGeschwindigkeit))
        return QString::fromUtf16(zuSchnell);
    if (vGezeigt < gezeigt(zeilen.first()[0], e.MinGeschwindigkeit))
        return QString::fromUtf16(zuLangsam);
    return QString();
}

std::optional<Zieltabelle> zielmengeBerechnen(const Eingabesatz &e, const Tabelle &tabelle)
{
    if (e.Zielmenge <= 0)
        return std::nullopt;
    const bool inStickstoff = e.ZielEinheit == Zieleinheit::KgNJeHektar;
    // The wanted rate in m³ per ha, the unit the table's formulas solve in.
    const std::optional<Betrag> rate = inStickstoff ? zielmengeUmrechnen(e.Zielmenge, e.ZielEinheit, e.NGehalt)
                                                    : e.Zielmenge;
    if (rate && *rate <= 0)
        return std::nullopt;

    Zieltabelle z;
    z.ueberschrift = QStringLiteral("Geschwindigkeit für ") + BetragAlsText(15, 2, e.Zielmenge).trimmed() + u' '
        + zieleinheitText(e.ZielEinheit);
    z.kopf = zielkopf(e.ZielEinheit);
    if (!rate)
        return z;

    // Everything is judged on the texts the farmer reads: the table's
    // speeds and rates as its cells show them, the speed as the page shows
    // it. So a mark and a note can never disagree with what is on screen.
    const auto gezeigt = [](const QString &text, Betrag sonst) { return betragLesen(text).value_or(sonst); };
    const QVector<Tabellenzeile> &zeilen = tabelle.mengen;
    const bool leer = zeilen.isEmpty();
    z.ausserhalbText = leer ? QStringLiteral("Die Tabelle enthält keine Geschwindigkeit.")
                            : QStringLiteral("Außerhalb der Geschwindigkeiten der Tabelle (%1 bis %2 km/h)")
                                  .arg(zeilen.first()[0].trimmed(), zeilen.last()[0].trimmed());
    // The marks compare the wanted rate with the grid of its own unit.
    const QVector<Tabellenzeile> &raten = inStickstoff ? tabelle.stickstoff : tabelle.mengen;

    const std::optional<Betrag> fluss = tankfluss(e);
    const std::optional<Betrag> andere = inStickstoff ? rate : zielmengeUmrechnen(*rate, e.ZielEinheit, e.NGehalt);
    for (size_t k = 0; k < size_t(anzahlBreiten); ++k) {
        const Betrag b = e.Arbeitsbreite[k];
        if (b <= 0 || !fluss || !andere)
            continue;
        const std::optional<Betrag> v = zielgeschwindigkeit(e, b, *rate);
        if (!v)
            continue;
        const QString vText = BetragAlsText(7, 2, *v);
        // The farmer drives the speed the page shows; the distance is the
        // one the table gives for that speed.
        const Betrag vGezeigt = gezeigt(vText, *v);
        const std::optional<Betrag> s = strecke(vGezeigt, e.Entleerungsdauer);
        if (!s)
            continue;
        const QString hinweis = geschwindigkeitsHinweis(e, tabelle, vGezeigt);
        z.zeilen[k] = {breiteAlsText(b), vText, BetragAlsText(7, 0, *s), BetragAlsText(6, 2, *andere), hinweis};
        z.ausserhalb[k] = !hinweis.isEmpty();
        if (z.ausserhalb[k])
            continue;

        int beste = -1;
        Betrag abstand = 0;
        for (qsizetype r = 0; r < raten.size(); ++r) {
            const std::optional<Betrag> ra = betragLesen(raten[r][k + 2]);
            if (!ra)
                continue;
            // Neither is negative, so the difference cannot overflow.
            const Betrag d = *ra > e.Zielmenge ? *ra - e.Zielmenge : e.Zielmenge - *ra;
            if (beste < 0 || d < abstand) {
                beste = int(r);
                abstand = d;
            }
        }
        z.markiert[k] = beste;
    }
    return z;
}



#include "feldplan/Feldplan.h"

#include <cmath>

namespace {

// Every formula in extended precision, left to right as written (see
// Tabellenrechnung.cpp).
using ld = long double;

QString text(Betrag b, int dezimalen)
{
    return BetragAlsText(15, dezimalen, b).trimmed();
}

// A line's number as it reads: what the check takes from the plan.
std::optional<Betrag> wieGezeigt(Betrag b)
{
    return betragLesen(text(b, 2));
}

Feldplan fehlt(const QString &was)
{
    return {{}, QStringLiteral("Für den Feldplan fehlt %1.").arg(was)};
}

Feldplan ausserhalb()
{
    return {{}, QString::fromUtf16(ausserhalbRechenbereich)};
}

} // namespace

Feldplaneingaben feldplaneingabenAus(const Eingabesatz &e)
{
    Feldplaneingaben f;
    f.flaeche = e.FeldFlaeche;
    f.nebenzeit = e.Nebenzeit;
    f.breite = e.Arbeitsbreite[e.FeldBreite < anzahlBreiten ? e.FeldBreite : 0];
    f.volleFaesser = e.VolleFaesser;
    f.nh4n = e.NH4N;
    f.p2o5 = e.P2O5;
    f.k2o = e.K2O;
    f.n = e.NGehalt;
    return f;
}

std::optional<Feldplanfehler> feldplanPruefen(const Feldplaneingaben &f)
{
    const std::pair<Betrag, std::pair<Feldplanfeld, const char16_t *>> felder[] = {
        {f.flaeche, {Feldplanfeld::Flaeche, u"die Fläche"}},
        {f.nebenzeit, {Feldplanfeld::Nebenzeit, u"die Nebenzeit je Fass"}},
        {f.nh4n, {Feldplanfeld::NH4N, u"NH4-N"}},
        {f.p2o5, {Feldplanfeld::P2O5, u"P2O5"}},
        {f.k2o, {Feldplanfeld::K2O, u"K2O"}},
    };
    for (const auto &[wert, feld] : felder)
        if (wert < 0)
            return Feldplanfehler{feld.first, QStringLiteral("Bitte geben Sie für %1 keinen negativen Wert ein!")
                                                  .arg(QString::fromUtf16(feld.second))};
    if (f.nh4n > f.n)
        return Feldplanfehler{Feldplanfeld::NH4N, QStringLiteral("Der NH4-N-Gehalt kann nicht größer sein als der N-Gehalt!")};
    return std::nullopt;
}

QString nGehaltFrage(Betrag n)
{
    return QStringLiteral("Ist der N-Gehalt von %1 kg/m³ richtig? Ein Punkt trennt Tausender: für 3,7 ein Komma eingeben.")
        .arg(text(n, 2));
}

QStringList feldplanAngaben(const Feldplan &plan)
{
    QStringList zeilen;
    if (!plan.anpassung.isEmpty())
        zeilen << QStringLiteral("Ausbringmenge ") + plan.anpassung;
    zeilen << QStringLiteral("Nebenzeit je Fass: %1 min").arg(text(plan.nebenzeit, 2));
    const std::array<const char16_t *, 4> namen{u"N", u"NH4-N", u"P2O5", u"K2O"};
    QStringList gehalte;
    for (size_t i = 0; i < namen.size(); ++i)
        if (i == 0 || plan.gehalte[i] > 0)
            gehalte << text(plan.gehalte[i], 2) + u' ' + QString::fromUtf16(namen[i]);
    zeilen << QStringLiteral("Gehalte in kg/m³: ") + gehalte.join(QStringLiteral(", "));
    zeilen << QStringLiteral("Herkunft der Gehalte: ")
            + (plan.gehaltQuelle.isEmpty() ? QStringLiteral("eigene Angaben.") : plan.gehaltQuelle);
    return zeilen;
}

Feldplan feldplanBerechnen(const Eingabesatz &e, const Feldplaneingaben &f, const Tabelle &tabelle)
{
    if (f.flaeche <= 0)
        return fehlt(QStringLiteral("die Fläche"));
    if (f.breite <= 0)
        return fehlt(QStringLiteral("die Arbeitsbreite"));
    if (e.Zielmenge <= 0)
        return {{}, QString::fromUtf16(feldplanOhneZiel)};
    // The plan counts in m³ per ha whatever unit the wanted rate is in.
    const std::optional<Betrag> wunsch = e.ZielEinheit == Zieleinheit::KgNJeHektar
        ? zielmengeUmrechnen(e.Zielmenge, e.ZielEinheit, e.NGehalt)
        : std::optional<Betrag>(e.Zielmenge);
    if (!wunsch)
        return ausserhalb();
    if (*wunsch <= 0)
        return {{}, QString::fromUtf16(feldplanOhneZiel)};

    const ld A = ld(f.flaeche);
    const ld C = ld(e.Fassinhalt);
    const auto menge = [&](Betrag rate) { return nint(A * ld(rate) / 10000.0L); };
    const auto faesser = [&](Betrag m) { return nint(ld(m) * 1000.0L / C * 10000.0L); };

    Betrag rate = *wunsch;
    std::optional<Betrag> M = menge(rate);
    if (!M)
        return ausserhalb();
    std::optional<Betrag> F = faesser(*M);
    if (!F)
        return ausserhalb();
    Betrag n = 0;
    if (f.volleFaesser) {
        // Whole loads at the nearest rate: the loads are the count itself,
        // not recomputed from the rounded rate.
        const std::optional<Betrag> ganz = nint(ld(*F) / 10000.0L);
        if (!ganz)
            return ausserhalb();
        n = std::max<Betrag>(1, *ganz);
        const std::optional<Betrag> angepasst = nint(ld(n) * C / 1000.0L / A * 10000.0L);
        if (!angepasst)
            return ausserhalb();
        rate = *angepasst;
        M = menge(rate);
        if (!M || __builtin_mul_overflow(n, Betrag(10000), &*F))
            return ausserhalb();
    } else {
        // F is never negative here: a started load is a whole one.
        n = *F / 10000 + (*F % 10000 != 0 ? 1 : 0);
    }

    const std::optional<Betrag> v = zielgeschwindigkeit(e, f.breite, rate);
    if (!v)
        return ausserhalb();
    const QString vText = text(*v, 2);
    const Betrag vGezeigt = betragLesen(vText).value_or(*v);
    const std::optional<Betrag> ta = nint(ld(*F) * ld(e.Entleerungsdauer) / 60.0L / 10000.0L);
    Betrag angefangen = 0;
    Betrag neben = 0;
    Betrag gesamt = 0;
    if (!ta || __builtin_mul_overflow(n, Betrag(10000), &angefangen) || __builtin_mul_overflow(n, f.nebenzeit, &neben)
        || __builtin_add_overflow(*ta, neben, &gesamt))
        return ausserhalb();

    Feldplan plan;
    if (rate != *wunsch) {
        plan.anpassung = QStringLiteral("angepasst auf %1 %2: %3 statt %4 m³/ha")
                             .arg(n)
                             .arg(n == 1 ? QStringLiteral("Fass") : QStringLiteral("Fässer"), text(rate, 2), text(*wunsch, 2));
        // Both are at most the Betrag range apart; the difference of two
        // non-negative amounts cannot overflow, its hundredfold can.
        const ld abweichung = std::fabs(ld(rate) - ld(*wunsch)) * 100.0L;
        plan.weitAngepasst = abweichung > ld(*wunsch) * ld(anpassungGrenzeProzent);
        if (plan.weitAngepasst)
            plan.anpassung += QStringLiteral(" – mehr als %1 % Abweichung").arg(anpassungGrenzeProzent);
    }
    plan.nebenzeit = f.nebenzeit;
    plan.gehalte = {e.NGehalt, f.nh4n, f.p2o5, f.k2o};
    QList<Feldplanzeile> &z = plan.zeilen;
    z << Feldplanzeile{QStringLiteral("Fläche"), text(f.flaeche, 2), QStringLiteral("ha")}
      << Feldplanzeile{QStringLiteral("Arbeitsbreite"), breiteAlsText(f.breite).trimmed(), QStringLiteral("m")}
      << Feldplanzeile{QStringLiteral("Ausbringmenge"), text(rate, 2), QStringLiteral("m³/ha")}
      << Feldplanzeile{QStringLiteral("Geschwindigkeit"), vText, QStringLiteral("km/h")}
      << Feldplanzeile{QStringLiteral("Gesamtmenge"), text(*M, 2), QStringLiteral("m³")}
      << Feldplanzeile{QStringLiteral("Fässer"), text(*F, 2), QString()}
      << Feldplanzeile{QStringLiteral("Fässer (angefangen)"), text(angefangen, 0), QString()}
      << Feldplanzeile{QStringLiteral("Ausbringzeit"), text(*ta, 0), QStringLiteral("min")}
      << Feldplanzeile{QStringLiteral("Gesamtzeit"), text(gesamt, 0), QStringLiteral("min")};
    plan.ausbringmenge = wieGezeigt(rate);
    plan.gesamtmenge = wieGezeigt(*M);
    plan.faesser = wieGezeigt(*F);

    // The N content always, the others where the slurry has them.
    const std::pair<const char16_t *, Betrag> naehrstoffe[] = {
        {u"N", e.NGehalt}, {u"NH4-N", f.nh4n}, {u"P2O5", f.p2o5}, {u"K2O", f.k2o}};
    for (const auto &[name, gehalt] : naehrstoffe) {
        if (gehalt <= 0)
            continue;
        const std::optional<Betrag> gesamtKg = nint(ld(*M) * ld(gehalt) / 10000.0L);
        const std::optional<Betrag> jeHa = jeHektar(rate, gehalt);
        if (!gesamtKg || !jeHa)
            return ausserhalb();
        const QString n16 = QString::fromUtf16(name);
        z << Feldplanzeile{n16, text(*gesamtKg, 2), QStringLiteral("kg")}
          << Feldplanzeile{n16 + QStringLiteral(" je ha"), text(*jeHa, 2), QStringLiteral("kg/ha")};
        if (n16 == QStringLiteral("N"))
            plan.nJeHektar = wieGezeigt(*jeHa);
        else if (n16 == QStringLiteral("NH4-N"))
            plan.nh4JeHektar = wieGezeigt(*jeHa);
    }
    if (const QString hinweis = geschwindigkeitsHinweis(e, tabelle, vGezeigt); !hinweis.isEmpty())
        z << Feldplanzeile{QStringLiteral("Hinweis"), hinweis, QString()};
    return plan;
}

#include "berechnung/Buchungsvorlage.h"

#include "berechnung/Berechnung.h"
#include "duengung/Duengepruefung.h"

Buchungsvorlage buchungsvorlage(const Eingabesatz &e, const std::optional<Feldplan> &plan)
{
    Buchungsvorlage v;
    v.berechnung = e.Name.trimmed();
    v.fassinhalt = e.Fassinhalt;
    v.nGehalt = e.NGehalt;
    v.nh4Gehalt = e.NH4N;
    v.p2o5Gehalt = e.P2O5;
    v.k2oGehalt = e.K2O;
    v.duengung = e.Duengung;
    v.art = e.Duengung.guelleart != Guelleart::Unbekannt ? e.Duengung.guelleart : guelleartAusName(e.Name);
    if (plan) {
        v.kubikmeter = plan->gesamtmenge.value_or(0);
        v.faesser = plan->faesser;
    }
    return v;
}

Buchungsvorlage buchungsvorlage(Berechnung &b)
{
    const std::optional<Ergebnis> &ergebnis = b.ergebnis();
    Buchungsvorlage v = buchungsvorlage(b.eingaben(), ergebnis ? ergebnis->gesetzterFeldplan() : std::nullopt);
    v.regeln = b.regeln();
    return v;
}

std::optional<Betrag> kubikmeterAusFaessern(Betrag faesser, Betrag fassinhalt)
{
    return nint(static_cast<long double>(faesser) * static_cast<long double>(fassinhalt) / 1000.0L / 10000.0L);
}

std::optional<Betrag> faesserAusKubikmetern(Betrag kubikmeter, Betrag fassinhalt)
{
    if (fassinhalt <= 0)
        return std::nullopt;
    return nint(static_cast<long double>(kubikmeter) * 1000.0L * 10000.0L / static_cast<long double>(fassinhalt));
}

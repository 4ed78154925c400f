#include "Buchpruefung.h"

Buchungslage buchungslage(const Buch &buch, const Schlag &schlag, Duengeeinstellungen d, QDate datum)
{
    Buchungslage lage;
    d.pruefen = true;
    d.datum = datum;
    d.nutzung = schlag.nutzung;
    d.rotesGebiet = schlag.rotesGebiet;
    // A harvest the record knows for the season makes the field harvested
    // from that day on, and the harvest window's totals count from it.
    if (const Ergebnis<std::optional<Schlagjahr>> jahr = buch.schlagjahr(schlag.id, datum.year()); jahr && *jahr) {
        const std::optional<Schlagjahr> &j = **jahr;
        if (j->ernte.isValid() && j->ernte <= datum) {
            d.geerntet = true;
            lage.ernte = j->ernte;
        }
    }
    lage.einstellungen = d;
    return lage;
}

Ergebnis<Zeitraumlage> zeitraumlage(const Buch &buch, const Duengeregeln &regeln, const Buchungslage &lage, const Schlag &schlag)
{
    Zeitraumlage z{lage.einstellungen, std::nullopt, 0};
    const std::optional<Summenzeitraum> zeitraum = summenzeitraum(regeln, z.einstellungen);
    // No cap sums anything on this day: nothing counts as already spread.
    if (!zeitraum) {
        z.einstellungen.bereitsN = 0;
        z.einstellungen.bereitsNH4 = 0;
    } else {
        const QDate von = zeitraum->abErnte ? lage.ernte : zeitraum->von;
        if (von.isValid()) {
            const Ergebnis<Zeitraumsumme> vorher = buch.bereitsAusgebracht(schlag.id, von, zeitraum->bis);
            if (!vorher)
                return vorher.fehler;
            z.einstellungen.bereitsN = vorher->nJeHa;
            z.einstellungen.bereitsNH4 = vorher->nh4JeHa;
            z.zeitraum = Summenzeitraum{von, zeitraum->bis, zeitraum->abErnte};
            z.ausbringungen = vorher->ausbringungen;
        }
    }
    return z;
}

Ergebnis<Gabepruefung> buchungPruefen(const Buch &buch, const Duengeregeln &regeln, const Buchungslage &lage,
                                      const Schlag &schlag, const Buchung &b)
{
    const Ergebnis<Zeitraumlage> z = zeitraumlage(buch, regeln, lage, schlag);
    if (!z)
        return z.fehler;
    const Duengeeinstellungen &tag = z->einstellungen;
    const std::optional<Betrag> jeHa
        = nint(static_cast<long double>(b.kubikmeter) * 10000.0L / static_cast<long double>(schlag.flaeche));
    return duengeblock(regeln, tag, jeHa, b.nGehalt, b.nh4Gehalt, b.p2o5Gehalt).pruefung;
}

Buch::Buchungspruefung buchungspruefung(const Buch &buch, const Duengeregeln &regeln, const Buchungslage &lage,
                                        const Schlag &schlag, bool trotzdem, std::optional<Gabepruefung> *antwort)
{
    return [&buch, &regeln, lage, schlag, trotzdem, antwort](Buchung &neu) -> std::optional<Buchfehler> {
        const Ergebnis<Gabepruefung> p = buchungPruefen(buch, regeln, lage, schlag, neu);
        if (!p)
            return p.fehler;
        if (antwort)
            *antwort = *p;
        neu.pruefung = pruefungsvermerk(*p);
        if (p->antwort != Antwort::Erlaubt) {
            if (!trotzdem)
                return Buchfehler{Buchfehler::Eingabe, ablehnungszeilen(*p).join(u'\n')};
            neu.trotzdem = true;
        }
        return std::nullopt;
    };
}

QString pruefungsvermerk(const Gabepruefung &p)
{
    return (QStringList{antwortText(p.antwort)} + p.zeilen).join(u'\n');
}

QStringList ablehnungszeilen(const Gabepruefung &p)
{
    return QStringList{QStringLiteral("Nicht gebucht: die Prüfung nach Düngeverordnung ergibt „%1“.").arg(antwortText(p.antwort))}
        + p.zeilen;
}

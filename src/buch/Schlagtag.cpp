#include "Schlagtag.h"

Ergebnis<Schlagtag> schlagtag(const Buch &buch, const Schlag &schlag, Duengeeinstellungen e, const Duengeregeln &regeln)
{
    e.nutzung = schlag.nutzung;
    e.rotesGebiet = schlag.rotesGebiet;
    QDate ernte;
    const Ergebnis<std::optional<Schlagjahr>> jahr = buch.schlagjahr(schlag.id, e.datum.year());
    if (!jahr)
        return jahr.fehler;
    // Only a harvest the record knows overrides the farmer's tick.
    if (const std::optional<Schlagjahr> &j = *jahr; j && j->ernte.isValid()) {
        e.geerntet = j->ernte <= e.datum;
        if (e.geerntet)
            ernte = j->ernte;
    }
    e.bereitsN = 0;
    e.bereitsNH4 = 0;
    Schlagtag tag;
    if (const std::optional<Summenzeitraum> z = summenzeitraum(regeln, e)) {
        const QDate von = z->abErnte ? ernte : z->von;
        if (von.isValid()) {
            const Ergebnis<Zeitraumsumme> vorher = buch.bereitsAusgebracht(schlag.id, von, z->bis);
            if (!vorher)
                return vorher.fehler;
            e.bereitsN = vorher->nJeHa;
            e.bereitsNH4 = vorher->nh4JeHa;
            tag.ausbringungen = vorher->ausbringungen;
            tag.zeitraum = Summenzeitraum{von, z->bis, z->abErnte};
        }
    }
    tag.einstellungen = e;
    return tag;
}

#include "berechnung/Berechnung.h"

#include <utility>

namespace {

// The inputs the results depend on: every input of the table but the
// name, and the check's settings, which the results follow at once.
struct Rechengrundlage {
    std::array<Betrag, anzahlEingaben> werte{};
    std::optional<Betrag> feldArbeitsbreite;

    friend bool operator==(const Rechengrundlage &, const Rechengrundlage &) = default;
};

Rechengrundlage rechengrundlage(const Eingabesatz &e, const std::optional<Betrag> &feldArbeitsbreite)
{
    Rechengrundlage g;
    for (const Eingabezeile &z : eingabeZeilen)
        if (z.lesen)
            g.werte[size_t(z.id)] = z.lesen(e);
    g.feldArbeitsbreite = feldArbeitsbreite;
    return g;
}

std::optional<Eingabe> feldplanEingabe(Feldplanfeld feld)
{
    switch (feld) {
    case Feldplanfeld::Flaeche:
        return Eingabe::FeldFlaeche;
    case Feldplanfeld::Nebenzeit:
        return Eingabe::Nebenzeit;
    case Feldplanfeld::NH4N:
        return Eingabe::NH4N;
    case Feldplanfeld::P2O5:
        return Eingabe::P2O5;
    case Feldplanfeld::K2O:
        return Eingabe::K2O;
    }
    return std::nullopt;
}

// The cell of each width whose rate lies nearest the wanted one.
QSet<QPoint> passendeZellen(const Tabelle &tabelle, const std::optional<Zieltabelle> &ziel)
{
    QSet<QPoint> zellen;
    if (!ziel)
        return zellen;
    // A table without speeds still shows its empty row 1.
    const qsizetype zeilen = std::max<qsizetype>(1, tabelle.mengen.size());
    for (int k = 0; k < anzahlBreiten; ++k) {
        const int zeile = ziel->markiert[size_t(k)] + 1;
        if (zeile >= 1 && zeile <= zeilen)
            zellen.insert(QPoint(k + 2, zeile));
    }
    return zellen;
}

} // namespace

Berechnung::Berechnung(QObject *parent)
    : QObject(parent)
{
}

void Berechnung::setzen(Eingabe eingabe, Betrag wert)
{
    if (int(eingabe) >= anzahlEingaben) {
        // A setting of the check is checked again at once, as a whole one
        // is; the calibration's inputs have no place in the record.
        Eingabesatz e = m_eingaben;
        eingabeSetzen(e, eingabe, wert);
        if (e.Duengung != m_eingaben.Duengung)
            setDuengung(e.Duengung);
        return;
    }
    if (eingabe == Eingabe::FeldArbeitsbreite)
        m_feldArbeitsbreite = wert;
    else
        eingabeSetzen(m_eingaben, eingabe, wert);
    veraltetFeststellen();
}

Betrag Berechnung::wert(Eingabe eingabe) const
{
    if (eingabe == Eingabe::FeldArbeitsbreite)
        return m_feldArbeitsbreite.value_or(0);
    return eingabeWert(m_eingaben, eingabe);
}

void Berechnung::setEingaben(const Eingabesatz &e)
{
    const QDate tag = m_eingaben.Duengung.datum;
    m_eingaben = e;
    if (!m_eingaben.Duengung.datum.isValid())
        m_eingaben.Duengung.datum = tag;
    veraltetFeststellen();
}

void Berechnung::setGehaltQuelle(const QString &quelle)
{
    m_gehaltQuelle = quelle;
    if (m_ergebnis)
        m_ergebnis->feldplan.gehaltQuelle = quelle;
}

void Berechnung::setDuengung(const Duengeeinstellungen &d)
{
    const QDate tag = m_eingaben.Duengung.datum;
    m_eingaben.Duengung = d;
    if (!d.datum.isValid())
        m_eingaben.Duengung.datum = tag;
    // Before the first computation the settings alone still name the
    // period and its caps (duengeergebnis), so that is said as well.
    if (m_ergebnis) {
        m_ergebnis->eingaben.Duengung = m_eingaben.Duengung;
        duengungPruefen(*m_ergebnis);
    }
    emit geprueft();
}

void Berechnung::setPruefTag(const QDate &tag)
{
    Duengeeinstellungen d = m_eingaben.Duengung;
    d.datum = tag;
    setDuengung(d);
}

void Berechnung::setRegeln(const Duengeregeln &regeln)
{
    m_regeln = regeln;
}

void Berechnung::setRegelordner(const QString &ordner)
{
    m_regelordner = ordner;
}

const Duengeregeln &Berechnung::regeln()
{
    if (!m_regeln) {
        Duengeregeldatei::Geladen geladen = Duengeregeldatei::laden(m_regelordner);
        m_regelMeldung = geladen.meldung;
        m_regeln = std::move(geladen.regeln);
    }
    return *m_regeln;
}

Feldplaneingaben Berechnung::feldplaneingaben() const
{
    Feldplaneingaben f = feldplaneingabenAus(m_eingaben);
    if (m_feldArbeitsbreite)
        f.breite = *m_feldArbeitsbreite;
    return f;
}

std::optional<Ablehnung> Berechnung::betraegePruefen() const
{
    if (const std::optional<Eingabepruefung> p = ersteVerletztePruefung(m_eingaben))
        return Ablehnung{betragEingabe(p->feld), QString::fromUtf16(p->meldung)};
    return std::nullopt;
}

std::optional<Ablehnung> Berechnung::feldplanPruefen() const
{
    if (!m_mitFeldplan)
        return std::nullopt;
    if (const std::optional<Feldplanfehler> fehler = ::feldplanPruefen(feldplaneingaben()))
        return Ablehnung{feldplanEingabe(fehler->feld), fehler->meldung};
    return std::nullopt;
}

std::optional<Ablehnung> Berechnung::rechnen()
{
    const Eingabesatz &e = m_eingaben;
    if (std::optional<Ablehnung> a = betraegePruefen())
        return a;
    if (std::optional<Ablehnung> a = feldplanPruefen())
        return a;
    const Feldplaneingaben f = feldplaneingaben();
    std::optional<Tabelle> tabelle = TabelleBerechnen(e);
    if (!tabelle)
        return Ablehnung{std::nullopt, QString::fromUtf16(ausserhalbRechenbereich)};

    Ergebnis ergebnis;
    ergebnis.eingaben = e;
    ergebnis.tabelle = std::move(*tabelle);
    ergebnis.ziel = zielmengeBerechnen(e, ergebnis.tabelle);
    m_plan = feldplanBerechnen(e, f, ergebnis.tabelle);
    ergebnis.mitFeldplan = m_mitFeldplan && feldplanGesetzt(f);
    ergebnis.passend = passendeZellen(ergebnis.tabelle, ergebnis.ziel);
    duengungPruefen(ergebnis);
    m_ergebnis = std::move(ergebnis);
    m_gerechneteBreite = m_feldArbeitsbreite;
    veraltetFeststellen();
    emit berechnet();
    return std::nullopt;
}

void Berechnung::duengungPruefen(Ergebnis &ergebnis)
{
    const Eingabesatz &e = ergebnis.eingaben;
    const Duengeeinstellungen &d = e.Duengung;
    ergebnis.feldplan = m_plan;
    ergebnis.feldplan.gehaltQuelle = m_gehaltQuelle;
    ergebnis.duengung.reset();
    ergebnis.ueberGrenze.clear();
    if (!d.pruefen)
        return;
    const Duengeregeln &r = regeln();
    // The plan shows its credited N, worked out from its own numbers.
    anrechenbarenNEintragen(ergebnis.feldplan, r, d);
    Duengeergebnis p;
    p.lage = duengelage(r, d);
    const std::optional<Betrag> ziel = zielmengeInKubikmetern(e);
    p.ziel = duengeblock(r, d, ziel, e.NGehalt, e.NH4N, e.P2O5);
    p.plan = duengeblock(r, d, gepruefteMenge(e, ergebnis.gesetzterFeldplan()), e.NGehalt, e.NH4N, e.P2O5);
    ergebnis.ueberGrenze = zellenUeberGrenze(ergebnis.tabelle, p.lage, e.NH4N);
    ergebnis.duengung = std::move(p);
}

void Berechnung::veraltetFeststellen()
{
    const bool veraltet = m_ergebnis
        && rechengrundlage(m_eingaben, m_feldArbeitsbreite) != rechengrundlage(m_ergebnis->eingaben, m_gerechneteBreite);
    if (veraltet == m_veraltet)
        return;
    m_veraltet = veraltet;
    emit veraltetGeaendert(veraltet);
}

Diagrammgrenzen Berechnung::diagrammgrenzen(const Eingabesatz &e, Zieleinheit gezeigt)
{
    const Duengeeinstellungen &d = m_eingaben.Duengung;
    return d.pruefen ? ::diagrammgrenzen(duengelage(regeln(), d), e.NGehalt, e.NH4N, gezeigt) : Diagrammgrenzen{};
}

std::optional<Duengeergebnis> Berechnung::duengeergebnis()
{
    if (m_ergebnis)
        return m_ergebnis->duengung;
    const Duengeeinstellungen &d = m_eingaben.Duengung;
    if (!d.pruefen)
        return std::nullopt;
    const Duengeregeln &r = regeln();
    Duengeergebnis p;
    p.lage = duengelage(r, d);
    p.ziel = p.plan = duengeblock(r, d, std::nullopt, 0, 0, 0);
    return p;
}

Diagramm Berechnung::diagramm(Zieleinheit gezeigt, bool ganzerBereich)
{
    if (!m_ergebnis)
        return {};
    const Ergebnis &g = *m_ergebnis;
    return diagrammBeschreiben(g.eingaben, g.tabelle, g.ziel, gezeigt, diagrammgrenzen(g.eingaben, gezeigt),
                               ganzerBereich);
}

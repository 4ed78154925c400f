#include "Aufzeichnung.h"

#include <algorithm>

Aufzeichnung::Aufzeichnung(int seitenbreite, int seitenhoehe, int zeichenbreite)
    : m_breite(seitenbreite), m_hoehe(seitenhoehe), m_zeichenbreite(zeichenbreite)
{
}

void Aufzeichnung::setSeitengroesse(int breite, int hoehe)
{
    m_breite = breite;
    m_hoehe = hoehe;
}

void Aufzeichnung::leeren()
{
    m_aufrufe.clear();
    m_anfang = m_leinwand;
    m_abgeleitet = false;
}

const QList<Aufzeichnung::Text> &Aufzeichnung::texte() const
{
    ableiten();
    return m_texte;
}

const QList<Aufzeichnung::Linie> &Aufzeichnung::linien() const
{
    ableiten();
    return m_linien;
}

// Replays the calls with the canvas state a printer would have: the font
// each text was drawn in, and where the pen stood when a line was drawn.
void Aufzeichnung::ableiten() const
{
    if (m_abgeleitet)
        return;
    m_texte.clear();
    m_linien.clear();
    auto [schriftgroesse, fett, stiftX, stiftY] = m_anfang;
    for (const Aufruf &a : m_aufrufe) {
        switch (a.art) {
        case Art::Schriftgroesse:
            schriftgroesse = a.wert;
            break;
        case Art::Fett:
            fett = a.wert != 0;
            break;
        case Art::Text:
            m_texte.append({a.seite, a.x, a.y, a.text, schriftgroesse, fett});
            break;
        case Art::BewegeZu:
            stiftX = a.x;
            stiftY = a.y;
            break;
        case Art::LinieZu:
            m_linien.append({a.seite, stiftX, stiftY, a.x, a.y});
            stiftX = a.x;
            stiftY = a.y;
            break;
        default:
            break;
        }
    }
    m_abgeleitet = true;
}

QString Aufzeichnung::zeile(int seite, int y) const
{
    QList<const Text *> treffer;
    for (const Text &t : texte())
        if (t.seite == seite && t.y == y)
            treffer.append(&t);
    std::stable_sort(treffer.begin(), treffer.end(), [](const Text *a, const Text *b) { return a->x < b->x; });
    QString ergebnis;
    for (const Text *t : treffer)
        ergebnis += t->text;
    return ergebnis;
}

bool Aufzeichnung::auftragBegonnen() const
{
    return std::any_of(m_aufrufe.begin(), m_aufrufe.end(), [](const Aufruf &a) { return a.art == Art::Beginn; });
}

bool Aufzeichnung::auftragBeendet() const
{
    return std::any_of(m_aufrufe.begin(), m_aufrufe.end(), [](const Aufruf &a) { return a.art == Art::Ende; });
}

void Aufzeichnung::merken(Aufruf aufruf)
{
    aufruf.seite = m_seite;
    m_aufrufe.append(std::move(aufruf));
    m_abgeleitet = false;
}

bool Aufzeichnung::dialogBestaetigt()
{
    merken({.art = Art::Dialog, .wert = m_antwort ? 1 : 0});
    return m_antwort;
}

void Aufzeichnung::setHochformat()
{
    merken({.art = Art::Hochformat});
}

void Aufzeichnung::setAuftragstitel(const QString &titel)
{
    merken({.art = Art::Titel, .text = titel});
}

void Aufzeichnung::beginneAuftrag()
{
    m_seite = 1;
    merken({.art = Art::Beginn});
}

void Aufzeichnung::neueSeite()
{
    ++m_seite;
    merken({.art = Art::NeueSeite});
}

void Aufzeichnung::beendeAuftrag()
{
    merken({.art = Art::Ende});
}

void Aufzeichnung::setPinselfarbe(const QColor &farbe)
{
    merken({.art = Art::Pinselfarbe, .farbe = farbe});
}

void Aufzeichnung::setStiftfarbe(const QColor &farbe)
{
    merken({.art = Art::Stiftfarbe, .farbe = farbe});
}

void Aufzeichnung::setStiftbreite(int breite)
{
    merken({.art = Art::Stiftbreite, .wert = breite});
}

void Aufzeichnung::setStrichmuster(const QVector<double> &muster)
{
    merken({.art = Art::Strichmuster, .muster = muster});
}

void Aufzeichnung::rechteckFuellen(int x, int y, int breite, int hoehe)
{
    merken({.art = Art::RechteckFuellen, .x = x, .y = y, .muster = {double(breite), double(hoehe)}});
}

void Aufzeichnung::setSchriftgroesse(int punkte)
{
    m_leinwand.schriftgroesse = punkte;
    merken({.art = Art::Schriftgroesse, .wert = punkte});
}

void Aufzeichnung::setFett(bool fett)
{
    m_leinwand.fett = fett;
    merken({.art = Art::Fett, .wert = fett ? 1 : 0});
}

void Aufzeichnung::textAus(int x, int y, const QString &text)
{
    merken({.art = Art::Text, .x = x, .y = y, .text = text});
}

int Aufzeichnung::textbreite(const QString &text)
{
    return int(text.size()) * m_zeichenbreite;
}

void Aufzeichnung::bewegeZu(int x, int y)
{
    m_leinwand.stiftX = x;
    m_leinwand.stiftY = y;
    merken({.art = Art::BewegeZu, .x = x, .y = y});
}

void Aufzeichnung::linieZu(int x, int y)
{
    m_leinwand.stiftX = x;
    m_leinwand.stiftY = y;
    merken({.art = Art::LinieZu, .x = x, .y = y});
}

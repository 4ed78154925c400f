/*
 * Stands in for a printer by writing down what it is asked to print. Each drawing or job call goes
 * through merken into one ordered list stamped with the current page, while texts and lines are
 * also kept in lists of their own, with the font or pen position in force at that moment. The
 * query methods read these lists afterwards.
 */
#include "print/Aufzeichnung.h"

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
    // Only the lists are emptied. Page number, font settings and pen position stay; the page goes
    // back to 1 with beginneAuftrag.
    m_aufrufe.clear();
    m_texte.clear();
    m_linien.clear();
}

QString Aufzeichnung::zeile(int seite, int y) const
{
    QList<const Text *> treffer;
    for (const Text &t : m_texte)
        if (t.seite == seite && t.y == y)
            treffer.append(&t);
    // Pieces on the same y are joined by x, whatever order they were printed in; the stable sort
    // keeps print order for an equal x. Gaps between pieces add no blanks.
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
    // Overwrites any page the caller set, so a method that changes m_seite must do so before
    // calling this: the NeueSeite entry carries the new page's number.
    aufruf.seite = m_seite;
    m_aufrufe.append(std::move(aufruf));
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

void Aufzeichnung::setSchriftgroesse(int punkte)
{
    m_schriftgroesse = punkte;
    merken({.art = Art::Schriftgroesse, .wert = punkte});
}

void Aufzeichnung::setFett(bool fett)
{
    m_fett = fett;
    merken({.art = Art::Fett, .wert = fett ? 1 : 0});
}

void Aufzeichnung::textAus(int x, int y, const QString &text)
{
    merken({.art = Art::Text, .x = x, .y = y, .text = text});
    m_texte.append({m_seite, x, y, text, m_schriftgroesse, m_fett});
}

int Aufzeichnung::textbreite(const QString &text)
{
    // A fixed width per character makes layouts predictable: 5 characters at a width of 10 give
    // 50, bold or not.
    return int(text.size()) * m_zeichenbreite;
}

void Aufzeichnung::bewegeZu(int x, int y)
{
    merken({.art = Art::BewegeZu, .x = x, .y = y});
    m_stiftX = x;
    m_stiftY = y;
}

void Aufzeichnung::linieZu(int x, int y)
{
    merken({.art = Art::LinieZu, .x = x, .y = y});
    // The line starts where the last bewegeZu or linieZu ended, so the pen may move only after
    // this entry is stored.
    m_linien.append({m_seite, m_stiftX, m_stiftY, x, y});
    m_stiftX = x;
    m_stiftY = y;
}

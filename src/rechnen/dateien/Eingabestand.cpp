#include "dateien/Eingabestand.h"

#include "basis/Hinweisbox.h"
#include "dateien/VA_Eingabedatei.h"

void Eingabestand::gelesen(const Eingabesatz &satz, const Eingabesatz &gezeigt)
{
    m_gelesen = gezeigt;
    for (const Eingabeblock &b : eingabeBloecke)
        m_behalten.*b.mit = m_gelesen.*b.mit = satz.*b.mit;
    m_behalten.mitDuengung = m_gelesen.mitDuengung = satz.mitDuengung;
    m_ohnePlatzGemeldet.clear();
}

void Eingabestand::eingegeben(const Eingabesatz &e)
{
    for (const Eingabeblock &b : eingabeBloecke)
        if (b.eingegeben(e))
            m_behalten.*b.mit = true;
    if (e.Duengung.pruefen)
        m_behalten.mitDuengung = true;
}

Eingabesatz Eingabestand::zumSpeichern(Eingabesatz e)
{
    eingegeben(e);
    for (const Eingabeblock &b : eingabeBloecke)
        e.*b.mit = m_behalten.*b.mit;
    e.mitDuengung = m_behalten.mitDuengung;
    if (e.mitDuengung)
        e.Duengung.datum = {};
    else
        e.Duengung = {};
    return e;
}

bool Eingabestand::sichern(const Eingabesatz &e,
                           const std::function<bool(const Eingabesatz &, const Eingabesatz *)> &speichern)
{
    // A setting whose block finds no place in the record is said once, not
    // lost without a word.
    Eingabepuffer probe = eingabepuffer();
    for (const QByteArray &kennung : eingabesatzEintragen(e, probe, &m_gelesen))
        if (!m_ohnePlatzGemeldet.contains(kennung)) {
            m_ohnePlatzGemeldet << kennung;
            Hinweis(ohnePlatzMeldung(kennung));
        }
    const bool gespeichert = speichern(e, &m_gelesen);
    // Once entered into the buffer (a failed write enters them too), the
    // inputs are what the buffer's blocks say.
    if (eingabepuffer() == probe)
        m_gelesen = e;
    return gespeichert;
}

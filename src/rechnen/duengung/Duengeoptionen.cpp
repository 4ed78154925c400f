#include "duengung/Duengeoptionen.h"

#include "betrag/Betrag.h"

#include <QStringList>

namespace {

// Every kind the check tells apart can be given by a word of its own.
static_assert(eingabeZeile(Eingabe::Kultur).woerter.size() == size_t(anzahlKulturen)
              && eingabeZeile(Eingabe::Guelleart).woerter.size() == size_t(anzahlGuellearten)
              && eingabeZeile(Eingabe::Boden).woerter.size() == size_t(anzahlBoeden - 1)
              && eingabeZeile(Eingabe::Technik).woerter.size() == size_t(anzahlTechniken)
              && eingabeZeile(Eingabe::Hangneigung).hoechstens == Betrag(Hangneigung::Ab15)
              && eingabeZeile(Eingabe::Pruefen).hoechstens == Betrag(Nutzung::Gruenland));

QStringList woerter(const Eingabezeile &z)
{
    QStringList liste;
    for (std::u16string_view w : z.woerter)
        liste << eingabeText(w);
    return liste;
}

} // namespace

namespace Duengeoption {

const QList<Option> &optionen()
{
    static const QList<Option> liste = [] {
        QList<Option> l;
        for (const Eingabezeile &z : pruefZeilen)
            if (z.hilfeteil == Hilfeteil::Duengeangaben)
                l.append({eingabeText(z.option), eingabeText(z.optionWert), eingabeText(z.hilfe)});
        return l;
    }();
    return liste;
}

const QStringList &kulturWoerter()
{
    static const QStringList liste = woerter(eingabeZeile(Eingabe::Kultur));
    return liste;
}

const QStringList &guelleartWoerter()
{
    static const QStringList liste = woerter(eingabeZeile(Eingabe::Guelleart));
    return liste;
}

bool setzen(const Eingabezeile &z, Eingabesatz &e, const QString &wert, QString &fehler)
{
    const QString name = eingabeText(z.option);
    if (!z.schreiben) {
        fehler = QStringLiteral("Unbekannte Option: --%1").arg(name);
        return false;
    }
    switch (z.art) {
    case Eingabeart::Ankreuzfeld:
        z.schreiben(e, 1);
        return true;
    case Eingabeart::Auswahl: {
        const QStringList werte = woerter(z);
        const qsizetype index = werte.indexOf(wert);
        if (index < 0) {
            fehler = QStringLiteral("Unbekannter Wert für --%1: %2 (%3)").arg(name, wert, werte.join(QStringLiteral(", ")));
            return false;
        }
        z.schreiben(e, z.mindestens + index);
        return true;
    }
    case Eingabeart::Zahl: {
        // kg/ha as the input fields take them; whole metres as whole numbers.
        std::optional<Betrag> zahl;
        if (z.dezimalen == 0) {
            bool ok = false;
            const int ganz = wert.toInt(&ok);
            if (ok)
                zahl = ganz;
        } else {
            zahl = betragLesen(wert);
        }
        if (!zahl || *zahl < z.mindestens || *zahl > z.hoechstens) {
            fehler = QStringLiteral("Ungültige Eingabe für --%1: %2 (%3)").arg(name, wert, eingabeText(z.meldung));
            return false;
        }
        z.schreiben(e, *zahl);
        return true;
    }
    default:
        break;
    }
    fehler = QStringLiteral("Unbekannte Option: --%1").arg(name);
    return false;
}

bool setzen(Duengeeinstellungen &d, const QString &name, const QString &wert, QString &fehler)
{
    for (const Eingabezeile &z : pruefZeilen) {
        if (z.hilfeteil != Hilfeteil::Duengeangaben || name != eingabeText(z.option))
            continue;
        // The rows set a record's settings; these are the caller's own.
        Eingabesatz e;
        e.Duengung = d;
        if (!setzen(z, e, wert, fehler))
            return false;
        d = e.Duengung;
        return true;
    }
    fehler = QStringLiteral("Unbekannte Option: --%1").arg(name);
    return false;
}

} // namespace Duengeoption

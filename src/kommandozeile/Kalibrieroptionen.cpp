#include "Kalibrieroptionen.h"

#include "Kommandozeile.h"

#include <QRegularExpression>

namespace {

QStringList teile(const QString &wert)
{
    return wert.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts);
}

// A value as the page's field would hold it once typed and left.
bool kalibrierzahl(const QString &option, const QString &text, Betrag &wert, QString &fehler)
{
    if (!zahlLesen(text, wert)) {
        fehler = QStringLiteral("Ungültige Eingabe für --%1: %2").arg(option, text);
        return false;
    }
    wert = ueberKalibrierfeld(wert);
    return true;
}

QString optionsname(Eingabe id)
{
    return eingabeText(eingabeZeile(id).option);
}

} // namespace

const QList<Kalibrieroption> &kalibrieroptionen()
{
    static const QList<Kalibrieroption> optionen = [] {
        QList<Kalibrieroption> l;
        for (const Eingabezeile &z : kalibrierZeilen)
            l.append({eingabeText(z.option), eingabeText(z.optionWert), eingabeText(z.hilfe)});
        return l;
    }();
    return optionen;
}

bool kalibrierungAnwenden(const Optionswerte &o, Eingabesatz &e, QString &fehler, QString &warnung)
{
    const std::optional<QString> messungen = o.wert(Eingabe::Messungen);
    const std::optional<QString> gewichtVoll = o.wert(Eingabe::GewichtVoll);
    const std::optional<QString> gewichtLeer = o.wert(Eingabe::GewichtLeer);
    const std::optional<QString> dichteText = o.wert(Eingabe::Dichte);
    if (messungen) {
        QList<Betrag> zeiten;
        for (const QString &t : teile(*messungen)) {
            Betrag wert = 0;
            if (!kalibrierzahl(optionsname(Eingabe::Messungen), t, wert, fehler))
                return false;
            zeiten << wert;
        }
        const Stoppuhrmessung m = stoppuhrAuswerten(zeiten);
        if (!m.fehler.ok()) {
            fehler = m.fehler.meldung;
            return false;
        }
        if (m.streutStark())
            warnung = QStringLiteral("Die Messungen streuen stark – bitte noch einmal messen. (Streuung %1 %)")
                          .arg(kalibrierText(m.streuung));
        e.Entleerungsdauer = ueberEingabefeld(1, m.mittel);
    }
    // The two weights belong together; a density alone weighs nothing.
    if (gewichtVoll.has_value() != gewichtLeer.has_value()) {
        fehler = QStringLiteral("--gewicht-voll und --gewicht-leer gehören zusammen.");
        return false;
    }
    if (dichteText && !gewichtVoll) {
        fehler = QStringLiteral("--dichte gilt nur mit --gewicht-voll und --gewicht-leer.");
        return false;
    }
    if (gewichtVoll) {
        Betrag voll = 0, leer = 0, dichte = eingabeZeile(Eingabe::Dichte).vorgabe;
        if (!kalibrierzahl(optionsname(Eingabe::GewichtVoll), *gewichtVoll, voll, fehler)
            || !kalibrierzahl(optionsname(Eingabe::GewichtLeer), *gewichtLeer, leer, fehler)
            || (dichteText && !kalibrierzahl(optionsname(Eingabe::Dichte), *dichteText, dichte, fehler)))
            return false;
        const Wiegung w = fassinhaltAusGewicht(voll, leer, dichte);
        if (!w.fehler.ok()) {
            fehler = w.fehler.meldung;
            return false;
        }
        e.Fassinhalt = ueberEingabefeld(0, w.fassinhalt);
    }
    return true;
}

bool nachrechnenAnwenden(const Optionswerte &o, const Eingabesatz &e, std::optional<Nachrechnung> &n,
                         QString &fehler)
{
    n.reset();
    const std::optional<QString> nachrechnenText = o.wert(Eingabe::Nachrechnen);
    if (!nachrechnenText)
        return true;
    const QStringList werte = teile(*nachrechnenText);
    if (werte.size() != 4) {
        fehler = QStringLiteral("--nachrechnen braucht vier Werte (Fässer;Hektar;km/h;Arbeitsbreite), nicht %1.")
                     .arg(werte.size());
        return false;
    }
    std::array<Betrag, 4> b{};
    for (size_t i = 0; i < 3; ++i)
        if (!kalibrierzahl(optionsname(Eingabe::Nachrechnen), werte[qsizetype(i)], b[i], fehler))
            return false;
    if (!zahlLesen(werte[3], b[3])) {
        fehler = QStringLiteral("Ungültige Eingabe für --%1: %2").arg(optionsname(Eingabe::Nachrechnen), werte[3]);
        return false;
    }
    b[3] = ueberEingabefeld(ersteBreite, b[3]);
    const Nachrechnung r = nachrechnen(b[0], b[1], b[2], b[3], e.Fassinhalt, e.Entleerungsdauer);
    if (!r.fehler.ok()) {
        fehler = r.fehler.meldung;
        return false;
    }
    n = r;
    return true;
}

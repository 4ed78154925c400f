#include "Kalibrieroptionen.h"

#include "Kommandozeile.h"
#include "ausgaben/Tabellentext.h"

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

struct Zeile {
    QString beschriftung;
    Betrag wert;
    QString einheit;
};

QList<Zeile> zeilen(const Nachrechnung &n)
{
    return {{QStringLiteral("Erreichte Menge"), n.erreicht, QStringLiteral("m³/ha")},
            {QStringLiteral("Menge laut Tabelle"), n.lautTabelle, QStringLiteral("m³/ha")},
            {QStringLiteral("Abweichung"), n.abweichung, QStringLiteral("%")},
            {QStringLiteral("Entleerungsdauer korrigiert"), n.entleerungsdauer, QStringLiteral("s")}};
}

const QString nachrechnenTitel = QStringLiteral("Nachrechnen");

} // namespace

const QList<Kalibrieroption> &kalibrieroptionen()
{
    static const QList<Kalibrieroption> optionen{
        {QStringLiteral("messungen"), QStringLiteral("\"Z;Z;…\""),
         QStringLiteral("gemessene Entleerungsdauern in Sekunden: ihr Mittelwert\n"
                        "gilt als Entleerungsdauer")},
        {QStringLiteral("gewicht-voll"), QStringLiteral("ZAHL"), QStringLiteral("Gewicht des vollen Fasses in kg")},
        {QStringLiteral("gewicht-leer"), QStringLiteral("ZAHL"),
         QStringLiteral("Gewicht des leeren Fasses in kg: beide zusammen\n"
                        "ergeben den Fassinhalt")},
        {QStringLiteral("dichte"), QStringLiteral("ZAHL"), QStringLiteral("Dichte der Gülle in kg/m³ (Vorgabe 1000)")},
        {QStringLiteral("nachrechnen"), QStringLiteral("F;HA;KMH;B"),
         QStringLiteral("nach dem ersten Feld: ausgebrachte Fässer, Fläche in ha,\n"
                        "gefahrene km/h und Arbeitsbreite; ergibt den Block\n"
                        "\"Nachrechnen\" mit der korrigierten Entleerungsdauer")},
    };
    return optionen;
}

bool kalibrieroptionSetzen(Kalibrieroptionen &o, const QString &name, const QString &wert)
{
    std::optional<QString> *ziel = name == QStringLiteral("messungen")      ? &o.messungen
                                 : name == QStringLiteral("gewicht-voll") ? &o.gewichtVoll
                                 : name == QStringLiteral("gewicht-leer") ? &o.gewichtLeer
                                 : name == QStringLiteral("dichte")       ? &o.dichte
                                 : name == QStringLiteral("nachrechnen")  ? &o.nachrechnen
                                                                          : nullptr;
    if (!ziel)
        return false;
    *ziel = wert;
    return true;
}

bool kalibrierungAnwenden(const Kalibrieroptionen &o, Eingabesatz &e, QString &fehler, QString &warnung)
{
    if (o.messungen) {
        QList<Betrag> zeiten;
        for (const QString &t : teile(*o.messungen)) {
            Betrag wert = 0;
            if (!kalibrierzahl(QStringLiteral("messungen"), t, wert, fehler))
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
    if (o.gewichtVoll.has_value() != o.gewichtLeer.has_value()) {
        fehler = QStringLiteral("--gewicht-voll und --gewicht-leer gehören zusammen.");
        return false;
    }
    if (o.dichte && !o.gewichtVoll) {
        fehler = QStringLiteral("--dichte gilt nur mit --gewicht-voll und --gewicht-leer.");
        return false;
    }
    if (o.gewichtVoll) {
        Betrag voll = 0, leer = 0, dichte = 10'000'000;
        if (!kalibrierzahl(QStringLiteral("gewicht-voll"), *o.gewichtVoll, voll, fehler)
            || !kalibrierzahl(QStringLiteral("gewicht-leer"), *o.gewichtLeer, leer, fehler)
            || (o.dichte && !kalibrierzahl(QStringLiteral("dichte"), *o.dichte, dichte, fehler)))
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

bool nachrechnenAnwenden(const Kalibrieroptionen &o, const Eingabesatz &e, std::optional<Nachrechnung> &n,
                         QString &fehler)
{
    n.reset();
    if (!o.nachrechnen)
        return true;
    const QStringList werte = teile(*o.nachrechnen);
    if (werte.size() != 4) {
        fehler = QStringLiteral("--nachrechnen braucht vier Werte (Fässer;Hektar;km/h;Arbeitsbreite), nicht %1.")
                     .arg(werte.size());
        return false;
    }
    std::array<Betrag, 4> b{};
    for (size_t i = 0; i < 3; ++i)
        if (!kalibrierzahl(QStringLiteral("nachrechnen"), werte[qsizetype(i)], b[i], fehler))
            return false;
    if (!zahlLesen(werte[3], b[3])) {
        fehler = QStringLiteral("Ungültige Eingabe für --nachrechnen: %1").arg(werte[3]);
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

QString nachrechnungAlsCsv(const Nachrechnung &n)
{
    QString s = csvZeile({nachrechnenTitel});
    for (const Zeile &z : zeilen(n))
        s += csvZeile({z.beschriftung, kalibrierText(z.wert), z.einheit});
    return s;
}

QString nachrechnungAlsText(const Nachrechnung &n)
{
    QString s = nachrechnenTitel + u'\n';
    for (const Zeile &z : zeilen(n))
        s += (z.beschriftung + u':').leftJustified(29) + kalibrierText(z.wert).rightJustified(10) + u' ' + z.einheit
            + u'\n';
    return s;
}

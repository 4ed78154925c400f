#include "ausgaben/Kalibriertext.h"

#include "ausgaben/Tabellentext.h"

#include <QList>
#include <QStringList>

namespace {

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

QString stoppuhrText(const Stoppuhrmessung &m)
{
    return QStringLiteral("Mittelwert: %1 s (%2 %3)\nStreuung: %4 %")
        .arg(kalibrierText(m.mittel))
        .arg(m.anzahl)
        .arg(m.anzahl == 1 ? QStringLiteral("Messung") : QStringLiteral("Messungen"))
        .arg(kalibrierText(m.streuung));
}

QString wiegungText(const Wiegung &w)
{
    return QStringLiteral("Fassinhalt: %1 Liter").arg(kalibrierText(w.fassinhalt));
}

QString nachrechnungText(const Nachrechnung &n)
{
    QStringList text;
    for (const Zeile &z : zeilen(n))
        text << z.beschriftung + QStringLiteral(": ") + kalibrierText(z.wert) + u' ' + z.einheit;
    return text.join(u'\n');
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

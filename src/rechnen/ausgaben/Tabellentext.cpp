#include "ausgaben/Tabellentext.h"

#include <QStringList>

#include <algorithm>

QString csvZeile(const QStringList &zellen)
{
    QStringList felder;
    for (const QString &zelle : zellen) {
        if (zelle.contains(u';') || zelle.contains(u'"') || zelle.contains(u'\n') || zelle.contains(u'\r'))
            felder << u'"' + QString(zelle).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            felder << zelle;
    }
    return felder.join(u';') + u'\n';
}

namespace {

const QString seite1 = QStringLiteral("Ausbringungsmenge in m³ Gülle/ha");
const QString seite2 = QStringLiteral("Ausbringungsmenge in kg N/ha");

// One block: the caption, then every row with its cells right-aligned to
// the widest cell of their column.
template<typename Zeile>
QString textBlock(const QString &ueberschrift, const QVector<Zeile> &alle)
{
    std::array<qsizetype, std::tuple_size_v<Zeile>> breite{};
    for (const Zeile &z : alle)
        for (size_t c = 0; c < z.size(); ++c)
            breite[c] = std::max(breite[c], z[c].size());
    QString text = ueberschrift + u'\n';
    for (const Zeile &z : alle) {
        QStringList zellen;
        for (size_t c = 0; c < z.size(); ++c)
            zellen << z[c].rightJustified(breite[c]);
        text += zellen.join(u' ') + u'\n';
    }
    return text;
}

template<typename Zeile>
QString csvBlock(const QString &ueberschrift, const QVector<Zeile> &alle)
{
    QString text = csvZeile({ueberschrift});
    for (const Zeile &z : alle) {
        QStringList zellen;
        for (const QString &zelle : z)
            zellen << zelle.trimmed();
        text += csvZeile(zellen);
    }
    return text;
}

QVector<Tabellenzeile> mitKopf(const Tabellenzeile &kopf, const QVector<Tabellenzeile> &zeilen)
{
    QVector<Tabellenzeile> alle{kopf};
    alle += sichtbareZeilen(zeilen);
    return alle;
}

QVector<Zielzeile> zielZeilen(const Zieltabelle &z)
{
    QVector<Zielzeile> alle{z.kopf};
    for (const Zielzeile &zeile : z.zeilen)
        alle << zeile;
    return alle;
}

const QString feldplanUeberschrift = QStringLiteral("Feldplan");

using Feldplantextzeile = std::array<QString, 3>;

QVector<Feldplantextzeile> feldplanZeilen(const Feldplan &plan)
{
    QVector<Feldplantextzeile> alle;
    for (const Feldplanzeile &z : plan.zeilen)
        alle << Feldplantextzeile{z.bezeichnung, z.wert, z.einheit};
    return alle;
}

// Labels read from the left, values right-aligned, units from the left.
QString feldplanText(const Feldplan &plan)
{
    if (!plan.meldung.isEmpty())
        return feldplanUeberschrift + u'\n' + plan.meldung + u'\n';
    std::array<qsizetype, 3> breite{};
    for (const Feldplanzeile &z : plan.zeilen) {
        breite[0] = std::max(breite[0], z.bezeichnung.size());
        breite[1] = std::max(breite[1], z.wert.size());
    }
    QString text = feldplanUeberschrift + u'\n';
    for (const Feldplanzeile &z : plan.zeilen) {
        QString zeile = z.bezeichnung.leftJustified(breite[0]) + u' ' + z.wert.rightJustified(breite[1]);
        if (!z.einheit.isEmpty())
            zeile += u' ' + z.einheit;
        text += zeile + u'\n';
    }
    if (const QString warnung = anpassungsWarnung(plan); !warnung.isEmpty())
        text += warnung + u'\n';
    return text;
}

QString feldplanCsv(const Feldplan &plan)
{
    if (!plan.meldung.isEmpty())
        return csvZeile({feldplanUeberschrift}) + csvZeile({plan.meldung});
    QVector<Feldplantextzeile> zeilen = feldplanZeilen(plan);
    if (const QString warnung = anpassungsWarnung(plan); !warnung.isEmpty())
        zeilen << Feldplantextzeile{QStringLiteral("Hinweis"), warnung, QString()};
    return csvBlock(feldplanUeberschrift, zeilen);
}

} // namespace

QString tabelleAlsText(const Tabelle &t, const std::optional<Zieltabelle> &ziel, const std::optional<Feldplan> &feldplan,
                       const std::optional<Duengeblock> &duengung)
{
    QString text = textBlock(seite1, mitKopf(t.kopf, t.mengen)) + u'\n' + textBlock(seite2, mitKopf(t.kopf, t.stickstoff));
    if (ziel)
        text += u'\n' + textBlock(ziel->ueberschrift, zielZeilen(*ziel));
    if (feldplan)
        text += u'\n' + feldplanText(*feldplan);
    if (duengung)
        text += u'\n' + duengeblockAlsText(*duengung);
    return text;
}

QString tabelleAlsCsv(const Tabelle &t, const std::optional<Zieltabelle> &ziel, const std::optional<Feldplan> &feldplan,
                      const std::optional<Duengeblock> &duengung)
{
    QString text = csvBlock(seite1, mitKopf(t.kopf, t.mengen)) + u'\n' + csvBlock(seite2, mitKopf(t.kopf, t.stickstoff));
    if (ziel)
        text += u'\n' + csvBlock(ziel->ueberschrift, zielZeilen(*ziel));
    if (feldplan)
        text += u'\n' + feldplanCsv(*feldplan);
    if (duengung)
        text += u'\n' + duengeblockAlsCsv(*duengung);
    return text;
}

namespace {
const QString duengeUeberschrift = QStringLiteral("Düngeverordnung");
}

QString duengeblockAlsText(const Duengeblock &block)
{
    qsizetype label = 0, wert = 0;
    for (const Duengezeile &z : block.zeilen) {
        label = std::max(label, z[0].size());
        wert = std::max(wert, z[1].size());
    }
    QString text = duengeUeberschrift + u'\n';
    for (const Duengezeile &z : block.zeilen)
        text += (z[0].leftJustified(label) + u' ' + z[1].rightJustified(wert) + u' ' + z[2]).trimmed() + u'\n';
    for (const QString &zeile : block.ergebniszeilen())
        text += zeile + u'\n';
    return text + QString::fromUtf16(ohneGewaehr) + u'\n';
}

QString duengeblockAlsCsv(const Duengeblock &block)
{
    QString text = csvZeile({duengeUeberschrift});
    for (const Duengezeile &z : block.zeilen)
        text += csvZeile({z[0], z[1], z[2]});
    for (const QString &zeile : block.ergebniszeilen())
        text += csvZeile({zeile});
    return text + csvZeile({QString::fromUtf16(ohneGewaehr)});
}

#include "ausgaben/Ausgaben.h"

#include "betrag/Formate.h"
#include "diagramm/DiagrammSvg.h"
#include "ausgaben/Tabellentext.h"

#include <QLocale>

QString berechnungAlsText(const Berechnung &b)
{
    // Before the first computation: the captions over empty tables.
    if (!b.ergebnis())
        return tabelleAlsText(Tabelle{});
    const Ergebnis &g = *b.ergebnis();
    return tabelleAlsText(g.tabelle, g.ziel, g.gesetzterFeldplan(), g.duengeblock());
}

QString berechnungAlsCsv(const Berechnung &b)
{
    if (!b.ergebnis())
        return tabelleAlsCsv(Tabelle{});
    const Ergebnis &g = *b.ergebnis();
    return tabelleAlsCsv(g.tabelle, g.ziel, g.gesetzterFeldplan(), g.duengeblock());
}

Listeninhalt listeninhaltFuer(Berechnung &b, const QDateTime &zeitpunkt, const std::optional<Diagramm> &diagramm)
{
    if (!b.ergebnis())
        return {};
    const Ergebnis &g = *b.ergebnis();
    Listeninhalt liste = listeninhaltAus(g.eingaben, g.tabelle, g.ziel, zeitpunkt);
    // The plan carries its credited N already, and the check's lines and
    // marks are the ones the pages show: the listing checks nothing again.
    liste.feldplan = g.gesetzterFeldplan();
    liste.diagramm = diagramm;
    if (g.duengung) {
        const Duengeeinstellungen &d = g.eingaben.Duengung;
        liste.duengelage = g.duengung->lage;
        liste.ueberGrenze = g.ueberGrenze;
        liste.duengeZeilen = g.duengung->plan.ergebniszeilen();
        // On paper the day and the rules checked against must be there: the
        // listing outlives the day it was printed for.
        const QDate tag = d.datum.isValid() ? d.datum : QDate::currentDate();
        liste.duengeUeberschrift
            = QStringLiteral("Düngeverordnung (%1, %2, %3):")
                  .arg(b.regeln().region(d.region).name,
                       nutzungText(d.nutzung) + (d.rotesGebiet ? QStringLiteral(", rotes Gebiet") : QString()),
                       QLocale::c().toString(tag, formate().shortDateFormat));
    }
    return liste;
}

QString grenzLegende(const Duengelage &lage)
{
    const QString zeichen = QStringLiteral("Rot auf schraffiertem Grund: ");
    if (lage.sperrfrist)
        return zeichen + lage.sperrfristText;
    QStringList grenzen;
    if (lage.obergrenzeN)
        grenzen << QStringLiteral("%1 kg N/ha (%2)").arg(BetragAlsText(15, 2, *lage.obergrenzeN).trimmed(), lage.anlass);
    if (lage.obergrenzeNH4)
        grenzen << QStringLiteral("%1 kg NH4-N/ha (%2)")
                       .arg(BetragAlsText(15, 2, *lage.obergrenzeNH4).trimmed(), lage.anlassNH4);
    // What went on earlier in the period counts with each cell's rate.
    if (!grenzen.isEmpty() && (lage.bereitsN > 0 || lage.bereitsNH4 > 0))
        grenzen.last() += QStringLiteral(", mit dem bereits Ausgebrachten");
    QString text;
    if (!grenzen.isEmpty())
        text = QStringLiteral("über der Obergrenze für den Zeitraum von ") + grenzen.join(QStringLiteral(" oder "));
    if (lage.teilgabeN)
        text += (text.isEmpty() ? QString() : QStringLiteral(" oder "))
            + QStringLiteral("über der Teilgabe von %1 kg N/ha (§ 5 Abs. 3)").arg(BetragAlsText(15, 2, *lage.teilgabeN).trimmed());
    if (text.isEmpty())
        return {};
    return zeichen + text;
}

QByteArray diagrammSvgFuer(Berechnung &b, bool ganzerBereich)
{
    return diagrammAlsSvg(b.diagramm(Zieleinheit::KubikmeterJeHektar, ganzerBereich));
}

Listeninhalt listeninhaltAus(const Eingabesatz &eingaben, const Tabelle &tabelle, const std::optional<Zieltabelle> &ziel,
                             const QDateTime &zeitpunkt)
{
    const auto texte = [](const Tabellenzeile &zeile) { return QStringList(zeile.begin(), zeile.end()); };
    Listeninhalt inhalt;
    inhalt.name = eingaben.Name;
    inhalt.fassinhalt = eingaben.Fassinhalt;
    inhalt.entleerungsdauer = eingaben.Entleerungsdauer;
    inhalt.nGehalt = eingaben.NGehalt;
    inhalt.kopfzeile = texte(tabelle.kopf);
    // The rows as the grids show them, so an empty range still prints the
    // empty row 1 the window would print.
    for (const Tabellenzeile &zeile : sichtbareZeilen(tabelle.mengen))
        inhalt.zeilenGuelle << texte(zeile);
    for (const Tabellenzeile &zeile : sichtbareZeilen(tabelle.stickstoff))
        inhalt.zeilenStickstoff << texte(zeile);
    inhalt.mengenWerte = tabelle.mengenWerte;
    inhalt.stickstoffWerte = tabelle.stickstoffWerte;
    inhalt.zeitpunkt = zeitpunkt;
    inhalt.ziel = ziel;
    return inhalt;
}

Listeninhalt listeninhaltAus(const Eingabesatz &eingaben, const Tabelle &tabelle, const QDateTime &zeitpunkt)
{
    return listeninhaltAus(eingaben, tabelle, zielmengeBerechnen(eingaben, tabelle), zeitpunkt);
}

bool listenzelleUeberGrenze(const Listeninhalt &inhalt, int spalte, int zeile)
{
    return inhalt.ueberGrenze.contains(QPoint(spalte, zeile));
}

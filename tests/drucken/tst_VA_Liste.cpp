#include "basis/DU_basis.h"
#include "Aufzeichnung.h"
#include "DU_druck.h"
#include "VA_Liste.h"
#include "ausgaben/Ausgaben.h"
#include "berechnung/Berechnung.h"

#include <QSet>
#include <QtTest>

#include "Druckseite.h"

using namespace druckseite;

using Art = Aufzeichnung::Art;
using Linie = Aufzeichnung::Linie;

// Page 4800 x 6800: RandLinks 400, RandOben 136, Zeileneinheit 8; the
// table is on the narrow grid (Zeichenbreite 33), the inputs on the
// normal grid (53).
namespace {
// The line on which a rule at device height y lies.
int regelZeile(int y)
{
    return (y - 136) / 8 - 5;
}

QString rechts(const QString &text, int breite)
{
    return text.rightJustified(breite, u' ');
}

// Rows of the worked example with the default inputs; the other rows only
// need to be there, so they carry their speed and plain rates.
QStringList guelleZeile(int i)
{
    switch (i) {
    case 1: return {"   4,00", "    233", " 64,29", " 51,43", " 42,86", " 32,14", " 25,71", " 21,43", " 17,14", " 14,29", " 10,71"};
    case 2: return {"   4,50", "    263", " 57,14", " 45,71", " 38,10", " 28,57", " 22,86", " 19,05", " 15,24", " 12,70", "  9,52"};
    case 12: return {"   9,50", "    554", " 27,07", " 21,65", " 18,05", " 13,53", " 10,83", "  9,02", "  7,22", "  6,02", "  4,51"};
    case 17: return {"  12,00", "    700", " 21,43", " 17,14", " 14,29", " 10,71", "  8,57", "  7,14", "  5,71", "  4,76", "  3,57"};
    }
    QStringList zeile{rechts(QStringLiteral("%1,00").arg(i), 7), QStringLiteral("    %1").arg(100 + i)};
    for (int k = 1; k <= 9; ++k)
        zeile << rechts(QStringLiteral("%1,%2").arg(i).arg(k, 2, 10, QLatin1Char('0')), 6);
    return zeile;
}

QStringList stickstoffZeile(int i)
{
    QStringList zeile = guelleZeile(i).mid(0, 2);
    switch (i) {
    case 1: return zeile << "225,00" << "180,00" << "150,00" << "112,50" << " 90,00" << " 75,00" << " 60,00" << " 50,00" << " 37,50";
    case 2: return zeile << "200,00" << "160,00" << "133,33" << "100,00" << " 80,00" << " 66,67" << " 53,33" << " 44,44" << " 33,33";
    }
    for (int k = 1; k <= 9; ++k)
        zeile << rechts(QStringLiteral("%1,5%2").arg(i).arg(k), 6);
    return zeile;
}

Listeninhalt inhaltMitZeilen(int n)
{
    Listeninhalt inhalt;
    inhalt.name = QStringLiteral("Rindergülle");
    inhalt.fassinhalt = 60'000'000;
    inhalt.entleerungsdauer = 2'100'000;
    inhalt.nGehalt = 35'000;
    inhalt.kopfzeile = QStringList{"km/h", "Strecke", "  4", "  5", "  6", "  8", " 10", " 12", " 15", " 18", " 24"};
    for (int i = 1; i <= n; ++i) {
        inhalt.zeilenGuelle << guelleZeile(i);
        inhalt.zeilenStickstoff << stickstoffZeile(i);
    }
    inhalt.zeitpunkt = QDateTime(QDate(2026, 3, 7), QTime(8, 5, 9));
    return inhalt;
}

QList<Linie> waagerecht(const QList<Linie> &linien, int seite)
{
    QList<Linie> ergebnis;
    for (const Linie &l : linien)
        if (l.seite == seite && l.y1 == l.y2)
            ergebnis << l;
    return ergebnis;
}
// The default inputs with n speed rows and a wanted rate of 20 m³/ha.
Listeninhalt mitZielmenge(int zeilen, Betrag ziel = 200'000)
{
    Eingabesatz e = standardEingaben();
    e.MaxGeschwindigkeit = e.MinGeschwindigkeit + Betrag(zeilen - 1) * e.Geschwindigkeitsstufe;
    e.Zielmenge = ziel;
    const std::optional<Tabelle> t = TabelleBerechnen(e);
    return listeninhaltAus(e, *t, QDateTime(QDate(2026, 3, 7), QTime(8, 5, 9)));
}

} // namespace

class tst_VA_Liste : public QObject
{
    Q_OBJECT

    Formateinstellungen m_gemerkt;
    std::unique_ptr<Aufzeichnung> m_ziel;
    std::unique_ptr<Berechnung> m_berechnung;

    // The record computed and checked against the installed rules, as the
    // window and varno-tabelle compute it; its table.
    std::optional<Tabelle> mitPruefung(const Eingabesatz &e)
    {
        m_berechnung = std::make_unique<Berechnung>();
        m_berechnung->setRegeln(Duengeregeldatei::eingebaut());
        m_berechnung->setEingaben(e);
        if (m_berechnung->rechnen())
            return std::nullopt;
        return m_berechnung->ergebnis()->tabelle;
    }

private slots:
    void initTestCase()
    {
        m_gemerkt = formate();
        setzeDeutscheFormate();
    }
    void cleanupTestCase() { formate() = m_gemerkt; }
    void init()
    {
        DU_druckInitialisieren();
        m_ziel = std::make_unique<Aufzeichnung>(4800, 6800, 30);
        setDruckziel(m_ziel.get());
        Abbruch = false;
    }
    void cleanup() { setDruckziel(nullptr); }

    void standardeingabenAufEinerSeite()
    {
        listeDrucken(inhaltMitZeilen(17));
        QVERIFY(!Abbruch);
        QCOMPARE(m_ziel->seiten(), 1);
        QVERIFY(m_ziel->auftragBeendet());

        QCOMPARE(Seitenkopfzellen[0][0], QStringLiteral("Programm Varno"));
        QCOMPARE(Seitenkopfzellen[1][0], QStringLiteral("Güllefasseinstellungstabelle"));
        QCOMPARE(Seitenkopfzellen[2][0], QStringLiteral("Auswertung vom:07.03.2026, Zeit: 08:05:09"));
        QCOMPARE(Seitenkopfzellen[1][1], QStringLiteral("von 4,00 bis 12,00 km/h"));
        QCOMPARE(m_ziel->zeile(1, textY(10)), QStringLiteral("Programm VarnoGeschwindigkeiten:Ausbringmengen je Hektar"));
        QCOMPARE(m_ziel->zeile(1, textY(40)), QStringLiteral("Blatt: 1"));

        const auto &texte = m_ziel->texte();
        const auto titel = std::find_if(texte.begin(), texte.end(), [](const auto &t) { return t.y == textY(60); });
        QVERIFY(titel != texte.end());
        QCOMPARE(*titel, (Aufzeichnung::Text{1, 400, textY(60), "Berechnung der Güllefasseinstellung für: Rindergülle", 10, false}));
        QCOMPARE(m_ziel->zeile(1, textY(75)), QStringLiteral("Fassinhalt:    6000 Liter"));
        QCOMPARE(m_ziel->zeile(1, textY(90)), QStringLiteral("Fassentleerungsdauer:   210 Sekunden"));
        QCOMPARE(m_ziel->zeile(1, textY(105)), QStringLiteral("Stickstoffgehalt der Gülle:  3,50 kg N/m³"));
        QCOMPARE(m_ziel->zeile(1, textY(120)), QString());
        QCOMPARE(m_ziel->zeile(1, textY(135)), QString(21, u' ') + "Arbeitsbreiten des Güllefasses");
        QCOMPARE(texte.last().schriftgroesse, 7);

        QCOMPARE(m_ziel->zeile(1, textY(155)), QStringLiteral("km/hStrecke  4  5  6  8 10 12 15 18 24"));
        QCOMPARE(m_ziel->zeile(1, textY(175)),
                 QStringLiteral("      4,00       233     64,29     51,43     42,86     32,14     25,71     21,43     17,14     14,29     10,71m³/ha"));
        QCOMPARE(m_ziel->zeile(1, textY(185)),
                 QString(20, u' ') + "    225,00    180,00    150,00    112,50     90,00     75,00     60,00     50,00     37,50kg N/ha");
        QCOMPARE(m_ziel->zeile(1, textY(175 + 30 * 11)).left(10), QStringLiteral("      9,50"));
        QCOMPARE(m_ziel->zeile(1, textY(175 + 30 * 16)).left(20), QStringLiteral("     12,00       700"));
        const auto einheit = std::find_if(texte.begin(), texte.end(), [](const auto &t) { return t.text == "m³/ha"; });
        QCOMPARE(einheit->x, schmalX(111));

        // Horizontal rules: the header box (top, bottom), then the table's top
        // rule, 17 separators and its bottom rule.
        QList<Linie> erwartet{{1, schmalRegelX(0), regelY(0), schmalRegelX(120), regelY(0)},
                              {1, schmalRegelX(0), regelY(50), schmalRegelX(120), regelY(50)},
                              {1, schmalRegelX(0), regelY(145), schmalRegelX(120), regelY(145)}};
        for (int i = 1; i <= 17; ++i)
            erwartet << Linie{1, schmalRegelX(0), regelY(165 + 30 * (i - 1)), schmalRegelX(120), regelY(165 + 30 * (i - 1))};
        erwartet << Linie{1, schmalRegelX(0), regelY(675), schmalRegelX(120), regelY(675)};
        QCOMPARE(waagerecht(m_ziel->linien(), 1), erwartet);

        QList<Linie> senkrecht;
        for (const Linie &l : m_ziel->linien())
            if (l.x1 == l.x2 && l.y1 == regelY(145))
                senkrecht << l;
        QCOMPARE(senkrecht.size(), 13);
        for (int i = 0; i <= 12; ++i)
            QCOMPARE(senkrecht[i], (Linie{1, schmalRegelX(10 * i), regelY(145), schmalRegelX(10 * i), regelY(675)}));

        // The listing leaves its column model in place.
        QCOMPARE(Spalten.count(), 12u);
        QVERIFY(Spalten.test(11) && !Spalten.test(12));
    }

    void langeTabelleAufMehrerenSeiten_data()
    {
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<QList<int>>("untereRegeln"); // bottom rule line per page
        QTest::newRow("17 rows") << 17 << QList<int>{675};
        QTest::newRow("19 rows still fit") << 19 << QList<int>{735};
        QTest::newRow("20 rows") << 20 << QList<int>{735, 120};
        QTest::newRow("51 rows") << 51 << QList<int>{735, 720, 420};
    }
    void langeTabelleAufMehrerenSeiten()
    {
        QFETCH(int, zeilen);
        QFETCH(QList<int>, untereRegeln);
        listeDrucken(inhaltMitZeilen(zeilen));
        const int seiten = int(untereRegeln.size());
        QCOMPARE(m_ziel->seiten(), seiten);
        QCOMPARE(Blattnummer, seiten - 1);

        for (int s = 1; s <= seiten; ++s) {
            QCOMPARE(m_ziel->zeile(s, textY(40)), QStringLiteral("Blatt: %1").arg(s));
            const QList<Linie> regeln = waagerecht(m_ziel->linien(), s);
            QCOMPARE(regelZeile(regeln.last().y1), untereRegeln[s - 1]);
            int tabellenkoepfe = 0;
            for (const auto &t : m_ziel->texte()) {
                QVERIFY2(t.seite != s || (t.y - 136) / 8 < 750, qPrintable(t.text));
                tabellenkoepfe += t.seite == s && t.text == "Strecke";
            }
            QCOMPARE(tabellenkoepfe, 1);
            for (const Linie &l : m_ziel->linien())
                QVERIFY(l.seite != s || (regelZeile(l.y1) < 750 && regelZeile(l.y2) < 750));
            if (s > 1) {
                // the table goes on below the header box and an empty line
                QCOMPARE(regelZeile(regeln[2].y1), 70);
                QCOMPARE(m_ziel->zeile(s, textY(80)), QStringLiteral("km/hStrecke  4  5  6  8 10 12 15 18 24"));
            }
        }

        // Every speed row once, in order, each with both of its lines.
        QStringList geschwindigkeiten;
        int guelle = 0;
        int stickstoff = 0;
        for (int s = 1; s <= seiten; ++s)
            for (int zeile = 0; zeile < 750; ++zeile) {
                const QString text = m_ziel->zeile(s, textY(zeile));
                if (text.endsWith("m³/ha")) {
                    geschwindigkeiten << text.left(10).trimmed();
                    ++guelle;
                }
                stickstoff += text.endsWith("kg N/ha");
            }
        QCOMPARE(guelle, zeilen);
        QCOMPARE(stickstoff, zeilen);
        for (int i = 1; i <= zeilen; ++i)
            QCOMPARE(geschwindigkeiten[i - 1], guelleZeile(i).first().trimmed());
    }

    void abgebrochenerDialogDrucktNichts()
    {
        m_ziel->setDialogAntwort(false);
        listeDrucken(inhaltMitZeilen(17));
        QVERIFY(Abbruch);
        QVERIFY(!m_ziel->auftragBegonnen());
        QVERIFY(!m_ziel->auftragBeendet());
        QVERIFY(m_ziel->texte().isEmpty());
        QVERIFY(m_ziel->linien().isEmpty());
        // the header cells and the widths are set before the dialog
        QCOMPARE(Seitenkopfzellen[0][0], QStringLiteral("Programm Varno"));
        for (int c = 0; c <= 13; ++c)
            QCOMPARE(Spaltenbreiten[c], 10);
        QCOMPARE(Spaltenbreiten[14], 13);
        QCOMPARE(Spalten.count(), 49u);

        m_ziel->setDialogAntwort(true);
        listeDrucken(inhaltMitZeilen(1));
        QVERIFY(!Abbruch);
        QCOMPARE(m_ziel->seiten(), 1);
    }

    void ueberlangeZelleSchiebtDenRestDerZeile()
    {
        Listeninhalt inhalt = inhaltMitZeilen(1);
        inhalt.zeilenGuelle[0][1] = QStringLiteral("12.345.678");
        inhalt.zeilenGuelle[0][1] += u'9';
        listeDrucken(inhalt);
        const QString zeile = m_ziel->zeile(1, textY(175));
        QVERIFY(zeile.startsWith(QStringLiteral("      4,00") + "12.345.6789" + "     64,29"));
        const auto &texte = m_ziel->texte();
        const auto einheit = std::find_if(texte.begin(), texte.end(), [](const auto &t) { return t.text == "m³/ha"; });
        QCOMPARE(einheit->x, schmalX(112));
        QList<int> senkrecht;
        for (const Linie &l : m_ziel->linien())
            if (l.x1 == l.x2 && l.y1 == regelY(145))
                senkrecht << l.x1;
        QCOMPARE(senkrecht.size(), 13);
        QCOMPARE(senkrecht[2], schmalRegelX(20));
    }

    void langerNameGanzGedruckt()
    {
        Listeninhalt inhalt = inhaltMitZeilen(1);
        inhalt.name = QString(300, u'x');
        listeDrucken(inhalt);
        const QString titel = m_ziel->zeile(1, textY(60));
        QCOMPARE(titel.size(), 255);
        QVERIFY(titel.startsWith("Berechnung der Güllefasseinstellung für: xxx"));
    }

    void ohneZielmengeNichtsFett()
    {
        const Listeninhalt inhalt = mitZielmenge(17, 0);
        QVERIFY(!inhalt.ziel);
        listeDrucken(inhalt);
        for (const Aufzeichnung::Aufruf &a : m_ziel->aufrufe())
            QVERIFY(a.art != Art::Fett);
        QCOMPARE(m_ziel->seiten(), 1);
        for (const Aufzeichnung::Text &t : m_ziel->texte())
            QVERIFY(!t.text.contains("Geschwindigkeit für"));
    }

    void zielmengeGedruckt_data()
    {
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<int>("seite");     // where the second table goes
        QTest::addColumn<int>("titelzeile");
        // 5 rows: the table ends on line 315, the second one fits below.
        QTest::newRow("5 rows: same page") << 5 << 1 << 335;
        // 17 rows end on line 675; the second table would end on 825.
        QTest::newRow("17 rows: next page, below the header box") << 17 << 2 << 70;
    }
    void zielmengeGedruckt()
    {
        QFETCH(int, zeilen);
        QFETCH(int, seite);
        QFETCH(int, titelzeile);
        const Listeninhalt inhalt = mitZielmenge(zeilen);
        QVERIFY(inhalt.ziel);
        listeDrucken(inhalt);
        QVERIFY(!Abbruch);
        QCOMPARE(m_ziel->seiten(), seite);
        QCOMPARE(m_ziel->zeile(seite, textY(40)), QStringLiteral("Blatt: %1").arg(seite));

        // The marked cells print bold, and nothing else: 4,50 km/h in the
        // 12 m column among them, on both lines of the speed row; the 4 m
        // column, whose 12,86 km/h lie beyond the table, has no mark.
        QSet<QPair<int, int>> fett, soll; // (line, table column)
        for (const Aufzeichnung::Text &t : m_ziel->texte())
            if (t.fett) {
                QCOMPARE(t.seite, 1);
                fett.insert({(t.y - 136) / 8, (t.x - 400) / 33 / 10});
            }
        for (int k = 0; k < 9; ++k) {
            const int r = inhalt.ziel->markiert[size_t(k)];
            if (r < 0)
                continue;
            soll.insert({175 + 30 * r, k + 2});
            soll.insert({185 + 30 * r, k + 2});
        }
        QVERIFY(soll.contains({175 + 30, 7}));
        QCOMPARE(inhalt.ziel->markiert[0], -1);
        QCOMPARE(fett, soll);
        QCOMPARE(m_ziel->zeile(1, textY(175 + 30)).mid(70, 10), QStringLiteral("     19,05"));

        // The second table: title, heading, one row per width, ruled.
        const int t = titelzeile;
        QCOMPARE(m_ziel->zeile(seite, textY(t)), QStringLiteral("Geschwindigkeit für 20,00 m³/ha"));
        // Each heading whole, a cell in from its column's rule; numbers
        // right-aligned, the note read from the left.
        QStringList koepfe;
        QList<int> kopfX;
        for (const Aufzeichnung::Text &x : m_ziel->texte())
            if (x.seite == seite && x.y == textY(t + 20)) {
                koepfe << x.text;
                kopfX << x.x;
            }
        QCOMPARE(koepfe, (QStringList{"Arbeitsbreite (m)", "Geschwindigkeit (km/h)", "Strecke je Fass (m)", "kg N/ha",
                                      "Hinweis"}));
        QCOMPARE(kopfX, (QList<int>{schmalX(1), schmalX(20), schmalX(44), schmalX(65), schmalX(75)}));
        QCOMPARE(m_ziel->zeile(seite, textY(t + 40)),
                 QString(18, u' ') + "4" + QString(17, u' ') + "  12,86" + QString(14, u' ') + "    750" + "     70,00"
                     + "zu schnell");
        QCOMPARE(m_ziel->zeile(seite, textY(t + 40 + 5 * 10)),
                 QString(17, u' ') + "12" + QString(17, u' ') + "   4,29" + QString(14, u' ') + "    250" + "     70,00");
        QCOMPARE(m_ziel->zeile(seite, textY(t + 40 + 8 * 10)),
                 QString(17, u' ') + "24" + QString(17, u' ') + "   2,14" + QString(14, u' ') + "    125" + "     70,00"
                     + "zu langsam");
        QList<Linie> regeln;
        for (const Linie &l : waagerecht(m_ziel->linien(), seite))
            if (regelZeile(l.y1) > t)
                regeln << l;
        QCOMPARE(regeln, (QList<Linie>{{seite, schmalRegelX(0), regelY(t + 10), schmalRegelX(86), regelY(t + 10)},
                                       {seite, schmalRegelX(0), regelY(t + 30), schmalRegelX(86), regelY(t + 30)},
                                       {seite, schmalRegelX(0), regelY(t + 130), schmalRegelX(86), regelY(t + 130)}}));
        QList<int> senkrecht;
        for (const Linie &l : m_ziel->linien())
            if (l.seite == seite && l.x1 == l.x2 && l.y1 == regelY(t + 10)) {
                QCOMPARE(l.y2, regelY(t + 130));
                senkrecht << (l.x1 - 416) / 33;
            }
        QCOMPARE(senkrecht, (QList<int>{0, 19, 43, 64, 74, 86}));
        for (const Aufzeichnung::Text &x : m_ziel->texte())
            QVERIFY(x.seite != seite || (x.y - 136) / 8 < 750);
    }

    // The field plan: a ruled block after the tables, whole on one page.
    void feldplanGedruckt_data()
    {
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<bool>("mitZiel");
        QTest::addColumn<int>("seite");      // where the block goes
        QTest::addColumn<int>("titelzeile"); // of "Feldplan"
        // 5 rows end on line 315; an empty line, then the title.
        QTest::newRow("5 rows: same page") << 5 << false << 1 << 335;
        // 17 rows end on line 675; the block would end on 835.
        QTest::newRow("17 rows: next page, below the header box") << 17 << false << 2 << 70;
        // The wanted rate's table on page 2 ends on line 200.
        QTest::newRow("after the wanted rate's table") << 17 << true << 2 << 220;
    }
    void feldplanGedruckt()
    {
        QFETCH(int, zeilen);
        QFETCH(bool, mitZiel);
        QFETCH(int, seite);
        QFETCH(int, titelzeile);
        Listeninhalt inhalt = mitZielmenge(zeilen, mitZiel ? 200'000 : 0);
        Eingabesatz e = standardEingaben();
        e.Zielmenge = 200'000;
        Feldplaneingaben f;
        f.flaeche = 125'000;
        f.breite = 120'000;
        f.nebenzeit = 100'000;
        inhalt.feldplan = feldplanBerechnen(e, f, *TabelleBerechnen(e));
        QCOMPARE(inhalt.feldplan->zeilen.size(), 11);
        listeDrucken(inhalt);
        QVERIFY(!Abbruch);
        QCOMPARE(m_ziel->seiten(), seite);

        const int t = titelzeile;
        QCOMPARE(m_ziel->zeile(seite, textY(t)), QStringLiteral("Feldplan"));
        QCOMPARE(m_ziel->zeile(seite, textY(t + 20)), QStringLiteral("WertEinheit"));
        // Labels from the left, values right-aligned in their 14
        // characters, units from the left.
        QCOMPARE(m_ziel->zeile(seite, textY(t + 40)), QStringLiteral("Fläche         12,50ha"));
        QCOMPARE(m_ziel->zeile(seite, textY(t + 40 + 6 * 10)), QStringLiteral("Fässer (angefangen)            42"));
        QCOMPARE(m_ziel->zeile(seite, textY(t + 40 + 8 * 10)), QStringLiteral("Gesamtzeit           566min"));
        QCOMPARE(m_ziel->zeile(seite, textY(t + 40 + 11 * 10)), QString());
        // Ruled like the other tables: top, below the heading, bottom.
        QList<int> regeln;
        for (const Linie &l : waagerecht(m_ziel->linien(), seite))
            if (regelZeile(l.y1) > t)
                regeln << regelZeile(l.y1);
        QCOMPARE(regeln, (QList<int>{t + 10, t + 30, t + 150}));
        for (const Aufzeichnung::Text &x : m_ziel->texte())
            QVERIFY(x.seite != seite || (x.y - 136) / 8 < 750);
    }

    void diagrammAufEigenerSeite_data()
    {
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<Betrag>("ziel");
        QTest::addColumn<int>("seiten"); // without the chart
        QTest::newRow("default inputs") << 17 << Betrag(0) << 1;
        QTest::newRow("wanted rate, its table on page 2") << 17 << Betrag(200'000) << 2;
        QTest::newRow("51 rows over three pages") << 51 << Betrag(0) << 3;
    }
    // The chart adds one page and changes nothing before it; on its page,
    // below the header box, nine curves told apart by nine line styles,
    // each named at its end, all inside the printable area.
    void diagrammAufEigenerSeite()
    {
        QFETCH(int, zeilen);
        QFETCH(Betrag, ziel);
        QFETCH(int, seiten);
        Listeninhalt inhalt = mitZielmenge(zeilen, ziel);
        listeDrucken(inhalt);
        QCOMPARE(m_ziel->seiten(), seiten);
        const QList<Aufzeichnung::Text> texte = m_ziel->texte();
        const QList<Linie> linien = m_ziel->linien();

        Eingabesatz e = standardEingaben();
        e.MaxGeschwindigkeit = e.MinGeschwindigkeit + Betrag(zeilen - 1) * e.Geschwindigkeitsstufe;
        e.Zielmenge = ziel;
        const Tabelle t = *TabelleBerechnen(e);
        inhalt.diagramm = diagrammBeschreiben(e, t, inhalt.ziel, Zieleinheit::KubikmeterJeHektar);
        DU_druckInitialisieren();
        m_ziel = std::make_unique<Aufzeichnung>(4800, 6800, 30);
        setDruckziel(m_ziel.get());
        listeDrucken(inhalt);
        QVERIFY(!Abbruch);
        QVERIFY(m_ziel->auftragBeendet());
        QCOMPARE(m_ziel->seiten(), seiten + 1);
        const int seite = seiten + 1;

        QList<Aufzeichnung::Text> davor, danach;
        for (const Aufzeichnung::Text &x : m_ziel->texte())
            (x.seite < seite ? davor : danach) << x;
        QCOMPARE(davor, texte);
        QList<Linie> linienDavor;
        for (const Linie &l : m_ziel->linien())
            if (l.seite < seite)
                linienDavor << l;
        QCOMPARE(linienDavor, linien);

        QCOMPARE(m_ziel->zeile(seite, textY(40)), QStringLiteral("Blatt: %1").arg(seite));
        QSet<QString> namen;
        for (const Aufzeichnung::Text &x : std::as_const(danach)) {
            if (x.y <= regelY(50))
                continue; // the header box
            namen << x.text;
            QVERIFY2((x.y - 136) / 8 < 750 && x.x >= 400 && x.x < 4800, qPrintable(x.text));
        }
        for (const QString &n : QStringList{"4 m", "12 m", "24 m", "Geschwindigkeit (km/h)", "Ausbringmenge (m³/ha)"})
            QVERIFY2(namen.contains(n), qPrintable(n));
        QCOMPARE(namen.contains(QStringLiteral("gewünscht: 20,00 m³/ha")), ziel > 0);
        for (const Linie &l : m_ziel->linien())
            if (l.seite == seite && std::max(l.y1, l.y2) > regelY(50))
                QVERIFY2(std::min(l.y1, l.y2) > regelY(50) && std::max(l.y1, l.y2) < 136 + 8 * 750
                             && std::min(l.x1, l.x2) >= 400 && std::max(l.x1, l.x2) <= 4800 - 96,
                         QTest::toString(l));
        QSet<QList<double>> muster;
        for (const Aufzeichnung::Aufruf &a : m_ziel->aufrufe())
            if (a.art == Art::Strichmuster && a.seite == seite)
                muster << QList<double>(a.muster.begin(), a.muster.end());
        // Nine curves' styles, the wanted rate's dashes, and solid.
        QCOMPARE(muster.size(), ziel > 0 ? 10 : 9);
        QVERIFY(muster.contains(QList<double>{}));
    }

    // The fertiliser check on paper: every rate cell over the cap (every
    // one in a closed period) underlined in both its lines, the result
    // lines, the line that explains the underlining and the note after
    // the tables; nothing of it while the check is off.
    void duengungGedruckt_data()
    {
        QTest::addColumn<bool>("pruefen");
        QTest::addColumn<QDate>("tag");
        QTest::addColumn<bool>("rot");
        QTest::addColumn<double>("ab"); // N rates above this are underlined; -1 every one
        QTest::addColumn<QStringList>("zeilen");

        const QString hinweis = "Angaben ohne Gewähr; maßgeblich sind die Düngeverordnung und die Regeln Ihres "
                                "Bundeslandes.";
        QTest::newRow("off") << false << QDate(2026, 9, 15) << true << 1e9 << QStringList{};
        QTest::newRow("kept; the table's higher rates underlined") << true << QDate(2026, 9, 15) << false << 80.0
            << QStringList{"Düngeverordnung (Bund (DüV), Grünland oder mehrjähriger Feldfutterbau (Aussaat bis 15.5.), "
                           "15.09.2026):",
                           "nicht prüfbar: NH4-N-Gehalt fehlt (§ 3 Abs. 4), Phosphatgehalt fehlt (§ 3 Abs. 4), "
                           "Ausbringtechnik fehlt",
                           "Summe seit 1.9.: 0,00 + 70,00 = 70,00 kg N/ha, Obergrenze für den Zeitraum 80,00 (Grünland "
                           "ab 1.9., § 6 Abs. 11)",
                           "Unterstrichen: Mengen über der Obergrenze für den Zeitraum.", hinweis};
        QTest::newRow("red area") << true << QDate(2026, 9, 15) << true << 60.0
            << QStringList{"Düngeverordnung (Bund (DüV), Grünland oder mehrjähriger Feldfutterbau (Aussaat bis 15.5.), "
                           "rotes Gebiet, 15.09.2026):",
                           "nicht erlaubt",
                           "Summe seit 1.9.: 0,00 + 70,00 = 70,00 kg N/ha überschreitet die Obergrenze für den Zeitraum "
                           "60,00 um 10,00 (Grünland ab",
                           "1.9., rotes Gebiet, § 13a Abs. 2 Nr. 6)",
                           "Unterstrichen: Mengen über der Obergrenze für den Zeitraum.", hinweis};
        QTest::newRow("closed") << true << QDate(2026, 11, 5) << false << -1.0
            << QStringList{"Düngeverordnung (Bund (DüV), Grünland oder mehrjähriger Feldfutterbau (Aussaat bis 15.5.), "
                           "05.11.2026):",
                           "nicht erlaubt", "Sperrfrist für Grünland vom 1.11. bis 31.1.: Ausbringen nicht erlaubt",
                           "Unterstrichen: jede Menge, denn es gilt eine Sperrfrist.", hinweis};
    }
    void duengungGedruckt()
    {
        QFETCH(bool, pruefen);
        QFETCH(QDate, tag);
        QFETCH(bool, rot);
        QFETCH(double, ab);
        QFETCH(QStringList, zeilen);

        Eingabesatz e = standardEingaben();
        e.Zielmenge = 200'000;
        e.Duengung = {pruefen, {}, Nutzung::Gruenland, false, rot, Kultur::Keine, false, Guelleart::Unbekannt, {}, {}, {}, {}, {}, {}, {}, {}};
        e.Duengung.datum = tag;
        const std::optional<Tabelle> t = mitPruefung(e);
        QVERIFY(t);
        listeDrucken(listeninhaltFuer(*m_berechnung, QDateTime(QDate(2026, 3, 7), QTime(8, 5, 9))));

        // Underlines are the only horizontal lines shorter than a cell.
        int unterstrichen = 0;
        for (const Linie &l : m_ziel->linien())
            if (l.y1 == l.y2 && l.x2 - l.x1 < 9 * 30)
                ++unterstrichen;
        int soll = 0;
        for (const Tabellenzeile &z : t->stickstoff)
            for (int c = 2; c < tabellenSpalten; ++c)
                soll += ab < 0 || betragLesen(z[size_t(c)]).value_or(0) > Betrag(ab * 10'000);
        QCOMPARE(unterstrichen, 2 * soll);

        // The block's lines, read back in the order they were printed.
        QStringList gedruckt;
        bool imBlock = false;
        for (const Aufzeichnung::Text &text : m_ziel->texte()) {
            imBlock = imBlock || text.text.startsWith("Düngeverordnung (");
            if (imBlock)
                gedruckt << text.text;
        }
        // The result lines, the rules file's notes, then the two closing lines.
        if (zeilen.isEmpty()) {
            QVERIFY(gedruckt.isEmpty());
            return;
        }
        QCOMPARE(gedruckt.first(zeilen.size() - 2), zeilen.first(zeilen.size() - 2));
        QCOMPARE(gedruckt.last(2), zeilen.last(2));
        QVERIFY(gedruckt.contains("Nicht auf überschwemmten, wassergesättigten, gefrorenen oder schneebedeckten Boden "
                                  "ausbringen. (§ 5 Abs. 1 DüV)"));
    }


    // The check on over a table of three pages: each page with underlined
    // cells explains them below its part of the table and names the check
    // in its header line; a page without keeps its header as it was.
    void unterstreichungAufJederSeite_data()
    {
        QTest::addColumn<QDate>("tag");
        QTest::addColumn<bool>("rot");
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<QList<int>>("mitUnterstrich");
        QTest::addColumn<QString>("bedeutung");
        const QString ueber = QStringLiteral("Unterstrichen: Mengen über der Obergrenze für den Zeitraum.");
        // 80 kg N/ha: up to 11 km/h, page 1.
        QTest::newRow("cap 80, 17 rows") << QDate(2026, 9, 15) << false << 17 << QList<int>{1} << ueber;
        QTest::newRow("cap 80, 51 rows") << QDate(2026, 9, 15) << false << 51 << QList<int>{1} << ueber;
        // 60 kg N/ha: up to 15 km/h, pages 1 and 2.
        QTest::newRow("cap 60, 51 rows") << QDate(2026, 9, 15) << true << 51 << QList<int>{1, 2} << ueber;
        QTest::newRow("closed, 51 rows") << QDate(2026, 11, 5) << false << 51 << QList<int>{1, 2, 3}
                                         << QStringLiteral("Unterstrichen: jede Menge, denn es gilt eine Sperrfrist.");
    }
    void unterstreichungAufJederSeite()
    {
        QFETCH(QDate, tag);
        QFETCH(bool, rot);
        QFETCH(int, zeilen);
        QFETCH(QList<int>, mitUnterstrich);
        QFETCH(QString, bedeutung);

        Eingabesatz e = standardEingaben();
        e.MaxGeschwindigkeit = e.MinGeschwindigkeit + Betrag(zeilen - 1) * e.Geschwindigkeitsstufe;
        e.Zielmenge = 200'000;
        e.Duengung = {true, {}, Nutzung::Gruenland, false, rot, Kultur::Keine, false, Guelleart::Unbekannt, {}, {}, {}, {}, {}, {}, {}, {}};
        e.Duengung.datum = tag;
        const std::optional<Tabelle> t = mitPruefung(e);
        QVERIFY(t);
        listeDrucken(listeninhaltFuer(*m_berechnung, QDateTime(QDate(2026, 3, 7), QTime(8, 5, 9))));
        QVERIFY(!Abbruch);

        QList<int> gefunden;
        for (const Linie &l : m_ziel->linien())
            if (l.y1 == l.y2 && l.x2 - l.x1 < 9 * 30 && !gefunden.contains(l.seite))
                gefunden << l.seite;
        QCOMPARE(gefunden, mitUnterstrich);
        const QString kopf = tag.month() == 11 ? QStringLiteral("Düngeverordnung geprüftUnterstrichen: Sperrfrist")
                                               : QStringLiteral("Düngeverordnung geprüftUnterstrichen: über Grenze");
        for (int seite = 1; seite <= m_ziel->seiten(); ++seite) {
            const bool hier = mitUnterstrich.contains(seite);
            QCOMPARE(m_ziel->zeile(seite, textY(40)), QStringLiteral("Blatt: %1").arg(seite) + (hier ? kopf : QString()));
            bool erklaert = false;
            for (const Aufzeichnung::Text &x : m_ziel->texte()) {
                erklaert = erklaert || (x.seite == seite && x.text == bedeutung);
                QVERIFY(x.seite != seite || (x.y - 136) / 8 < 750);
            }
            QVERIFY2(!hier || erklaert, qPrintable(QString::number(seite)));
        }
        // Said once a page: where the check's block shares the table's last
        // page, the line below the table is the page's only one.
        int mal = 0;
        for (const Aufzeichnung::Text &x : m_ziel->texte())
            mal += x.text == bedeutung;
        QVERIFY(mal >= mitUnterstrich.size());
        QVERIFY(mal <= mitUnterstrich.size() + 1);
    }

    // A label wider in print than the characters it has is not cut: the
    // column is as wide as the widest label prints.
    void feldplanBezeichnungGanz()
    {
        m_ziel = std::make_unique<Aufzeichnung>(4800, 6800, 45);
        setDruckziel(m_ziel.get());
        Listeninhalt inhalt = mitZielmenge(5);
        Eingabesatz e = standardEingaben();
        e.Zielmenge = 200'000;
        Feldplaneingaben f;
        f.flaeche = 125'000;
        f.breite = 120'000;
        inhalt.feldplan = feldplanBerechnen(e, f, *TabelleBerechnen(e));
        inhalt.feldplan->zeilen << Feldplanzeile{QStringLiteral("Anrechenbarer N je ha"), QStringLiteral("49,00"),
                                                 QStringLiteral("kg N/ha")};
        listeDrucken(inhalt);
        QStringList gedruckt;
        int rechts = 0; // where the longest label ends
        for (const Aufzeichnung::Text &x : m_ziel->texte()) {
            gedruckt << x.text;
            if (x.text == QStringLiteral("Anrechenbarer N je ha"))
                rechts = x.x + 45 * int(x.text.size());
        }
        for (const Feldplanzeile &z : inhalt.feldplan->zeilen)
            QVERIFY2(gedruckt.contains(z.bezeichnung), qPrintable(z.bezeichnung));
        // The rule after the label column lies beyond the label's end.
        bool regel = false;
        for (const Linie &l : m_ziel->linien())
            regel = regel || (l.x1 == l.x2 && l.x1 > rechts && l.x1 < rechts + 2 * 33);
        QVERIFY(regel);
    }
};

QTEST_GUILESS_MAIN(tst_VA_Liste)
#include "tst_VA_Liste.moc"

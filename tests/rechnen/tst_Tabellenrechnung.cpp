#include "basis/DU_basis.h"
#include "tabelle/Tabellenrechnung.h"
#include "ausgaben/Tabellentext.h"

#include <QtTest>

Q_DECLARE_METATYPE(Eingabesatz)
Q_DECLARE_METATYPE(Zieleinheit)

static Betrag b(double einheiten)
{
    return Betrag(std::llround(einheiten * 10000.0));
}

static QStringList ohneBlanks(const Tabellenzeile &z)
{
    QStringList l;
    for (const QString &s : z)
        l << s.trimmed();
    return l;
}

class tst_Tabellenrechnung : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setzeDeutscheFormate(); }

    void beispielZeilen_data();
    void beispielZeilen();
    void beispielKopfUndBlanks();
    void zeilenbereich_data();
    void zeilenbereich();
    void breiteNullOderNegativ();
    void ausserhalbDesRechenbereichs_data();
    void ausserhalbDesRechenbereichs();
    void pruefungen_data();
    void pruefungen();
    void zielmenge_data();
    void zielmenge();
    void zielmengeMarkierung_data();
    void zielmengeMarkierung();
    void keineZielmenge_data();
    void keineZielmenge();
    void csvFelder_data();
    void csvFelder();
};

void tst_Tabellenrechnung::beispielZeilen_data()
{
    QTest::addColumn<int>("zeile");
    QTest::addColumn<QStringList>("mengen");
    QTest::addColumn<QStringList>("stickstoff");

    QTest::newRow("4,00 km/h") << 0
        << QStringList{"4,00", "233", "64,29", "51,43", "42,86", "32,14", "25,71", "21,43", "17,14", "14,29", "10,71"}
        << QStringList{"4,00", "233", "225,00", "180,00", "150,00", "112,50", "90,00", "75,00", "60,00", "50,00", "37,50"};
    QTest::newRow("4,50 km/h") << 1
        << QStringList{"4,50", "263", "57,14", "45,71", "38,10", "28,57", "22,86", "19,05", "15,24", "12,70", "9,52"}
        << QStringList{"4,50", "263", "200,00", "160,00", "133,33", "100,00", "80,00", "66,67", "53,33", "44,44", "33,33"};
    QTest::newRow("9,50 km/h") << 11
        << QStringList{"9,50", "554", "27,07", "21,65", "18,05", "13,53", "10,83", "9,02", "7,22", "6,02", "4,51"}
        << QStringList{"9,50", "554", "94,74", "75,79", "63,16", "47,37", "37,89", "31,58", "25,26", "21,05", "15,79"};
    QTest::newRow("12,00 km/h") << 16
        << QStringList{"12,00", "700", "21,43", "17,14", "14,29", "10,71", "8,57", "7,14", "5,71", "4,76", "3,57"}
        << QStringList{"12,00", "700", "75,00", "60,00", "50,00", "37,50", "30,00", "25,00", "20,00", "16,67", "12,50"};
}

void tst_Tabellenrechnung::beispielZeilen()
{
    QFETCH(int, zeile);
    QFETCH(QStringList, mengen);
    QFETCH(QStringList, stickstoff);
    const std::optional<Tabelle> t = TabelleBerechnen(standardEingaben());
    QVERIFY(t);
    QCOMPARE(t->mengen.size(), 17);
    QCOMPARE(t->stickstoff.size(), 17);
    QCOMPARE(ohneBlanks(t->mengen[zeile]), mengen);
    QCOMPARE(ohneBlanks(t->stickstoff[zeile]), stickstoff);
    // Every cell keeps the width the grid gives it.
    for (int c = 0; c < tabellenSpalten; ++c) {
        const int breite = c == 0 || c == 1 ? 7 : 6;
        QCOMPARE(t->mengen[zeile][size_t(c)].size(), breite);
        QCOMPARE(t->stickstoff[zeile][size_t(c)].size(), breite);
    }
}

void tst_Tabellenrechnung::beispielKopfUndBlanks()
{
    const std::optional<Tabelle> t = TabelleBerechnen(standardEingaben());
    QVERIFY(t);
    const Tabellenzeile kopf = {"km/h", "Strecke", "  4", "  5", "  6", "  8", " 10", " 12", " 15", " 18", " 24"};
    QCOMPARE(t->kopf, kopf);
    QCOMPARE(t->mengen[0][0], QString("   4,00"));
    QCOMPARE(t->mengen[0][1], QString("    233"));
    QCOMPARE(t->mengen[0][2], QString(" 64,29"));
    QCOMPARE(t->stickstoff[0][2], QString("225,00")); // 2 250 020,5 is a tie, rounded to even
    QCOMPARE(t->mengen[1][1], QString("    263")); // exactly 262,5 m
    QCOMPARE(t->mengen[11][9], QString("  6,02")); // r = 60 150
}

void tst_Tabellenrechnung::zeilenbereich_data()
{
    QTest::addColumn<double>("von");
    QTest::addColumn<double>("bis");
    QTest::addColumn<double>("stufe");
    QTest::addColumn<QStringList>("geschwindigkeiten");
    QTest::addColumn<QString>("letzteStrecke");

    QTest::newRow("lowest equals highest") << 7.0 << 7.0 << 0.5 << QStringList{"7,00"} << "408";
    QTest::newRow("4 to 5,9 in steps of 0,7") << 4.0 << 5.9 << 0.7 << QStringList{"4,00", "4,70", "5,40"} << "315";
    QTest::newRow("lowest above highest") << 12.0 << 4.0 << 0.5 << QStringList{} << "";
    QStringList hundert;
    for (int v = 1; v <= 51; ++v)
        hundert << QString::number(v) + ",00";
    QTest::newRow("1 to 100 stops at 51 rows") << 1.0 << 100.0 << 1.0 << hundert << "2975";
}

void tst_Tabellenrechnung::zeilenbereich()
{
    QFETCH(double, von);
    QFETCH(double, bis);
    QFETCH(double, stufe);
    QFETCH(QStringList, geschwindigkeiten);
    QFETCH(QString, letzteStrecke);
    Eingabesatz e = standardEingaben();
    e.MinGeschwindigkeit = b(von);
    e.MaxGeschwindigkeit = b(bis);
    e.Geschwindigkeitsstufe = b(stufe);
    const std::optional<Tabelle> t = TabelleBerechnen(e);
    QVERIFY(t);
    QStringList gefunden;
    for (const Tabellenzeile &z : t->mengen)
        gefunden << z[0].trimmed();
    QCOMPARE(gefunden, geschwindigkeiten);
    if (!t->mengen.isEmpty())
        QCOMPARE(t->mengen.last()[1].trimmed(), letzteStrecke);
}

void tst_Tabellenrechnung::breiteNullOderNegativ()
{
    Eingabesatz e = standardEingaben();
    e.Arbeitsbreite[0] = 0;
    e.Arbeitsbreite[1] = b(-4);
    const std::optional<Tabelle> t = TabelleBerechnen(e);
    QVERIFY(t);
    QCOMPARE(t->kopf[2], QString("  0"));
    QCOMPARE(t->kopf[3], QString(" -4"));
    for (int z = 0; z < t->mengen.size(); ++z) {
        for (size_t c : {2u, 3u}) {
            QCOMPARE(t->mengen[z][c], QString("  0,00"));
            QCOMPARE(t->stickstoff[z][c], QString("  0,00"));
        }
    }
}

void tst_Tabellenrechnung::ausserhalbDesRechenbereichs_data()
{
    QTest::addColumn<Eingabesatz>("eingaben");
    QTest::addColumn<bool>("berechenbar");

    const Betrag feldMax = b(9999999999.0);
    Eingabesatz e = standardEingaben();
    e.MinGeschwindigkeit = e.MaxGeschwindigkeit = feldMax;
    e.Entleerungsdauer = feldMax;
    QTest::newRow("distance beyond range") << e << false;

    e = standardEingaben();
    e.MinGeschwindigkeit = e.MaxGeschwindigkeit = feldMax;
    std::fill(e.Arbeitsbreite.begin(), e.Arbeitsbreite.end(), feldMax);
    e.Entleerungsdauer = b(10);
    QTest::newRow("area rate beyond range") << e << false;

    e = standardEingaben();
    e.MinGeschwindigkeit = e.MaxGeschwindigkeit = b(1);
    e.Arbeitsbreite[4] = 1; // 0,0001 m: no area at 1 km/h
    QTest::newRow("area rate rounds to zero") << e << false;

    e = standardEingaben();
    e.Fassinhalt = feldMax;
    e.NGehalt = feldMax;
    e.MinGeschwindigkeit = e.MaxGeschwindigkeit = b(1);
    e.Arbeitsbreite.fill(b(0.01));
    QTest::newRow("kg N rate beyond range") << e << false;

    e = standardEingaben();
    e.Fassinhalt = feldMax;
    e.Entleerungsdauer = b(10);
    e.NGehalt = feldMax;
    e.MinGeschwindigkeit = b(1);
    e.MaxGeschwindigkeit = feldMax;
    e.Geschwindigkeitsstufe = feldMax;
    e.Arbeitsbreite.fill(feldMax);
    QTest::newRow("large but computable") << e << true;

    e = standardEingaben();
    e.MinGeschwindigkeit = b(1);
    e.MaxGeschwindigkeit = std::numeric_limits<Betrag>::max();
    e.Geschwindigkeitsstufe = std::numeric_limits<Betrag>::max();
    e.Entleerungsdauer = b(10);
    e.Arbeitsbreite.fill(0);
    QTest::newRow("speed sum past the range ends the table") << e << true;
}

void tst_Tabellenrechnung::ausserhalbDesRechenbereichs()
{
    QFETCH(Eingabesatz, eingaben);
    QFETCH(bool, berechenbar);
    QCOMPARE(TabelleBerechnen(eingaben).has_value(), berechenbar);
}

void tst_Tabellenrechnung::pruefungen_data()
{
    QTest::addColumn<Eingabesatz>("eingaben");
    QTest::addColumn<int>("feld");

    Eingabesatz e = standardEingaben();
    QTest::newRow("defaults pass") << e << -1;
    e.Fassinhalt = b(99.99);
    QTest::newRow("tank 99,99 l refused") << e << 0;
    e.Fassinhalt = b(100);
    QTest::newRow("tank 100 l accepted") << e << -1;
    e.Entleerungsdauer = b(9.99);
    e.NGehalt = 0;
    QTest::newRow("emptying time 9,99 s refused first") << e << 1;
    e.Entleerungsdauer = b(10);
    QTest::newRow("N content 0 refused") << e << 2;
    e.NGehalt = 1;
    e.MinGeschwindigkeit = b(0.99);
    QTest::newRow("lowest speed 0,99 refused") << e << 3;
    e.MinGeschwindigkeit = b(1);
    e.MaxGeschwindigkeit = b(0.99);
    QTest::newRow("highest speed 0,99 refused") << e << 4;
    e.MaxGeschwindigkeit = b(1);
    e.Geschwindigkeitsstufe = 0;
    QTest::newRow("step 0 refused") << e << 5;
}

void tst_Tabellenrechnung::pruefungen()
{
    QFETCH(Eingabesatz, eingaben);
    QFETCH(int, feld);
    const std::optional<Eingabepruefung> p = ersteVerletztePruefung(eingaben);
    QCOMPARE(p ? p->feld : -1, feld);
}

// Expected values worked out with exact fractions, one formula at a time,
// each result rounded half to even: q = 285 714 for the default tank.
void tst_Tabellenrechnung::zielmenge_data()
{
    QTest::addColumn<Eingabesatz>("eingaben");
    QTest::addColumn<int>("breite");         // index of the width
    QTest::addColumn<QStringList>("zeile");  // the page's row, blanks removed
    QTest::addColumn<QString>("ueberschrift");
    QTest::addColumn<QString>("andereEinheit");

    Eingabesatz e = standardEingaben();
    e.Zielmenge = b(64.29);
    // v = nint(285714 * 360000 / 40000 / 642900 * 10000) = nint(39997,29) = 39997,
    // shown 4,00; s from 4,00 km/h = 233,33; n = nint(642900 * 35000 / 10000) = 2250150.
    QTest::newRow("4 m at 64,29 m³/ha drives 4,00 km/h") << e << 0 << QStringList{"4", "4,00", "233", "225,02", ""}
                                                        << "Geschwindigkeit für 64,29 m³/ha" << "kg N/ha";
    // 12 m at 20 m³/ha: v = nint(42857,14) = 42857, shown 4,29: s = 250,25.
    e.Zielmenge = b(20);
    QTest::newRow("12 m at 20 m³/ha") << e << 5 << QStringList{"12", "4,29", "250", "70,00", ""}
                                      << "Geschwindigkeit für 20,00 m³/ha" << "kg N/ha";
    // 4 m at 10 m³/ha needs 25,71 km/h, beyond the table's 12 km/h.
    e.Zielmenge = b(10);
    QTest::newRow("too fast for the table") << e << 0 << QStringList{"4", "25,71", "1500", "35,00", "zu schnell"}
                                            << "Geschwindigkeit für 10,00 m³/ha" << "kg N/ha";
    // 24 m at 64,29 m³/ha: v = nint(6666,2) = 6666 → 0,67 km/h, below 4.
    e.Zielmenge = b(64.29);
    QTest::newRow("too slow for the table") << e << 8 << QStringList{"24", "0,67", "39", "225,02", "zu langsam"}
                                            << "Geschwindigkeit für 64,29 m³/ha" << "kg N/ha";
    // 24 m at 3,57 m³/ha: v = nint(120048,0) → 12,0048, shown 12,00: the
    // table's last speed, inside.
    e.Zielmenge = b(3.57);
    QTest::newRow("on the table's highest speed as shown") << e << 8 << QStringList{"24", "12,00", "700", "12,50", ""}
                                                          << "Geschwindigkeit für 3,57 m³/ha" << "kg N/ha";
    // 24 m at 5,36 m³/ha: v = nint(79957,3) = 79957, shown 8,00; the
    // distance is that of 8,00 km/h, 466,67 m, as the table's row says,
    // not the 466,42 m of 7,9957 km/h.
    e.Zielmenge = b(5.36);
    QTest::newRow("distance of the speed as shown") << e << 8 << QStringList{"24", "8,00", "467", "18,76", ""}
                                                   << "Geschwindigkeit für 5,36 m³/ha" << "kg N/ha";

    // 60 kg N/ha at 3,5 kg N/m³: R = nint(600000 / 35000 * 10000) = 171429;
    // 15 m: v = nint(39999,86…) = 40000, s = 233,33.
    e.Zielmenge = b(60);
    e.ZielEinheit = Zieleinheit::KgNJeHektar;
    QTest::newRow("kg N/ha target") << e << 6 << QStringList{"15", "4,00", "233", "17,14", ""}
                                    << "Geschwindigkeit für 60,00 kg N/ha" << "m³/ha";
    // At 5 kg N/m³ the same 60 kg N/ha are 12 m³/ha: 12 m drives
    // nint(71428,5) = 71428, 7,14 km/h, and 416,50 m per tank.
    e.NGehalt = b(5);
    QTest::newRow("kg N/ha target at 5 kg N/m³") << e << 5 << QStringList{"12", "7,14", "417", "12,00", ""}
                                                 << "Geschwindigkeit für 60,00 kg N/ha" << "m³/ha";

    // Widths as the fields hold them, up to two decimals without trailing
    // zeros; the grids' heading still rounds them to whole metres.
    Eingabesatz krumm = standardEingaben();
    krumm.Zielmenge = b(20);
    krumm.Arbeitsbreite[0] = b(7.5);
    krumm.Arbeitsbreite[1] = b(12.5);
    krumm.Arbeitsbreite[2] = b(0.25);
    QTest::newRow("width 7,5") << krumm << 0 << QStringList{"7,5", "6,86", "400", "70,00", ""}
                               << "Geschwindigkeit für 20,00 m³/ha" << "kg N/ha";
    QTest::newRow("width 12,5") << krumm << 1 << QStringList{"12,5", "4,11", "240", "70,00", ""}
                                << "Geschwindigkeit für 20,00 m³/ha" << "kg N/ha";
    QTest::newRow("width 0,25") << krumm << 2 << QStringList{"0,25", "205,71", "12000", "70,00", "zu schnell"}
                                << "Geschwindigkeit für 20,00 m³/ha" << "kg N/ha";

    // No speed in the table: every row says which way its speed lies
    // from the lowest one asked for.
    Eingabesatz leer = standardEingaben();
    leer.MinGeschwindigkeit = b(12);
    leer.MaxGeschwindigkeit = b(4);
    leer.Zielmenge = b(20);
    QTest::newRow("empty table, slower than its lowest speed") << leer << 5 << QStringList{"12", "4,29", "250", "70,00", "zu langsam"}
                                                               << "Geschwindigkeit für 20,00 m³/ha" << "kg N/ha";
    QTest::newRow("empty table, faster") << leer << 0 << QStringList{"4", "12,86", "750", "70,00", "zu schnell"}
                                         << "Geschwindigkeit für 20,00 m³/ha" << "kg N/ha";

    Eingabesatz null = standardEingaben();
    null.Zielmenge = b(20);
    null.Arbeitsbreite[2] = 0;
    null.Arbeitsbreite[3] = b(-4);
    QTest::newRow("width 0: empty row") << null << 2 << QStringList{"", "", "", "", ""}
                                        << "Geschwindigkeit für 20,00 m³/ha" << "kg N/ha";
    QTest::newRow("negative width: empty row") << null << 3 << QStringList{"", "", "", "", ""}
                                               << "Geschwindigkeit für 20,00 m³/ha" << "kg N/ha";

    // A tank of 9 999 999 999 l emptied in 10 s, q = 9 999 999 999 000, at
    // 0,0001 m³/ha: 0,01 m would need 3,6·10^20, beyond any Betrag, while
    // 24 m needs v = 149 999 999 985 000 000 and still fits.
    Eingabesatz riesig = standardEingaben();
    riesig.Fassinhalt = 99'999'999'990'000;
    riesig.Entleerungsdauer = 100'000;
    riesig.Arbeitsbreite[0] = 100;
    riesig.Zielmenge = 1;
    QTest::newRow("beyond the range: empty row") << riesig << 0 << QStringList{"", "", "", "", ""}
                                                 << "Geschwindigkeit für 0,00 m³/ha" << "kg N/ha";
    QTest::newRow("beyond the range: other widths go on")
        << riesig << 8 << QStringList{"24", BetragAlsText(7, 2, 149'999'999'985'000'000).trimmed(),
                                      BetragAlsText(7, 0, 416'666'666'625'000'000).trimmed(), "0,00", "zu schnell"}
        << "Geschwindigkeit für 0,00 m³/ha" << "kg N/ha";
}

void tst_Tabellenrechnung::zielmenge()
{
    QFETCH(Eingabesatz, eingaben);
    QFETCH(int, breite);
    QFETCH(QStringList, zeile);
    QFETCH(QString, ueberschrift);
    QFETCH(QString, andereEinheit);

    const std::optional<Tabelle> t = TabelleBerechnen(eingaben);
    QVERIFY(t);
    const std::optional<Zieltabelle> z = zielmengeBerechnen(eingaben, *t);
    QVERIFY(z);
    QCOMPARE(z->ueberschrift, ueberschrift);
    QCOMPARE(z->kopf, (Zielzeile{"Arbeitsbreite (m)", "Geschwindigkeit (km/h)", "Strecke je Fass (m)", andereEinheit,
                                 "Hinweis"}));
    QStringList ist;
    for (const QString &s : z->zeilen[size_t(breite)])
        ist << s.trimmed();
    QCOMPARE(ist, zeile);
    const bool ausserhalb = !zeile.last().isEmpty();
    QCOMPARE(z->ausserhalb[size_t(breite)], ausserhalb);
    // The cells right-aligned: the width in the width field's 4
    // characters, speed 7,2, distance 7,0, rate 6,2.
    if (!zeile.first().isEmpty()) {
        const Zielzeile &r = z->zeilen[size_t(breite)];
        QCOMPARE(r[0], zeile[0].rightJustified(4));
        QVERIFY(r[1].size() >= 7 && r[2].size() >= 7 && r[3].size() >= 6);
    }
    if (ausserhalb && !t->mengen.isEmpty())
        QCOMPARE(z->ausserhalbText, QString("Außerhalb der Geschwindigkeiten der Tabelle (4,00 bis 12,00 km/h)"));
    if (t->mengen.isEmpty())
        QCOMPARE(z->ausserhalbText, QString("Die Tabelle enthält keine Geschwindigkeit."));
}

// Which row of a width column is marked, in the default table: the row
// whose rate as shown lies nearest the wanted rate, the slower on a tie,
// and none where the width's speed lies outside the table.
void tst_Tabellenrechnung::zielmengeMarkierung_data()
{
    QTest::addColumn<Betrag>("ziel");
    QTest::addColumn<Zieleinheit>("einheit");
    QTest::addColumn<int>("breite");
    QTest::addColumn<int>("zeile");

    const auto m3 = Zieleinheit::KubikmeterJeHektar;
    const auto n = Zieleinheit::KgNJeHektar;
    // 19,05 at 4,50 km/h is nearer than 21,43 at 4,00.
    QTest::newRow("20 m³/ha at 12 m: 4,50 km/h") << b(20) << m3 << 5 << 1;
    // 51,43 and 46,75 lie 2,34 from 49,09 each; unrounded, 46,7532 would
    // be the nearer.
    QTest::newRow("tie as shown: the slower") << b(49.09) << m3 << 0 << 2;
    // 225,00 and 200,00 lie 12,50 from 212,50 each; in m³/ha, 60,7143
    // lies nearer the 57,1429 of 4,50 km/h.
    QTest::newRow("kg N/ha judged on the kg N grid") << b(212.5) << n << 0 << 0;
    QTest::newRow("64,29 m³/ha at 4 m: 3,9997 km/h shows 4,00, inside") << b(64.29) << m3 << 0 << 0;
    QTest::newRow("3,57 m³/ha at 24 m: 12,0048 km/h shows 12,00, inside") << b(3.57) << m3 << 8 << 16;
    // 12,86 km/h: the last row, 21,43, would be nearest, but is no fit.
    QTest::newRow("20 m³/ha at 4 m: too fast, no mark") << b(20) << m3 << 0 << -1;
    QTest::newRow("20 m³/ha at 24 m: too slow, no mark") << b(20) << m3 << 8 << -1;
}

void tst_Tabellenrechnung::zielmengeMarkierung()
{
    QFETCH(Betrag, ziel);
    QFETCH(Zieleinheit, einheit);
    QFETCH(int, breite);
    QFETCH(int, zeile);

    Eingabesatz e = standardEingaben();
    e.Zielmenge = ziel;
    e.ZielEinheit = einheit;
    const std::optional<Tabelle> t = TabelleBerechnen(e);
    QVERIFY(t);
    const std::optional<Zieltabelle> z = zielmengeBerechnen(e, *t);
    QVERIFY(z);
    QCOMPARE(z->markiert[size_t(breite)], zeile);
    // A column is marked exactly where its row has no note.
    for (size_t k = 0; k < 9; ++k)
        QCOMPARE(z->markiert[k] >= 0, z->zeilen[k][4].isEmpty());
}

void tst_Tabellenrechnung::keineZielmenge_data()
{
    QTest::addColumn<Eingabesatz>("eingaben");
    Eingabesatz e = standardEingaben();
    QTest::newRow("none given") << e;
    e.Zielmenge = b(-5);
    QTest::newRow("negative") << e;
    // 0,0001 kg N/ha at 3,5 kg N/m³ rounds to 0 m³/ha.
    e.Zielmenge = 1;
    e.ZielEinheit = Zieleinheit::KgNJeHektar;
    QTest::newRow("kg N/ha rounding to 0 m³/ha") << e;
}

void tst_Tabellenrechnung::keineZielmenge()
{
    QFETCH(Eingabesatz, eingaben);
    const std::optional<Tabelle> t = TabelleBerechnen(eingaben);
    QVERIFY(t);
    QVERIFY(!zielmengeBerechnen(eingaben, *t));
}

// A cell with a semicolon or a quote stays one cell for a spreadsheet;
// every other cell is written as it is.
void tst_Tabellenrechnung::csvFelder_data()
{
    QTest::addColumn<QStringList>("zellen");
    QTest::addColumn<QString>("zeile");
    QTest::newRow("plain") << QStringList{"Obergrenze N", "80,00", "kg/ha"} << "Obergrenze N;80,00;kg/ha\n";
    QTest::newRow("empty cells") << QStringList{"Sperrfrist", "nein", ""} << "Sperrfrist;nein;\n";
    QTest::newRow("semicolon")
        << QStringList{"Angaben ohne Gewähr; maßgeblich sind die Düngeverordnung und die Regeln Ihres Bundeslandes."}
        << "\"Angaben ohne Gewähr; maßgeblich sind die Düngeverordnung und die Regeln Ihres Bundeslandes.\"\n";
    QTest::newRow("quote") << QStringList{"Fass \"Nord\"", "12"} << "\"Fass \"\"Nord\"\"\";12\n";
}

void tst_Tabellenrechnung::csvFelder()
{
    QFETCH(QStringList, zellen);
    QFETCH(QString, zeile);
    QCOMPARE(csvZeile(zellen), zeile);
}

QTEST_GUILESS_MAIN(tst_Tabellenrechnung)
#include "tst_Tabellenrechnung.moc"

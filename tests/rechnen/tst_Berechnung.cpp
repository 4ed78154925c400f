// One calculation without any window: inputs set by id or as a record,
// results, staleness, refusals, and the check following its settings at
// once.

#include "ausgaben/Ausgaben.h"
#include "basis/DU_basis.h"
#include "berechnung/Berechnung.h"
#include "berechnung/Buchungsvorlage.h"
#include "betrag/Formate.h"
#include "ausgaben/Tabellentext.h"

#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(Eingabe)
Q_DECLARE_METATYPE(std::optional<Eingabe>)

class tst_Berechnung : public QObject
{
    Q_OBJECT

    // The default record with a wanted rate of 20 m³/ha.
    static Eingabesatz mitZiel()
    {
        Eingabesatz e = standardEingaben();
        e.Zielmenge = 200'000;
        return e;
    }

private slots:
    void initTestCase()
    {
        setzeDeutscheFormate();
        qRegisterMetaType<Eingabe>();
    }

    // The results are those the computing functions give for the record,
    // numbers and texts alike; the outputs are made from them.
    void rechnetDenSatz()
    {
        Berechnung b;
        QSignalSpy berechnet(&b, &Berechnung::berechnet);
        QVERIFY(!b.ergebnis());
        b.setEingaben(mitZiel());
        QCOMPARE(b.rechnen(), std::nullopt);
        QCOMPARE(berechnet.size(), 1);
        const Ergebnis &g = *b.ergebnis();
        const Tabelle erwartet = *TabelleBerechnen(mitZiel());
        QCOMPARE(g.tabelle.mengen, erwartet.mengen);
        QCOMPARE(g.tabelle.stickstoff, erwartet.stickstoff);
        QCOMPARE(g.tabelle.geschwindigkeiten.size(), g.tabelle.mengen.size());
        // 4 km/h, 233 m, 64,29 m³/ha and 225,00 kg N/ha at 4 m.
        QCOMPARE(g.tabelle.geschwindigkeiten.first(), Betrag(40'000));
        QCOMPARE(g.tabelle.strecken.first(), Betrag(2'333'300)); // 233,33 m, shown as 233
        QCOMPARE(g.tabelle.mengenWerte.first()[0], Betrag(642'900));
        QCOMPARE(g.tabelle.stickstoffWerte.first()[0], Betrag(2'250'000));
        QVERIFY(g.ziel);
        QCOMPARE(g.ziel->ueberschrift, zielmengeBerechnen(mitZiel(), erwartet)->ueberschrift);
        // Every width with its speed in the table has its nearest cell.
        QCOMPARE(g.passend.size(), int(std::count_if(g.ziel->markiert.begin(), g.ziel->markiert.end(),
                                                     [](int z) { return z >= 0; })));
        for (const QPoint &p : g.passend)
            QCOMPARE(g.ziel->markiert[size_t(p.x() - 2)], p.y() - 1);
        QVERIFY(!g.mitFeldplan);
        QCOMPARE(berechnungAlsCsv(b), tabelleAlsCsv(erwartet, g.ziel));
        QCOMPARE(berechnungAlsText(b), tabelleAlsText(erwartet, g.ziel));
    }

    // Inputs by id land where the record keeps them.
    void setztJedeEingabe()
    {
        Berechnung b;
        b.setEingaben(standardEingaben());
        b.setzen(Eingabe::Fassinhalt, 120'000'000);
        b.setzen(Eingabe::Breite9, 360'000);
        b.setzen(Eingabe::ZielEinheit, Betrag(Zieleinheit::KgNJeHektar));
        b.setzen(Eingabe::FeldBreite, 3);
        b.setzen(Eingabe::VolleFaesser, 1);
        b.setzen(Eingabe::K2O, 45'000);
        const Eingabesatz &e = b.eingaben();
        QCOMPARE(e.Fassinhalt, Betrag(120'000'000));
        QCOMPARE(e.Arbeitsbreite[8], Betrag(360'000));
        QCOMPARE(e.ZielEinheit, Zieleinheit::KgNJeHektar);
        QCOMPARE(e.FeldBreite, std::uint8_t(3));
        QVERIFY(e.VolleFaesser);
        QCOMPARE(b.wert(Eingabe::K2O), Betrag(45'000));
        QCOMPARE(b.wert(Eingabe::Breite9), Betrag(360'000));
    }

    // Stale once an input the results depend on differs from the one
    // computed with, current again when it is set back or computed; the
    // name and the check's settings make nothing stale.
    void veraltet()
    {
        Berechnung b;
        QSignalSpy spion(&b, &Berechnung::veraltetGeaendert);
        b.setEingaben(mitZiel());
        QVERIFY(!b.veraltet()); // nothing computed, nothing stale
        QCOMPARE(b.rechnen(), std::nullopt);
        b.setzen(Eingabe::NGehalt, 40'000);
        QVERIFY(b.veraltet());
        b.setzen(Eingabe::NGehalt, standardEingaben().NGehalt);
        QVERIFY(!b.veraltet());
        b.setzen(Eingabe::Nebenzeit, 50'000);
        QVERIFY(b.veraltet());
        QCOMPARE(b.rechnen(), std::nullopt);
        QVERIFY(!b.veraltet());
        QCOMPARE(spion.size(), 4);

        Eingabesatz umbenannt = b.eingaben();
        umbenannt.Name = QStringLiteral("Wiese");
        b.setEingaben(umbenannt);
        Duengeeinstellungen d;
        d.pruefen = true;
        d.datum = QDate(2026, 11, 5);
        b.setRegeln(Duengeregeldatei::eingebaut());
        b.setDuengung(d);
        QVERIFY(!b.veraltet());
        QCOMPARE(spion.size(), 4);
    }

    // Every input the table depends on, whatever its kind, makes the
    // results stale when changed and current again when set back.
    void jedeEingabeVeraltet_data()
    {
        QTest::addColumn<Eingabe>("eingabe");
        QTest::addColumn<Betrag>("anders");
        for (const Eingabezeile &z : eingabeZeilen) {
            if (z.id == Eingabe::Name)
                continue;
            const Betrag anders = z.art == Eingabeart::Auswahl || z.art == Eingabeart::Ankreuzfeld
                ? z.hoechstens
                : 12'345;
            QTest::addRow("%s", qPrintable(eingabeText(z.option.empty() ? z.beschriftung : z.option)))
                << z.id << anders;
        }
    }
    void jedeEingabeVeraltet()
    {
        QFETCH(Eingabe, eingabe);
        QFETCH(Betrag, anders);
        Berechnung b;
        b.setEingaben(mitZiel());
        QCOMPARE(b.rechnen(), std::nullopt);
        const Betrag vorher = b.wert(eingabe);
        QVERIFY(anders != vorher);
        b.setzen(eingabe, anders);
        QCOMPARE(b.wert(eingabe), anders);
        QVERIFY(b.veraltet());
        if (eingabe == Eingabe::FeldArbeitsbreite)
            return; // a plan width of its own, once given, stays given
        b.setzen(eingabe, vorher);
        QVERIFY(!b.veraltet());
    }

    // A refusal names the input and the message, and keeps the earlier
    // results, which are then stale.
    void lehntAb_data()
    {
        QTest::addColumn<Eingabesatz>("satz");
        QTest::addColumn<std::optional<Eingabe>>("eingabe");
        QTest::addColumn<QString>("meldung");

        Eingabesatz fass = mitZiel();
        fass.Fassinhalt = 0;
        QTest::newRow("tank") << fass << std::optional(Eingabe::Fassinhalt)
                              << QString::fromUtf16(eingabePruefungen[0].meldung);
        Eingabesatz stufe = mitZiel();
        stufe.Geschwindigkeitsstufe = 0;
        QTest::newRow("step") << stufe << std::optional(Eingabe::Geschwindigkeitsstufe)
                              << QString::fromUtf16(eingabePruefungen[5].meldung);
        Eingabesatz flaeche = mitZiel();
        flaeche.FeldFlaeche = -10'000;
        QTest::newRow("negative area") << flaeche << std::optional(Eingabe::FeldFlaeche)
                                       << feldplanPruefen(feldplaneingabenAus(flaeche))->meldung;
        Eingabesatz nh4 = mitZiel();
        nh4.NH4N = nh4.NGehalt + 1;
        QTest::newRow("NH4-N above N") << nh4 << std::optional(Eingabe::NH4N)
                                       << feldplanPruefen(feldplaneingabenAus(nh4))->meldung;
        Eingabesatz gross = mitZiel();
        gross.MinGeschwindigkeit = gross.MaxGeschwindigkeit = 10'000;
        gross.Arbeitsbreite[4] = 1; // 0,0001 m: no area at 1 km/h
        QTest::newRow("out of range") << gross << std::optional<Eingabe>()
                                      << QString::fromUtf16(ausserhalbRechenbereich);
    }

    void lehntAb()
    {
        QFETCH(Eingabesatz, satz);
        QFETCH(std::optional<Eingabe>, eingabe);
        QFETCH(QString, meldung);

        Berechnung b;
        b.setEingaben(mitZiel());
        QCOMPARE(b.rechnen(), std::nullopt);
        const QString vorher = berechnungAlsCsv(b);
        QSignalSpy berechnet(&b, &Berechnung::berechnet);
        b.setEingaben(satz);
        const std::optional<Ablehnung> a = b.rechnen();
        QVERIFY(a);
        QCOMPARE(a->eingabe, eingabe);
        QCOMPARE(a->meldung, meldung);
        QCOMPARE(berechnet.size(), 0);
        QVERIFY(b.veraltet());
        QCOMPARE(berechnungAlsCsv(b), vorher);
    }

    // The plan goes into the outputs only with an area; the check follows
    // a changed setting at once, with its block, its marks and the plan's
    // credited N.
    // Before the first computation the settings alone name the period and
    // its caps, and a change says so, as it does once computed.
    void pruefungVorDemRechnen()
    {
        Berechnung b;
        b.setRegeln(Duengeregeldatei::eingebaut());
        QSignalSpy geprueft(&b, &Berechnung::geprueft);
        QCOMPARE(b.duengeergebnis(), std::nullopt);
        Duengeeinstellungen d;
        d.pruefen = true;
        d.nutzung = Nutzung::Gruenland;
        d.datum = QDate(2026, 11, 5);
        b.setDuengung(d);
        QCOMPARE(geprueft.size(), 1);
        QVERIFY(!b.ergebnis());
        std::optional<Duengeergebnis> p = b.duengeergebnis();
        QVERIFY(p);
        QVERIFY(p->lage.sperrfrist);
        QVERIFY(!p->plan.pruefung.zeilen.isEmpty());
        QCOMPARE(p->plan.ergebniszeilen().mid(p->plan.pruefung.zeilen.size()), hinweiszeilen(b.regeln()));

        d.datum = QDate(2026, 9, 15);
        b.setDuengung(d);
        QCOMPARE(geprueft.size(), 2);
        p = b.duengeergebnis();
        QVERIFY(p && !p->lage.sperrfrist && p->lage.obergrenzeN);

        d.pruefen = false;
        b.setDuengung(d);
        QCOMPARE(geprueft.size(), 3);
        QCOMPARE(b.duengeergebnis(), std::nullopt);
    }

    void pruefungUndPlan()
    {
        Berechnung b;
        b.setRegeln(Duengeregeldatei::eingebaut());
        QSignalSpy geprueft(&b, &Berechnung::geprueft);
        Eingabesatz e = mitZiel();
        e.Duengung.datum = QDate(2026, 9, 15);
        b.setEingaben(e);
        QCOMPARE(b.rechnen(), std::nullopt);
        QVERIFY(!b.ergebnis()->duengung);
        QVERIFY(b.ergebnis()->ueberGrenze.isEmpty());
        QVERIFY(!berechnungAlsCsv(b).contains(QStringLiteral("Feldplan")));

        b.setzen(Eingabe::FeldFlaeche, 125'000);
        b.setzen(Eingabe::NH4N, 17'000);
        QCOMPARE(b.rechnen(), std::nullopt);
        QVERIFY(b.ergebnis()->mitFeldplan);
        QCOMPARE(b.ergebnis()->feldplan.ausbringmenge, std::optional<Betrag>(200'000));
        QVERIFY(berechnungAlsCsv(b).contains(QStringLiteral("\nFeldplan\nFläche;12,50;ha\n")));
        QVERIFY(!b.ergebnis()->feldplan.anrechenbarerN);

        Duengeeinstellungen d;
        d.pruefen = true;
        d.nutzung = Nutzung::Gruenland;
        d.rotesGebiet = true;
        d.guelleart = Guelleart::Rind;
        b.setDuengung(d); // the day set with the record stays
        QCOMPARE(geprueft.size(), 1);
        const Ergebnis &g = *b.ergebnis();
        QVERIFY(g.duengung);
        QCOMPARE(g.eingaben.Duengung.datum, QDate(2026, 9, 15));
        QVERIFY(g.feldplan.anrechenbarerN);
        QCOMPARE(g.duengeblock()->zeilen, duengeblock(Duengeregeldatei::eingebaut(), g.eingaben.Duengung,
                                                      Betrag(200'000), g.eingaben.NGehalt, 17'000)
                                              .zeilen);
        QVERIFY(berechnungAlsCsv(b).contains(QStringLiteral("\nDüngeverordnung\n")));
        // Over the cap: every cell whose N per ha as shown is above it.
        const Duengelage lage = g.duengung->lage;
        QVERIFY(lage.obergrenzeN);
        int ueber = 0;
        for (qsizetype r = 0; r < g.tabelle.stickstoffWerte.size(); ++r)
            for (int k = 0; k < anzahlBreiten; ++k)
                if (g.tabelle.stickstoffWerte[r][size_t(k)] > *lage.obergrenzeN
                    || ueberObergrenze(lage, g.tabelle.stickstoffWerte[r][size_t(k)],
                                       jeHektar(g.tabelle.mengenWerte[r][size_t(k)], 17'000))) {
                    ++ueber;
                    QVERIFY(g.ueberGrenze.contains(QPoint(k + 2, int(r) + 1)));
                }
        QVERIFY(ueber > 0);
        QCOMPARE(g.ueberGrenze.size(), ueber);

        // A part dose alone (a slope at the water, no cap of the period)
        // marks the cells over it, in the grids and in the listing alike.
        Duengeeinstellungen hang;
        hang.pruefen = true;
        hang.hangneigung = Hangneigung::Ab10;
        hang.abstandGewaesser = 15;
        hang.datum = QDate(2026, 4, 15);
        b.setDuengung(hang);
        const Ergebnis &h = *b.ergebnis();
        QVERIFY(h.duengung->lage.teilgabeN);
        QVERIFY(!h.duengung->lage.sperrfrist && !h.duengung->lage.obergrenzeN && !h.duengung->lage.obergrenzeNH4);
        int ueberTeilgabe = 0;
        for (qsizetype r = 0; r < h.tabelle.stickstoffWerte.size(); ++r)
            for (int k = 0; k < anzahlBreiten; ++k)
                if (h.tabelle.stickstoffWerte[r][size_t(k)] > *h.duengung->lage.teilgabeN) {
                    ++ueberTeilgabe;
                    QVERIFY(h.ueberGrenze.contains(QPoint(k + 2, int(r) + 1)));
                }
        QVERIFY(ueberTeilgabe > 0);
        QCOMPARE(h.ueberGrenze.size(), ueberTeilgabe);
        const Listeninhalt liste = listeninhaltFuer(b, QDateTime(QDate(2026, 4, 15), QTime(8, 0)));
        QCOMPARE(liste.ueberGrenze, h.ueberGrenze);
        for (const QPoint &p : h.ueberGrenze)
            QVERIFY(listenzelleUeberGrenze(liste, p.x(), p.y()));

        // Switched off again: nothing of it is left.
        b.setDuengung({});
        QVERIFY(!b.ergebnis()->duengung);
        QVERIFY(b.ergebnis()->ueberGrenze.isEmpty());
        QVERIFY(!b.ergebnis()->feldplan.anrechenbarerN);

        // A setting set by its id is checked at once as a whole one is, and
        // leaves the tables as new as they were.
        const qsizetype gepruefteVorher = geprueft.size();
        b.setzen(Eingabe::Pruefen, Betrag(Nutzung::Gruenland));
        QCOMPARE(geprueft.size(), gepruefteVorher + 1);
        QVERIFY(b.ergebnis()->duengung);
        QCOMPARE(b.ergebnis()->eingaben.Duengung.nutzung, Nutzung::Gruenland);
        QCOMPARE(b.wert(Eingabe::Pruefen), Betrag(Nutzung::Gruenland));
        QVERIFY(!b.veraltet());
    }

    // A booking of the plan starts from the numbers its lines show, the
    // loads turning back into the same m³ by the tank; without a plan
    // there is no amount to start from.
    void buchungsvorlageAusDemPlan()
    {
        Berechnung b;
        b.setRegeln(Duengeregeldatei::eingebaut());
        Eingabesatz e = mitZiel();
        e.Name = QStringLiteral("Rindergülle Hof");
        e.FeldFlaeche = 125'000;
        e.NH4N = 17'000;
        e.Fassinhalt = 125'000'000; // 12 500 l: 20 loads
        e.Duengung.technik = Ausbringtechnik::Schleppschuh;
        b.setEingaben(e);
        QCOMPARE(b.rechnen(), std::nullopt);
        const Buchungsvorlage v = buchungsvorlage(b);
        const auto zeile = [&](const QString &bezeichnung) -> std::optional<Betrag> {
            for (const Feldplanzeile &z : b.ergebnis()->feldplan.zeilen)
                if (z.bezeichnung == bezeichnung)
                    return betragLesen(z.wert);
            return std::nullopt;
        };
        QCOMPARE(v.kubikmeter, Betrag(2'500'000)); // 12,5 ha at 20 m³/ha
        QCOMPARE(std::optional<Betrag>(v.kubikmeter), zeile(QStringLiteral("Gesamtmenge")));
        QCOMPARE(v.faesser, zeile(QStringLiteral("Fässer")));
        QCOMPARE(v.faesser, std::optional<Betrag>(200'000));
        QCOMPARE(kubikmeterAusFaessern(*v.faesser, v.fassinhalt), std::optional<Betrag>(v.kubikmeter));
        QCOMPARE(faesserAusKubikmetern(v.kubikmeter, v.fassinhalt), v.faesser);
        QCOMPARE(v.berechnung, QStringLiteral("Rindergülle Hof"));
        QCOMPARE(v.art, Guelleart::Rind);
        QCOMPARE(v.nGehalt, e.NGehalt);
        QCOMPARE(v.nh4Gehalt, Betrag(17'000));
        QCOMPARE(v.duengung.technik, Ausbringtechnik::Schleppschuh);
        QVERIFY(v.regeln);

        b.setzen(Eingabe::FeldFlaeche, 0);
        QCOMPARE(b.rechnen(), std::nullopt);
        const Buchungsvorlage ohnePlan = buchungsvorlage(b);
        QCOMPARE(ohnePlan.kubikmeter, Betrag(0));
        QVERIFY(!ohnePlan.faesser);
    }
};

QTEST_GUILESS_MAIN(tst_Berechnung)
#include "tst_Berechnung.moc"

// The "Kalibrieren" page as a farmer works it: times, weights and a
// finished field typed into its real fields, the result read off the page,
// "Übernehmen" pressed, and the input field above and the table following.

#include "Fensterpruefung.h"

#include "basis/DU_basis.h"
#include "Kalibrierseite.h"
#include "dateien/VA_Eingabedatei.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace fensterpruefung;

class tst_Kalibrierseite : public QObject
{
    Q_OBJECT
    std::unique_ptr<fensterpruefung::Tabellenfenster> m_t;
    TF_Tabelle *m_f = nullptr;

    Kalibrierseite *seite() { return teile(m_f).kalibrierSeite; }

    // A field of the page by its caption, as a user finds it.
    template <typename Feld = tinputCur>
    Feld *feld(const QString &name)
    {
        if (name.startsWith(u't'))
            return m_t->feld<Feld>(QStringLiteral("%1. Entleerung (s)").arg(name.mid(1)), seite());
        const QMap<QString, QString> beschriftungen{{"voll", "Gewicht voll (kg)"},
                                                    {"leer", "Gewicht leer (kg)"},
                                                    {"dichte", "Dichte (kg/m³)"},
                                                    {"faesser", "Ausgebrachte Fässer"},
                                                    {"flaeche", "Fläche des Feldes (ha)"},
                                                    {"kmh", "Gefahrene Geschwindigkeit (km/h)"},
                                                    {"breite", "Arbeitsbreite (m)"}};
        return m_t->feld<Feld>(beschriftungen.value(name), seite());
    }

    // As a user does it: click into the field, replace its text, leave
    // it with Tab. A width is chosen from the list by its text.
    void eintippen(const QString &name, const QString &text)
    {
        if (name == QStringLiteral("breite")) {
            QComboBox *wahl = feld<QComboBox>(name);
            QVERIFY(wahl);
            const int i = wahl->findText(text);
            QVERIFY2(i >= 0, qPrintable(text));
            wahl->setFocus(Qt::TabFocusReason);
            while (wahl->currentIndex() != i)
                QTest::keyClick(wahl, wahl->currentIndex() < i ? Qt::Key_Down : Qt::Key_Up);
            return;
        }
        tinputCur *f = feld(name);
        QVERIFY2(f, qPrintable(name));
        QVERIFY(m_t->eintippen(f, text, Qt::Key_Tab));
    }

private slots:
    void initTestCase() { setzeDeutscheFormate(); }
    void init()
    {
        const QString fehler = fensterpruefung::fensterFuerTest(m_t, m_f);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        QTest::mouseClick(teile(m_f).BitBtn4, Qt::LeftButton);
        teile(m_f).PageControl1->setCurrentWidget(seite());
        m_t->vergessen();
    }
    void cleanup() { fensterpruefung::fensterNachTest(m_t, m_f); }

    void seiteUndFelder()
    {
        QTabWidget *seiten = teile(m_f).PageControl1;
        QCOMPARE(seiten->tabText(seiten->indexOf(seite())), QString("Kalibrieren"));
        // The widths to choose are the table's, none chosen yet.
        QCOMPARE(feld<QComboBox>("breite")->count(), 9);
        QCOMPARE(feld<QComboBox>("breite")->itemText(5), QString("12"));
        QCOMPARE(feld<QComboBox>("breite")->currentIndex(), -1);
        QCOMPARE(seite()->dichteFeld()->text().trimmed(), QString("1.000,00"));
        // Nothing typed yet: no part complains, and none can be taken.
        for (QLabel *l : {seite()->stoppuhrErgebnis(), seite()->stoppuhrMeldung(), seite()->wiegeErgebnis(),
                          seite()->wiegeMeldung(), seite()->nachrechnenErgebnis(), seite()->nachrechnenMeldung()})
            QCOMPARE(l->text(), QString());
        for (QPushButton *b : {seite()->stoppuhrUebernehmen(), seite()->wiegenUebernehmen(), seite()->nachrechnenUebernehmen()})
            QVERIFY(!b->isEnabled());
    }

    void eintippenUndUebernehmen_data();
    void eintippenUndUebernehmen();
    void breitenFolgenDerTabelle();
};

void tst_Kalibrierseite::eintippenUndUebernehmen_data()
{
    QTest::addColumn<QStringList>("eingaben");  // field=text, typed in this order
    QTest::addColumn<QString>("ergebnis");      // the part's result as the page shows it
    QTest::addColumn<QString>("meldung");       // what the part says below it
    QTest::addColumn<int>("zielfeld");          // the amount "Übernehmen" sets; -1: button disabled
    QTest::addColumn<QString>("feldtext");      // that field's text afterwards, without blanks
    QTest::addColumn<QString>("danach");        // the part's result after the table was recomputed

    QTest::newRow("three stopwatch times") << QStringList{"t1=205", "t2=212", "t3=209"}
                                           << "Mittelwert: 208,67 s (3 Messungen)\nStreuung: 3,35 %" << "" << 1
                                           << "208,67" << "";
    // Tabbing through an empty field on the way is no time of 0 s.
    QTest::newRow("stopwatch, an empty field passed") << QStringList{"t1=205", "t2=", "t3=209"}
                                                      << "Mittelwert: 207,00 s (2 Messungen)\nStreuung: 1,93 %" << ""
                                                      << 1 << "207,00" << "";
    QTest::newRow("times with a gap") << QStringList{"t1=205", "t3=212", "t5=209"}
                                      << "Mittelwert: 208,67 s (3 Messungen)\nStreuung: 3,35 %" << "" << 1 << "208,67"
                                      << "";
    QTest::newRow("spread above 5 %") << QStringList{"t1=200", "t2=215", "t3=205"}
                                      << "Mittelwert: 206,67 s (3 Messungen)\nStreuung: 7,26 %"
                                      << "Die Messungen streuen stark – bitte noch einmal messen." << 1 << "206,67" << "";
    QTest::newRow("no time") << QStringList{"t1=0"} << ""
                             << "Bitte erfassen Sie mindestens eine gemessene Entleerungsdauer!" << -1 << "" << "";
    QTest::newRow("weighbridge") << QStringList{"voll=8200", "leer=2150", "dichte=1010"}
                                 << "Fassinhalt: 5.990,10 Liter" << "" << 0 << "5.990,10" << "";
    QTest::newRow("weighbridge, density 1000") << QStringList{"voll=8200", "leer=2300"}
                                               << "Fassinhalt: 5.900,00 Liter" << "" << 0 << "5.900,00" << "";
    QTest::newRow("full not above empty") << QStringList{"voll=2150", "leer=2150"} << ""
                                          << "Das Gewicht voll muss über dem Gewicht leer liegen!" << -1 << "" << "";
    QTest::newRow("density 0") << QStringList{"voll=8200", "leer=2150", "dichte=0"} << ""
                               << "Bitte erfassen Sie die Dichte der Gülle (über 0 kg/m³)!" << -1 << "" << "";
    // After the correction the table gives what the field got.
    QTest::newRow("after the first field") << QStringList{"faesser=14", "flaeche=4,2", "kmh=8", "breite=12"}
                                           << "Erreichte Menge: 20,00 m³/ha\nMenge laut Tabelle: 10,71 m³/ha\n"
                                              "Abweichung: 86,67 %\nEntleerungsdauer korrigiert: 112,50 s"
                                           << "" << 1 << "112,50"
                                           << "Erreichte Menge: 20,00 m³/ha\nMenge laut Tabelle: 20,00 m³/ha\n"
                                              "Abweichung: 0,00 %\nEntleerungsdauer korrigiert: 112,50 s";
    QTest::newRow("no width chosen") << QStringList{"faesser=14", "flaeche=4,2", "kmh=8"} << ""
                                     << "Bitte wählen Sie die gefahrene Arbeitsbreite!" << -1 << "" << "";
    QTest::newRow("no area") << QStringList{"faesser=14", "kmh=8", "breite=12"} << ""
                             << "Bitte erfassen Sie die Fläche des Feldes in ha!" << -1 << "" << "";
    QTest::newRow("no speed") << QStringList{"faesser=14", "flaeche=4,2", "kmh=0", "breite=12"} << ""
                              << "Bitte erfassen Sie die gefahrene Geschwindigkeit in km/h!" << -1 << "" << "";
    QTest::newRow("no tanks") << QStringList{"flaeche=4,2", "kmh=8", "breite=12"} << ""
                              << "Bitte erfassen Sie, wie viele Fässer ausgebracht wurden!" << -1 << "" << "";
}

void tst_Kalibrierseite::eintippenUndUebernehmen()
{
    QFETCH(QStringList, eingaben);
    QFETCH(QString, ergebnis);
    QFETCH(QString, meldung);
    QFETCH(int, zielfeld);
    QFETCH(QString, feldtext);
    QFETCH(QString, danach);

    for (const QString &e : eingaben) {
        eintippen(e.section(u'=', 0, 0), e.section(u'=', 1));
        if (QTest::currentTestFailed())
            return;
        if (e.section(u'=', 1).isEmpty())
            QCOMPARE(feld(e.section(u'=', 0, 0))->text(), QString());
    }
    const QString teil = eingaben.first().section(u'=', 0, 0);
    const bool stoppuhr = teil.startsWith(u't');
    const bool wiegen = teil == "voll" || teil == "leer";
    QLabel *ergebnisText = stoppuhr ? seite()->stoppuhrErgebnis()
                         : wiegen   ? seite()->wiegeErgebnis()
                                    : seite()->nachrechnenErgebnis();
    QLabel *meldungText = stoppuhr ? seite()->stoppuhrMeldung()
                        : wiegen   ? seite()->wiegeMeldung()
                                   : seite()->nachrechnenMeldung();
    QPushButton *knopf = stoppuhr ? seite()->stoppuhrUebernehmen()
                       : wiegen   ? seite()->wiegenUebernehmen()
                                  : seite()->nachrechnenUebernehmen();
    QCOMPARE(ergebnisText->text(), ergebnis);
    QCOMPARE(meldungText->text(), meldung);
    QCOMPARE(knopf->isEnabled(), zielfeld >= 0);
    QVERIFY(m_t->hinweise.isEmpty());
    if (zielfeld < 0)
        return;

    const Fensterstand vorher = stand(m_f);
    QTest::mouseClick(knopf, Qt::LeftButton);
    // The field shows the value in its display form, as if typed and left.
    tinputCur *ziel = teile(m_f).zahlenfelder[size_t(zielfeld)];
    QCOMPARE(ziel->text(), feldtext.rightJustified(15));
    // Only that field changed, and the table is the fields' table.
    const Fensterstand nachher = stand(m_f);
    for (qsizetype i = 0; i < vorher.felder.size(); ++i)
        if (i != zielfeld + 1)
            QCOMPARE(nachher.felder[i], vorher.felder[i]);
    QVERIFY(nachher.grid1 != vorher.grid1);
    const QString abweichung = gridsAbweichung(m_f);
    QVERIFY2(abweichung.isEmpty(), qPrintable(abweichung));
    QVERIFY(!m_f->istVeraltet());
    QVERIFY(m_t->hinweise.isEmpty());
    if (!danach.isEmpty())
        QCOMPARE(ergebnisText->text(), danach);
}

void tst_Kalibrierseite::breitenFolgenDerTabelle()
{
    eintippen("faesser", "14");
    eintippen("flaeche", "4,2");
    eintippen("kmh", "8");
    eintippen("breite", "12");
    QVERIFY(seite()->nachrechnenUebernehmen()->isEnabled());
    QVERIFY(seite()->veraltetHinweis()->isHidden());

    // A new tank content on screen: the comparison still belongs to the
    // table, which says it is stale until it is computed again.
    QTest::mouseClick(teile(m_f).tinputCur1, Qt::LeftButton);
    QTest::keyClick(teile(m_f).tinputCur1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(teile(m_f).tinputCur1, "12000");
    QTest::keyClick(teile(m_f).tinputCur1, Qt::Key_Tab);
    QVERIFY(!seite()->veraltetHinweis()->isHidden());
    QVERIFY(seite()->nachrechnenErgebnis()->text().contains("Erreichte Menge: 20,00 m³/ha"));

    // The sixth width becomes 7,5 m: the sixth stays chosen, and the
    // comparison is made again with the new table.
    teile(m_f).tinputCur13->SetWert(75'000);
    QTest::mouseClick(teile(m_f).BitBtn4, Qt::LeftButton);
    QVERIFY(seite()->veraltetHinweis()->isHidden());
    QCOMPARE(feld<QComboBox>("breite")->currentIndex(), 5);
    QCOMPARE(feld<QComboBox>("breite")->currentText(), QString("7,5"));
    // 14 × 12 000 l on 4,2 ha = 40 m³/ha.
    QVERIFY2(seite()->nachrechnenErgebnis()->text().startsWith("Erreichte Menge: 40,00 m³/ha\nMenge laut Tabelle: 34,29"),
             qPrintable(seite()->nachrechnenErgebnis()->text()));
}

QTEST_MAIN(tst_Kalibrierseite)
#include "tst_Kalibrierseite.moc"

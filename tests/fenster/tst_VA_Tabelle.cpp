#include "Aufzeichnung.h"
#include "Fensterpruefung.h"
#include "inputCur.h"
#include "basis/DU_basis.h"
#include "DU_druck.h"
#include "VA_Tabelle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using fensterpruefung::teile;

using fensterpruefung::Gridinhalt;
using fensterpruefung::inhalt;

// A printer that takes the dialog's answer and the whole listing, and
// afterwards says what the print system said of the job.
class AblehnendesZiel : public Aufzeichnung
{
public:
    QString grund;
    QString auftragsfehler() const override { return grund; }
};

static Gridinhalt erwartet(const Tabellenzeile &kopf, const QVector<Tabellenzeile> &zeilen)
{
    Gridinhalt z;
    z << QStringList(kopf.begin(), kopf.end());
    for (const Tabellenzeile &zeile : zeilen)
        z << QStringList(zeile.begin(), zeile.end());
    return z;
}

class tst_VA_Tabelle : public QObject
{
    Q_OBJECT
    // Each test with a folder of its own: never the developer's own saved
    // inputs, nor another test's.
    std::unique_ptr<fensterpruefung::Tabellenfenster> m_t;
    TF_Tabelle *m_f = nullptr;


private slots:
    void initTestCase() { setzeDeutscheFormate(); }
    void init()
    {
        const QString fehler = fensterpruefung::fensterFuerTest(m_t, m_f);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }
    void cleanup() { fensterpruefung::fensterNachTest(m_t, m_f); }

    void anfangszustand();
    void beispielTabelle();
    void pruefreihenfolge_data();
    void pruefreihenfolge();
    void spaeteresFeldWirdNichtGelesen();
    void weniger_dann_mehr_Zeilen();
    void geringsteUeberHoechster();
    void ausserhalbDesRechenbereichs();
    void getWertKlemmtBreite();
    void endeUndSchliessfeldSchliessen();
    void tabReihenfolge();
    void beschriftungenNennenIhrFeld();
    void speichernUndLadenDurchDasFenster();
    void gespeicherterWertUnterGrenze();
    void abgelehnterDruckauftrag_data();
    void abgelehnterDruckauftrag();
};

void tst_VA_Tabelle::anfangszustand()
{
    QCOMPARE(m_f->windowTitle(), QString("Tabelle für die Güllefasseinstellung"));
    QCOMPARE(teile(m_f).Edit1->text(), QString("Rindergülle"));
    QStringList texte;
    for (tinputCur *f : teile(m_f).zahlenfelder)
        texte << f->text().trimmed();
    // The focused field shows its edit form; all hold their description texts.
    QCOMPARE(texte, (QStringList{"6000", "210", "3,5", "4", "12", "0,5", "4", "5", "6", "8", "10", "12", "15", "18", "24"}));
    for (QTableWidget *g : {teile(m_f).StringGrid1, teile(m_f).StringGrid2}) {
        QCOMPARE(g->rowCount(), 5);
        QCOMPARE(g->columnCount(), 11);
        for (const QStringList &z : inhalt(g))
            for (const QString &s : z)
                QVERIFY(s.isEmpty());
    }
    QCOMPARE(teile(m_f).PageControl1->tabText(0), QString("Ausbringungsmenge in m³ Gülle/ha"));
    QCOMPARE(teile(m_f).PageControl1->tabText(1), QString("Ausbringungsmenge in kg N/ha"));
    QCOMPARE(teile(m_f).PageControl1->currentIndex(), 0);
    QCOMPARE(teile(m_f).BitBtn4->text(), QString("Tabelle neu berechnen"));
    QCOMPARE(teile(m_f).BitBtn1->text(), QString("Ende"));
    QCOMPARE(teile(m_f).BitBtn2->text(), QString("Liste drucken"));
    QCOMPARE(teile(m_f).StringGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void tst_VA_Tabelle::beispielTabelle()
{
    QVERIFY(m_t->druecken("Tabelle neu berechnen"));
    QVERIFY(!Abbruch);
    QVERIFY(m_t->hinweise.isEmpty());
    const std::optional<Tabelle> t = TabelleBerechnen(standardEingaben());
    QVERIFY(t);
    QCOMPARE(teile(m_f).StringGrid1->rowCount(), 18);
    QCOMPARE(teile(m_f).StringGrid2->rowCount(), 18);
    QCOMPARE(inhalt(teile(m_f).StringGrid1), erwartet(t->kopf, t->mengen));
    QCOMPARE(inhalt(teile(m_f).StringGrid2), erwartet(t->kopf, t->stickstoff));
    QCOMPARE(TF_Tabelle::zellentext(teile(m_f).StringGrid1, 2, 1), QString(" 64,29"));
    QCOMPARE(TF_Tabelle::zellentext(teile(m_f).StringGrid2, 10, 17), QString(" 12,50"));
    QCOMPARE(TF_Tabelle::zellentext(teile(m_f).StringGrid1, 0, 17), QString("  12,00"));
}

void tst_VA_Tabelle::pruefreihenfolge_data()
{
    QTest::addColumn<int>("feld");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("meldung");

    QTest::newRow("tank 99,99 l refused") << 0 << "99,99" << "Bitte erfassen Sie den Fassinhalt in Liter!";
    QTest::newRow("tank not a number") << 0 << "1-2" << "Bitte erfassen Sie den Fassinhalt in Liter!";
    QTest::newRow("emptying time 9,99 s refused") << 1 << "9,99" << "Bitte erfassen Sie die Fassentleerungszeit in Sekunden!";
    QTest::newRow("N content 0 refused") << 2 << "0" << "Bitte erfassen Sie den N-gehalt der Gülle!";
    QTest::newRow("lowest speed 0,99 refused") << 3 << "0,99" << "Bitte erfassen Sie die Mindestgeschwindigkeit für die Tabelle!";
    QTest::newRow("highest speed 0,99 refused") << 4 << "0,99" << "Bitte erfassen Sie die Höchstgeschwindigkeit für die Tabelle!";
    QTest::newRow("step 0 refused") << 5 << "0" << "Bitte erfassen Sie die Geschwindigkeitsabstufung für die Tabelle!";
}

void tst_VA_Tabelle::pruefreihenfolge()
{
    QFETCH(int, feld);
    QFETCH(QString, text);
    QFETCH(QString, meldung);
    QVERIFY(m_t->druecken("Tabelle neu berechnen"));
    const Gridinhalt vorher1 = inhalt(teile(m_f).StringGrid1), vorher2 = inhalt(teile(m_f).StringGrid2);

    tinputCur *f = teile(m_f).zahlenfelder[size_t(feld)];
    f->setText(text);
    QVERIFY(m_t->druecken("Tabelle neu berechnen"));
    QCOMPARE(m_t->hinweise, QStringList{meldung});
    QVERIFY(Abbruch);
    QCOMPARE(QApplication::focusWidget(), f);
    QCOMPARE(inhalt(teile(m_f).StringGrid1), vorher1);
    QCOMPARE(inhalt(teile(m_f).StringGrid2), vorher2);
}

void tst_VA_Tabelle::spaeteresFeldWirdNichtGelesen()
{
    teile(m_f).tinputCur1->setText("50");
    teile(m_f).tinputCur5->setText("99999999999"); // above MaxWert
    teile(m_f).tinputCur16->setText("99999999999");
    QVERIFY(m_t->druecken("Tabelle neu berechnen"));
    QCOMPARE(m_t->hinweise.size(), 1);
    QCOMPARE(int(m_t->toene.size()), 0);
    QCOMPARE(teile(m_f).tinputCur5->text(), QString("99999999999"));
    QCOMPARE(teile(m_f).tinputCur16->text(), QString("99999999999"));

    // Once the tank passes, the refused speed is clamped, with a beep.
    teile(m_f).tinputCur1->setText("100");
    m_t->hinweise.clear();
    QVERIFY(m_t->druecken("Tabelle neu berechnen"));
    QVERIFY(int(m_t->toene.size()) >= 1);
    QCOMPARE(teile(m_f).tinputCur5->text(), QString(" 9999999.999,00"));
}

void tst_VA_Tabelle::weniger_dann_mehr_Zeilen()
{
    QVERIFY(m_t->druecken("Tabelle neu berechnen"));
    teile(m_f).tinputCur5->setText("5");
    QVERIFY(m_t->druecken("Tabelle neu berechnen"));
    QCOMPARE(teile(m_f).StringGrid1->rowCount(), 4); // 4,00 4,50 5,00
    QCOMPARE(TF_Tabelle::zellentext(teile(m_f).StringGrid1, 0, 3), QString("   5,00"));

    teile(m_f).tinputCur4->setText("1");
    teile(m_f).tinputCur5->setText("100");
    teile(m_f).tinputCur6->setText("1");
    QVERIFY(m_t->druecken("Tabelle neu berechnen"));
    QCOMPARE(teile(m_f).StringGrid1->rowCount(), 52);
    Eingabesatz e = standardEingaben();
    e.MinGeschwindigkeit = 10'000;
    e.MaxGeschwindigkeit = 1'000'000;
    e.Geschwindigkeitsstufe = 10'000;
    const std::optional<Tabelle> t = TabelleBerechnen(e);
    QCOMPARE(inhalt(teile(m_f).StringGrid1), erwartet(t->kopf, t->mengen));
    QCOMPARE(inhalt(teile(m_f).StringGrid2), erwartet(t->kopf, t->stickstoff));
    QCOMPARE(TF_Tabelle::zellentext(teile(m_f).StringGrid1, 1, 51), QString("   2975"));
}

void tst_VA_Tabelle::geringsteUeberHoechster()
{
    QVERIFY(m_t->druecken("Tabelle neu berechnen"));
    teile(m_f).tinputCur4->setText("12");
    teile(m_f).tinputCur5->setText("4");
    teile(m_f).tinputCur8->setText("7");
    QVERIFY(m_t->druecken("Tabelle neu berechnen"));
    QVERIFY(!Abbruch);
    for (QTableWidget *g : {teile(m_f).StringGrid1, teile(m_f).StringGrid2}) {
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(TF_Tabelle::zellentext(g, 2, 0), QString("  7"));
        for (int c = 0; c < 11; ++c)
            QCOMPARE(TF_Tabelle::zellentext(g, c, 1), QString());
    }
}

void tst_VA_Tabelle::ausserhalbDesRechenbereichs()
{
    QVERIFY(m_t->druecken("Tabelle neu berechnen"));
    const Gridinhalt vorher = inhalt(teile(m_f).StringGrid1);
    teile(m_f).tinputCur2->setText("9999999999");
    teile(m_f).tinputCur4->setText("9999999999");
    teile(m_f).tinputCur5->setText("9999999999");
    QVERIFY(m_t->druecken("Tabelle neu berechnen"));
    QCOMPARE(m_t->hinweise, QStringList{"Die Eingaben ergeben Werte außerhalb des Rechenbereichs!"});
    QVERIFY(Abbruch);
    QCOMPARE(inhalt(teile(m_f).StringGrid1), vorher);
}

void tst_VA_Tabelle::getWertKlemmtBreite()
{
    teile(m_f).tinputCur8->setText("-99999999999");
    QVERIFY(m_t->druecken("Tabelle neu berechnen"));
    QVERIFY(!Abbruch);
    QCOMPARE(int(m_t->toene.size()), 1);
    QCOMPARE(teile(m_f).tinputCur8->text(), QString("-1E10"));
    QCOMPARE(TF_Tabelle::zellentext(teile(m_f).StringGrid1, 2, 0), QString("-1E10"));
    QCOMPARE(TF_Tabelle::zellentext(teile(m_f).StringGrid1, 2, 1), QString("  0,00"));
}

void tst_VA_Tabelle::endeUndSchliessfeldSchliessen()
{
    QSignalSpy fertig(m_f, &QDialog::finished);
    QVERIFY(m_t->druecken("Ende"));
    QVERIFY(!m_f->isVisible());
    QCOMPARE(fertig.size(), 1);
    QCOMPARE(fertig.at(0).at(0).toInt(), 3);

    m_f->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f));
    QVERIFY(m_f->close());
    QVERIFY(!m_f->isVisible());
    QCOMPARE(fertig.size(), 2);
}

void tst_VA_Tabelle::tabReihenfolge()
{
    QList<QWidget *> kette;
    QWidget *w = teile(m_f).BitBtn1;
    for (int i = 0; i < 22; ++i) {
        kette << w;
        w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
    }
    QList<QWidget *> soll{teile(m_f).BitBtn1, teile(m_f).BitBtn2, teile(m_f).BitBtn4, teile(m_f).Edit1};
    for (tinputCur *f : teile(m_f).zahlenfelder)
        soll << f;
    // The saved calculations' buttons beside the name come after the
    // fields, so the fields keep their order.
    soll << teile(m_f).oeffnenKnopf << teile(m_f).speichernKnopf << teile(m_f).PageControl1;
    QCOMPARE(kette, soll);
}

// Every caption names the field it stands before (its buddy), which a
// screen reader reads out and a keyboard user jumps to: on the same line,
// to its right.
void tst_VA_Tabelle::beschriftungenNennenIhrFeld()
{
    const fensterpruefung::Fensterteile &t = teile(m_f);
    QStringList fehler;
    int beschriftungen = 0;
    for (QWidget *seite : {static_cast<QWidget *>(m_f), static_cast<QWidget *>(t.zielmengenSeite),
                           static_cast<QWidget *>(t.feldplanSeite)}) {
        t.PageControl1->setCurrentWidget(seite == m_f ? t.TabSheet1 : seite);
        QCoreApplication::processEvents();
        for (const QLabel *l : seite->findChildren<QLabel *>()) {
            const QWidget *feld = l->buddy();
            if (!feld || !l->isVisible())
                continue;
            ++beschriftungen;
            const QRect b(l->mapTo(m_f, QPoint()), l->size());
            const QRect f(feld->mapTo(m_f, QPoint()), feld->size());
            if (f.left() < b.right() - 2 || f.bottom() < b.top() || f.top() > b.bottom())
                fehler << l->text();
        }
    }
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(u'/')));
    // The name, six amounts, the widths; the wanted rate; the plan's
    // field from the record, area, width, wanted rate, time, preset and
    // three nutrients.
    QCOMPARE(beschriftungen, 8 + 1 + 9);
    const QList<QWidget *> felder{t.Edit1,      t.tinputCur1, t.tinputCur2, t.tinputCur3, t.tinputCur4,
                                  t.tinputCur5, t.tinputCur6, t.tinputCur8, t.zielmengenFeld};
    QCOMPARE(std::count(felder.begin(), felder.end(), nullptr), 0);
}

void tst_VA_Tabelle::speichernUndLadenDurchDasFenster()
{
    teile(m_f).tinputCur1->setText("8000");
    teile(m_f).tinputCur12->setText("36");
    teile(m_f).Edit1->setText("Schweinegülle");
    QVERIFY(m_t->druecken("Ende")); // "Ende" saves
    QVERIFY(!m_f->isVisible());
    QCOMPARE(QFileInfo(m_t->datei()).size(), 281);

    // Whatever the fields hold meanwhile, the next opening brings back the saved inputs.
    teile(m_f).tinputCur1->setText("1");
    teile(m_f).Edit1->setText("anders");
    m_f->show();
    QTRY_COMPARE(teile(m_f).Edit1->text(), QString("Schweinegülle"));
    QVERIFY(m_t->hinweise.isEmpty());
    QCOMPARE(teile(m_f).tinputCur1->text().trimmed(), QString("8.000,00"));
    QCOMPARE(teile(m_f).tinputCur12->text(), QString("36,0"));
    Eingabesatz e = standardEingaben();
    e.Fassinhalt = 80'000'000;
    e.Arbeitsbreite[4] = 360'000;
    const std::optional<Tabelle> t = TabelleBerechnen(e);
    QCOMPARE(inhalt(teile(m_f).StringGrid1), erwartet(t->kopf, t->mengen));
    QCOMPARE(inhalt(teile(m_f).StringGrid2), erwartet(t->kopf, t->stickstoff));

    // The close box saves as well.
    teile(m_f).tinputCur2->setText("300");
    QVERIFY(m_f->close());
    teile(m_f).tinputCur2->setText("1");
    m_f->show();
    QTRY_COMPARE(teile(m_f).tinputCur2->text().trimmed(), QString("300,00"));

    // And so does Escape, which closes the window like its close box.
    teile(m_f).tinputCur3->setText("4,2");
    QTest::keyClick(teile(m_f).Edit1, Qt::Key_Escape);
    QVERIFY(!m_f->isVisible());
    teile(m_f).tinputCur3->setText("1");
    m_f->show();
    QTRY_COMPARE(teile(m_f).tinputCur3->text().trimmed(), QString("4,20"));
}

void tst_VA_Tabelle::gespeicherterWertUnterGrenze()
{
    teile(m_f).tinputCur1->setText("50");
    QVERIFY(m_t->druecken("Ende"));
    m_f->show();
    QTRY_COMPARE(m_t->hinweise, QStringList{"Bitte erfassen Sie den Fassinhalt in Liter!"});
    QCOMPARE(QApplication::focusWidget(), teile(m_f).tinputCur1);
    QVERIFY(Abbruch);
}

void tst_VA_Tabelle::abgelehnterDruckauftrag_data()
{
    QTest::addColumn<bool>("bestaetigt");
    QTest::addColumn<QString>("grund");
    QTest::addColumn<QStringList>("hinweise");
    QTest::newRow("taken: nothing said") << true << QString() << QStringList{};
    QTest::newRow("refused: the reason is said")
        << true << QString("Der Drucker „Stall“ nimmt zurzeit keine Aufträge an.")
        << QStringList{"Die Liste konnte nicht gedruckt werden: Der Drucker „Stall“ nimmt zurzeit keine Aufträge an."};
    QTest::newRow("dialog cancelled: no job, nothing said") << false << QString("veraltet") << QStringList{};
}

void tst_VA_Tabelle::abgelehnterDruckauftrag()
{
    QFETCH(bool, bestaetigt);
    QFETCH(QString, grund);
    QFETCH(QStringList, hinweise);
    AblehnendesZiel ziel;
    ziel.setDialogAntwort(bestaetigt);
    ziel.grund = grund;
    Druckziel *vorher = druckziel();
    setDruckziel(&ziel);
    QVERIFY(m_t->druecken("Liste drucken"));
    setDruckziel(vorher);
    QCOMPARE(ziel.auftragBeendet(), bestaetigt);
    QCOMPARE(m_t->hinweise, hinweise);
}

QTEST_MAIN(tst_VA_Tabelle)
#include "tst_VA_Tabelle.moc"

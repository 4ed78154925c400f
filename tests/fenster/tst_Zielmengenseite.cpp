// The "Zielmenge" page as a user works it: a wanted rate typed into its
// field, the unit chosen, the speeds read off the page's grid, the nearest
// rows marked in both grids, and the wanted rate saved and found again.
// Whatever the page and the marks show belongs to the inputs on screen, and
// a table that no longer does says so.

#include "Aufzeichnung.h"
#include "Druckseite.h"
#include "Fensterpruefung.h"
#include "Satzbytes.h"

#include "basis/DU_basis.h"
#include "basis/Toene.h"
#include "DU_druck.h"
#include "dateien/VA_Eingabedatei.h"
#include "dateien/Berechnungsdatei.h"
#include "Dateiwahl.h"
#include "tabelle/Tabellenrechnung.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace fensterpruefung;

Q_DECLARE_METATYPE(Zieleinheit)

namespace {

bool istMarkiert(const QTableWidget *g, int spalte, int zeile)
{
    const QTableWidgetItem *i = g->item(zeile, spalte);
    return i && i->data(Qt::FontRole).isValid() && i->font().bold() && i->data(Qt::BackgroundRole).isValid();
}

// Every marked cell of a grid as "column,row".
QStringList markierungen(const QTableWidget *g)
{
    QStringList m;
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columnCount(); ++c)
            if (istMarkiert(g, c, r) || (r > 0 && c > 1 && g->item(r, c) && g->item(r, c)->data(Qt::FontRole).isValid()))
                m << QString("%1,%2").arg(c).arg(r);
    return m;
}

QStringList zielzeile(const QTableWidget *g, int zeile)
{
    QStringList z;
    for (int c = 0; c < g->columnCount(); ++c)
        z << TF_Tabelle::zellentext(g, c, zeile).trimmed();
    return z;
}

// The darkest grey value a widget paints inside a rectangle (its own
// coordinates): the colour of its text.
int dunkelsterGrauwert(QWidget *w, const QRect &bereich)
{
    const QImage bild = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int dunkelst = 255;
    const QRect r = bereich.intersected(bild.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            dunkelst = std::min(dunkelst, qGray(bild.pixel(x, y)));
    return dunkelst;
}

QByteArray dateiInhalt(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

} // namespace

class tst_Zielmengenseite : public QObject
{
    Q_OBJECT
    std::unique_ptr<fensterpruefung::Tabellenfenster> m_t;
    TF_Tabelle *m_f = nullptr;

    QString datei() const { return m_t->datei(); }

    // As a user does it: click into the field, replace its text, leave it
    // with Tab (or end it with another key).
    void eintippen(tinputCur *feld, const QString &text, Qt::Key ende = Qt::Key_Tab)
    {
        if (feld == teile(m_f).zielmengenFeld)
            teile(m_f).PageControl1->setCurrentWidget(teile(m_f).zielmengenSeite);
        QVERIFY(m_t->eintippen(feld, text, ende));
        if (ende == Qt::Key_Tab)
            QVERIFY(QApplication::focusWidget() != feld);
    }
    void zielEintippen(const QString &text, Qt::Key ende = Qt::Key_Tab) { eintippen(teile(m_f).zielmengenFeld, text, ende); }
    // The unit chosen with the keyboard, as from the wanted rate's field.
    void einheitWaehlen(Zieleinheit einheit)
    {
        teile(m_f).zieleinheitWahl->setFocus(Qt::TabFocusReason);
        QTest::keyClick(teile(m_f).zieleinheitWahl, einheit == Zieleinheit::KgNJeHektar ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(m_f->zieleinheit(), einheit);
    }

private slots:
    void initTestCase()
    {
        setzeDeutscheFormate();
    }
    void init()
    {
        const QString fehler = fensterpruefung::fensterFuerTest(m_t, m_f);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }
    void cleanup() { fensterpruefung::fensterNachTest(m_t, m_f); }

    void seiteUndFeld();
    void zwanzigEintippen();
    void ersteEingabeBringtDieTabelle();
    void einheitKgN();
    void einheitRechnetUm_data();
    void einheitRechnetUm();
    void ausserhalbDerTabelleGrau();
    void ohneZielmengeNichtsMarkiert();
    void markierungFolgtDerTabelle();
    void neueEingabenGelten_data();
    void neueEingabenGelten();
    void abgelehnteEingabe();
    void veraltet();
    void veraltetNachAbgelehntemOeffnen();
    void breitenWieEingegeben();
    void dunklePalette();
    void gespeichertUndWiedergefunden();
    void ohneZielmengeBleibtDerSatz();
    void listeGedruckt();
};

void tst_Zielmengenseite::seiteUndFeld()
{
    QVERIFY(teile(m_f).PageControl1->count() >= 3);
    QCOMPARE(teile(m_f).PageControl1->tabText(2), QString("Zielmenge"));
    QCOMPARE(teile(m_f).PageControl1->widget(2), teile(m_f).zielmengenSeite);
    QVERIFY(teile(m_f).zielmengenSeite->isAncestorOf(teile(m_f).zielmengenFeld));
    QVERIFY(teile(m_f).zielmengenSeite->isAncestorOf(teile(m_f).zielmengenGitter));
    QCOMPARE(teile(m_f).zieleinheitWahl->count(), 2);
    QCOMPARE(teile(m_f).zieleinheitWahl->itemText(0), QString("m³/ha"));
    QCOMPARE(teile(m_f).zieleinheitWahl->itemText(1), QString("kg N/ha"));
    QCOMPARE(teile(m_f).zielmengenGitter->columnCount(), 5);
    QCOMPARE(teile(m_f).zielmengenGitter->rowCount(), 10);
    QCOMPARE(teile(m_f).zielmengenGitter->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(zielzeile(teile(m_f).zielmengenGitter, 0), (QStringList{"Arbeitsbreite (m)", "Geschwindigkeit (km/h)",
                                                          "Strecke je Fass (m)", "kg N/ha", "Hinweis"}));
    // Every heading fits its column, above it in the fixed heading row.
    const QFontMetrics fm(teile(m_f).zielmengenGitter->font());
    for (int c = 0; c < 5; ++c)
        QVERIFY2(fm.horizontalAdvance(TF_Tabelle::zellentext(teile(m_f).zielmengenGitter, c, 0)) < teile(m_f).zielmengenGitter->columnWidth(c),
                 qPrintable(TF_Tabelle::zellentext(teile(m_f).zielmengenGitter, c, 0)));
    // Nothing is said before there is a wanted rate.
    QVERIFY(teile(m_f).zielUeberschrift->isHidden());
    for (QLabel *l : teile(m_f).legenden)
        QVERIFY(l->isHidden());

    // The same field as the others: length 15, two decimals, the bounds.
    tinputCur *f = teile(m_f).zielmengenFeld;
    QCOMPARE(f->EingFeldLaenge(), 15);
    QCOMPARE(f->Decimalstellen(), 2);
    QCOMPARE(f->MaxWert(), teile(m_f).tinputCur1->MaxWert());
    QCOMPARE(f->MinWert(), teile(m_f).tinputCur1->MinWert());
    QCOMPARE(f->width(), teile(m_f).tinputCur1->width());

    // Its filter beeps at what is no number, its focus handling formats.
    teile(m_f).PageControl1->setCurrentWidget(teile(m_f).zielmengenSeite);
    QTest::mouseClick(f, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), f);
    QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f, "2x0/,5");
    QCOMPARE(f->text(), QString("20,5"));
    QCOMPARE(m_t->toene.size(), 3);
    QTest::keyClick(f, Qt::Key_Tab);
    QCOMPARE(f->text(), QString("          20,50"));
    m_t->toene.clear();
    zielEintippen("99999999999");
    QCOMPARE(f->text(), QString(" 9999999.999,00"));
    QCOMPARE(m_t->toene, QList<Ton>{Ton::Frage});
    zielEintippen("E");
    QCOMPARE(m_t->hinweise, QStringList{"Ungültige Eingabe!"});
    QCOMPARE(f->text(), QString("           0,00"));
}

void tst_Zielmengenseite::zwanzigEintippen()
{
    QTest::mouseClick(teile(m_f).BitBtn4, Qt::LeftButton);
    QCOMPARE(gridsAbweichung(m_f), QString());
    const Gridinhalt vorher1 = inhalt(teile(m_f).StringGrid1), vorher2 = inhalt(teile(m_f).StringGrid2);

    zielEintippen("20");
    QCOMPARE(teile(m_f).zielmengenFeld->text(), QString("          20,00"));
    QVERIFY(m_t->hinweise.isEmpty());
    // Nine widths, each with the speed to drive.
    const QStringList breiten{"4", "5", "6", "8", "10", "12", "15", "18", "24"};
    for (int k = 0; k < 9; ++k) {
        const QStringList z = zielzeile(teile(m_f).zielmengenGitter, k + 1);
        QCOMPARE(z.at(0), breiten.at(k));
        QCOMPARE(z.at(3), QString("70,00"));
    }
    QCOMPARE(zielzeile(teile(m_f).zielmengenGitter, 6), (QStringList{"12", "4,29", "250", "70,00", ""}));
    QCOMPARE(TF_Tabelle::zellentext(teile(m_f).zielmengenGitter, 0, 6), QString("  12"));
    QCOMPARE(TF_Tabelle::zellentext(teile(m_f).zielmengenGitter, 1, 6), QString("   4,29"));
    // The page names the rate it answers.
    QVERIFY(!teile(m_f).zielUeberschrift->isHidden());
    QCOMPARE(teile(m_f).zielUeberschrift->text(), QString("Geschwindigkeit für 20,00 m³/ha"));

    // Both grids mark 4,50 km/h in the 12 m column (19,05 m³/ha), and one
    // row in each column whose speed lies between 4 and 12 km/h: 5 to
    // 12 m. 4 m would need 12,86 km/h, 15 to 24 m less than 4: their
    // columns are marked nowhere, and the page says why. The grids' texts
    // stay what they were.
    QVERIFY(istMarkiert(teile(m_f).StringGrid1, 7, 2));
    QVERIFY(istMarkiert(teile(m_f).StringGrid2, 7, 2));
    QCOMPARE(TF_Tabelle::zellentext(teile(m_f).StringGrid1, 7, 2), QString(" 19,05"));
    QStringList spalten;
    for (const QString &m : markierungen(teile(m_f).StringGrid1))
        spalten << m.section(u',', 0, 0);
    spalten.sort();
    QCOMPARE(spalten, (QStringList{"3", "4", "5", "6", "7"}));
    const QStringList hinweise{"zu schnell", "", "", "", "", "", "zu langsam", "zu langsam", "zu langsam"};
    for (int k = 0; k < 9; ++k)
        QCOMPARE(zielzeile(teile(m_f).zielmengenGitter, k + 1).at(4), hinweise.at(k));
    QCOMPARE(markierungen(teile(m_f).StringGrid2), markierungen(teile(m_f).StringGrid1));
    QCOMPARE(inhalt(teile(m_f).StringGrid1), vorher1);
    QCOMPARE(inhalt(teile(m_f).StringGrid2), vorher2);
    // Under both grids, what the bold cells mean.
    for (QLabel *l : teile(m_f).legenden) {
        QVERIFY(!l->isHidden());
        QCOMPARE(l->text(), QString("Fett: Zeile am nächsten an der gewünschten Ausbringmenge"));
    }
    QCOMPARE(teile(m_f).legenden[0]->parentWidget(), teile(m_f).TabSheet1);
    QCOMPARE(teile(m_f).legenden[1]->parentWidget(), teile(m_f).TabSheet2);
    QVERIFY(teile(m_f).TabSheet1->layout()->indexOf(teile(m_f).legenden[0]) > teile(m_f).TabSheet1->layout()->indexOf(teile(m_f).StringGrid1));
}

void tst_Zielmengenseite::ersteEingabeBringtDieTabelle()
{
    // No file, no table yet: the wanted rate is the first thing typed.
    QCOMPARE(TF_Tabelle::zellentext(teile(m_f).StringGrid1, 0, 0), QString());
    zielEintippen("20");
    QCOMPARE(gridsAbweichung(m_f), QString());
    QCOMPARE(zielzeile(teile(m_f).zielmengenGitter, 6), (QStringList{"12", "4,29", "250", "70,00", ""}));
    QVERIFY(istMarkiert(teile(m_f).StringGrid1, 7, 2));
}

void tst_Zielmengenseite::einheitKgN()
{
    m_f->BitBtn4Click();
    einheitWaehlen(Zieleinheit::KgNJeHektar);
    zielEintippen("60");
    QCOMPARE(QApplication::focusWidget(), teile(m_f).zieleinheitWahl);
    QCOMPARE(zielzeile(teile(m_f).zielmengenGitter, 0), (QStringList{"Arbeitsbreite (m)", "Geschwindigkeit (km/h)",
                                                          "Strecke je Fass (m)", "m³/ha", "Hinweis"}));
    QCOMPARE(zielzeile(teile(m_f).zielmengenGitter, 7), (QStringList{"15", "4,00", "233", "17,14", ""}));
    QCOMPARE(teile(m_f).zielUeberschrift->text(), QString("Geschwindigkeit für 60,00 kg N/ha"));
    // 60,00 kg N/ha: at 15 m exactly the 4,00 km/h row of the kg N grid.
    QVERIFY(istMarkiert(teile(m_f).StringGrid1, 8, 1));
    QVERIFY(istMarkiert(teile(m_f).StringGrid2, 8, 1));
}

// Choosing the other unit keeps the amount and says it in that unit, as
// the page's other column does: R × N / 10 000 one way, R / N × 10 000 the
// other, then as the field shows it. The speeds stay (within that
// rounding).
void tst_Zielmengenseite::einheitRechnetUm_data()
{
    QTest::addColumn<QString>("eingetippt");
    QTest::addColumn<Zieleinheit>("von");
    QTest::addColumn<QString>("umgerechnet");
    QTest::addColumn<QStringList>("zeile12m"); // the 12 m row after the change

    QTest::newRow("20 m³/ha are 70 kg N/ha") << "20" << Zieleinheit::KubikmeterJeHektar << "70,00"
                                             << QStringList{"12", "4,29", "250", "20,00", ""};
    QTest::newRow("70 kg N/ha are 20 m³/ha") << "70" << Zieleinheit::KgNJeHektar << "20,00"
                                             << QStringList{"12", "4,29", "250", "70,00", ""};
    // 17,142857… shows as 17,14: 12 m then drives 5,0000 km/h.
    QTest::newRow("60 kg N/ha are 17,14 m³/ha") << "60" << Zieleinheit::KgNJeHektar << "17,14"
                                                << QStringList{"12", "5,00", "292", "59,99", ""};
}

void tst_Zielmengenseite::einheitRechnetUm()
{
    QFETCH(QString, eingetippt);
    QFETCH(Zieleinheit, von);
    QFETCH(QString, umgerechnet);
    QFETCH(QStringList, zeile12m);
    const Zieleinheit nach = von == Zieleinheit::KgNJeHektar ? Zieleinheit::KubikmeterJeHektar : Zieleinheit::KgNJeHektar;

    m_f->BitBtn4Click();
    einheitWaehlen(von);
    zielEintippen(eingetippt);
    const QString vorher = zielzeile(teile(m_f).zielmengenGitter, 6).at(1);
    einheitWaehlen(nach);
    QCOMPARE(teile(m_f).zielmengenFeld->text().trimmed(), umgerechnet);
    QCOMPARE(teile(m_f).zielUeberschrift->text(),
             QString("Geschwindigkeit für %1 %2").arg(umgerechnet, zieleinheitText(nach)));
    QCOMPARE(zielzeile(teile(m_f).zielmengenGitter, 6), zeile12m);
    if (von == Zieleinheit::KubikmeterJeHektar)
        QCOMPARE(zielzeile(teile(m_f).zielmengenGitter, 6).at(1), vorher);
    QVERIFY(m_t->hinweise.isEmpty());
    QVERIFY(!m_f->istVeraltet());

    // And back: what was typed, but for the field's rounding.
    einheitWaehlen(von);
    QCOMPARE(m_f->zieleinheit(), von);
    if (umgerechnet != "17,14")
        QCOMPARE(teile(m_f).zielmengenFeld->text().trimmed(), eingetippt + ",00");
    else
        QCOMPARE(teile(m_f).zielmengenFeld->text().trimmed(), QString("59,99"));

    // Without an N content there is nothing to convert with: the unit
    // stays, and the computation names what is missing.
    eintippen(teile(m_f).tinputCur3, "0");
    const QString jetzt = teile(m_f).zielmengenFeld->text();
    einheitWaehlen(von); // the keyboard does not move past the end
    teile(m_f).zieleinheitWahl->setCurrentIndex(nach == Zieleinheit::KgNJeHektar ? 1 : 0);
    m_f->zieleinheitGewechselt();
    QCOMPARE(m_f->zieleinheit(), von);
    QCOMPARE(teile(m_f).zielmengenFeld->text(), jetzt);
    QCOMPARE(m_t->hinweise, QStringList{"Bitte erfassen Sie den N-gehalt der Gülle!"});
    QCOMPARE(QApplication::focusWidget(), teile(m_f).tinputCur3);
}

void tst_Zielmengenseite::ausserhalbDerTabelleGrau()
{
    m_f->BitBtn4Click();
    zielEintippen("10");
    // 4 m needs 25,71 km/h, the table ends at 12; 18 m needs 5,71, inside.
    const QTableWidgetItem *schnell = teile(m_f).zielmengenGitter->item(1, 1);
    QCOMPARE(schnell->text().trimmed(), QString("25,71"));
    QCOMPARE(schnell->foreground().color(), QColor(Qt::gray));
    QCOMPARE(schnell->toolTip(), QString("Außerhalb der Geschwindigkeiten der Tabelle (4,00 bis 12,00 km/h)"));
    QCOMPARE(TF_Tabelle::zellentext(teile(m_f).zielmengenGitter, 4, 1), QString("zu schnell"));
    const QTableWidgetItem *drin = teile(m_f).zielmengenGitter->item(8, 1);
    QCOMPARE(drin->text().trimmed(), QString("5,71"));
    QVERIFY(!drin->data(Qt::ForegroundRole).isValid());
    QVERIFY(drin->toolTip().isEmpty());

    // A wanted rate that suits 4 m takes its grey away again.
    zielEintippen("64,29");
    QCOMPARE(teile(m_f).zielmengenGitter->item(1, 1)->text(), QString("   4,00"));
    QVERIFY(!teile(m_f).zielmengenGitter->item(1, 1)->data(Qt::ForegroundRole).isValid());
    QVERIFY(teile(m_f).zielmengenGitter->item(1, 1)->toolTip().isEmpty());
    QCOMPARE(TF_Tabelle::zellentext(teile(m_f).zielmengenGitter, 4, 1), QString());
}

void tst_Zielmengenseite::ohneZielmengeNichtsMarkiert()
{
    m_f->BitBtn4Click();
    QCOMPARE(markierungen(teile(m_f).StringGrid1), QStringList());
    zielEintippen("20");
    QCOMPARE(markierungen(teile(m_f).StringGrid1).size(), 5);
    for (const char *nichts : {"0", "-5"}) {
        zielEintippen(nichts);
        QCOMPARE(markierungen(teile(m_f).StringGrid1), QStringList());
        QCOMPARE(markierungen(teile(m_f).StringGrid2), QStringList());
        for (int r = 1; r < 10; ++r)
            QCOMPARE(zielzeile(teile(m_f).zielmengenGitter, r), QStringList(5, QString()));
        QVERIFY(!m_f->zielmenge());
        QVERIFY(teile(m_f).zielUeberschrift->isHidden());
        for (QLabel *l : teile(m_f).legenden)
            QVERIFY(l->isHidden());
    }
}

void tst_Zielmengenseite::markierungFolgtDerTabelle()
{
    m_f->BitBtn4Click();
    zielEintippen("20");
    // Fewer rows: 4 to 5 km/h; only 12 m (4,29 km/h) still fits: 19,05
    // at 4,50 km/h.
    teile(m_f).tinputCur5->setText("5");
    m_f->BitBtn4Click();
    QCOMPARE(teile(m_f).StringGrid1->rowCount(), 4);
    QCOMPARE(gridsAbweichung(m_f), QString());
    QCOMPARE(markierungen(teile(m_f).StringGrid1), QStringList{"7,2"});
    QCOMPARE(zielzeile(teile(m_f).zielmengenGitter, 5).at(4), QString("zu schnell"));
    // And back to 4 to 12: exactly the marks of the new table, none left over.
    teile(m_f).tinputCur5->setText("12");
    m_f->BitBtn4Click();
    QStringList soll;
    const std::optional<Zieltabelle> z = m_f->zielmenge();
    QVERIFY(z);
    for (int k = 0; k < 9; ++k)
        if (z->markiert[size_t(k)] >= 0)
            soll << QString("%1,%2").arg(k + 2).arg(z->markiert[size_t(k)] + 1);
    QStringList ist = markierungen(teile(m_f).StringGrid1);
    std::sort(soll.begin(), soll.end());
    std::sort(ist.begin(), ist.end());
    QCOMPARE(ist, soll);
    QCOMPARE(markierungen(teile(m_f).StringGrid2).size(), 5);
}

// Whichever way the wanted rate is taken, it is computed with the inputs
// on screen: N 5 instead of 3,5 makes 60 kg N/ha 12 m³/ha, and 12 m then
// drives 7,14 km/h, not the 5,00 of N 3,5 (which would spread 86 kg N/ha).
void tst_Zielmengenseite::neueEingabenGelten_data()
{
    QTest::addColumn<QString>("wie");
    QTest::newRow("leaving the field") << "Tab";
    QTest::newRow("Enter in the field") << "Enter";
    QTest::newRow("choosing the unit") << "Einheit";
}

void tst_Zielmengenseite::neueEingabenGelten()
{
    QFETCH(QString, wie);
    m_f->BitBtn4Click();
    if (wie == "Einheit") {
        // 12 m³/ha, then N 5: the change of unit makes them 60 kg N/ha.
        zielEintippen("12");
        eintippen(teile(m_f).tinputCur3, "5");
        einheitWaehlen(Zieleinheit::KgNJeHektar);
        QCOMPARE(teile(m_f).zielmengenFeld->text().trimmed(), QString("60,00"));
    } else {
        einheitWaehlen(Zieleinheit::KgNJeHektar);
        eintippen(teile(m_f).tinputCur3, "5");
        zielEintippen("60", wie == "Enter" ? Qt::Key_Return : Qt::Key_Tab);
    }
    QCOMPARE(zielzeile(teile(m_f).zielmengenGitter, 6), (QStringList{"12", "7,14", "417", "12,00", ""}));
    QCOMPARE(gridsAbweichung(m_f), QString());
    QCOMPARE(TF_Tabelle::zellentext(teile(m_f).StringGrid2, 2, 1), QString("321,43"));
    QVERIFY(!m_f->istVeraltet());
    QVERIFY(m_t->hinweise.isEmpty());
    if (wie == "Enter") {
        // Enter keeps the focus in the field, its text in the edit form.
        QCOMPARE(QApplication::focusWidget(), teile(m_f).zielmengenFeld);
        QCOMPARE(teile(m_f).zielmengenFeld->text(), QString("60,00"));
    }
}

// A refused input is refused however the wanted rate is taken, with the
// message "Tabelle neu berechnen" gives, once.
void tst_Zielmengenseite::abgelehnteEingabe()
{
    DU_druckInitialisieren();
    Aufzeichnung papier;
    setDruckziel(&papier);
    m_f->BitBtn4Click();
    eintippen(teile(m_f).tinputCur1, "50");
    const Gridinhalt vorher = inhalt(teile(m_f).StringGrid1);
    const QStringList meldung{"Bitte erfassen Sie den Fassinhalt in Liter!"};

    zielEintippen("20");
    QCOMPARE(m_t->hinweise, meldung);
    QCOMPARE(QApplication::focusWidget(), teile(m_f).tinputCur1);
    QVERIFY(Abbruch);
    QCOMPARE(inhalt(teile(m_f).StringGrid1), vorher);
    QVERIFY(!m_f->zielmenge());

    m_t->hinweise.clear();
    zielEintippen("30", Qt::Key_Return);
    QCOMPARE(m_t->hinweise, meldung);

    // Leaving the field by clicking "Liste drucken" reports it once, and
    // prints nothing.
    m_t->hinweise.clear();
    teile(m_f).PageControl1->setCurrentWidget(teile(m_f).zielmengenSeite);
    QTest::mouseClick(teile(m_f).zielmengenFeld, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), teile(m_f).zielmengenFeld);
    QTest::keyClicks(teile(m_f).zielmengenFeld, "5");
    QTest::mouseClick(teile(m_f).BitBtn2, Qt::LeftButton);
    setDruckziel(nullptr);
    QCOMPARE(m_t->hinweise, meldung);
    QVERIFY(!papier.auftragBegonnen());
}

// After an input changes, every page says that its table is stale and
// greys it, until the next computation; an input changed and changed back
// is no change.
void tst_Zielmengenseite::veraltet()
{
    m_f->BitBtn4Click();
    zielEintippen("20");
    teile(m_f).PageControl1->setCurrentWidget(teile(m_f).TabSheet1);
    QCoreApplication::processEvents();
    const auto hinweiseSichtbar = [this] {
        int n = 0;
        for (QLabel *l : teile(m_f).veraltetHinweise) {
            if (!l->isHidden()) {
                ++n;
                if (l->text() != QString("Die Eingaben wurden geändert – bitte „Tabelle neu berechnen“ klicken."))
                    return -1;
            }
        }
        return n;
    };
    // Text colour of the first rate cell, as painted.
    const auto textfarbe = [this] {
        QTableWidget *g = teile(m_f).StringGrid1;
        return dunkelsterGrauwert(g->viewport(), g->visualItemRect(g->item(1, 2)));
    };
    const int oben = teile(m_f).StringGrid1->geometry().top();
    QCOMPARE(hinweiseSichtbar(), 0);
    const int frisch = textfarbe();
    const int grau = qGray(teile(m_f).StringGrid1->palette().color(QPalette::Disabled, QPalette::Text).rgb());
    QVERIFY2(frisch < grau - 40, qPrintable(QString("%1 %2").arg(frisch).arg(grau)));

    eintippen(teile(m_f).tinputCur5, "10");
    QVERIFY(m_f->istVeraltet());
    QCOMPARE(hinweiseSichtbar(), 4);
    QCOMPARE(teile(m_f).veraltetHinweise[0]->parentWidget(), teile(m_f).TabSheet1);
    QCOMPARE(teile(m_f).veraltetHinweise[2]->parentWidget(), teile(m_f).zielmengenSeite);
    for (Tabellengitter *g : {teile(m_f).StringGrid1, teile(m_f).StringGrid2, teile(m_f).zielmengenGitter})
        QVERIFY(g->istVeraltet());
    QCoreApplication::processEvents();
    QVERIFY(teile(m_f).StringGrid1->geometry().top() > oben);
    QVERIFY(teile(m_f).veraltetHinweise[0]->geometry().bottom() <= teile(m_f).StringGrid1->geometry().top());
    QVERIFY2(qAbs(textfarbe() - grau) < 40, qPrintable(QString("%1 %2").arg(textfarbe()).arg(grau)));

    // Changed back: the table is the fields' again.
    eintippen(teile(m_f).tinputCur5, "12");
    QCOMPARE(hinweiseSichtbar(), 0);
    QVERIFY(!teile(m_f).StringGrid1->istVeraltet());

    // A width and the wanted rate count too; computing clears it.
    eintippen(teile(m_f).tinputCur16, "25");
    QCOMPARE(hinweiseSichtbar(), 4);
    QTest::mouseClick(teile(m_f).BitBtn4, Qt::LeftButton);
    QCOMPARE(hinweiseSichtbar(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(teile(m_f).StringGrid1->geometry().top(), oben);
    QVERIFY(textfarbe() < grau - 40);
    teile(m_f).zielmengenFeld->setText("30");
    teile(m_f).zielmengenFeld->setFocus();
    QTest::mouseClick(teile(m_f).BitBtn1, Qt::LeftButton); // "Ende": saved, not computed
    QVERIFY(!m_f->isVisible());
    QVERIFY(m_t->hinweise.isEmpty());

    // A refused computation leaves the table stale.
    QVERIFY(fensterOeffnen(m_f));
    QTRY_VERIFY(!m_f->istVeraltet());
    eintippen(teile(m_f).tinputCur2, "5");
    QVERIFY(m_f->istVeraltet());
    m_f->BitBtn4Click();
    QCOMPARE(m_t->hinweise, QStringList{"Bitte erfassen Sie die Fassentleerungszeit in Sekunden!"});
    QVERIFY(m_f->istVeraltet());
}

// A calculation opened whose inputs are refused: its values stand in the
// fields, so the pages say that their results are the previous ones.
void tst_Zielmengenseite::veraltetNachAbgelehntemOeffnen()
{
    zielEintippen("20");
    QVERIFY(!m_f->istVeraltet());
    Eingabesatz klein = standardEingaben();
    klein.Fassinhalt = 500'000; // 50 l
    // The calculations' folder is made in the user's data folder: the test's own.
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_t->ordner()));
    const auto zurueck = qScopeGuard([&] { qputenv("XDG_DATA_HOME", xdg); });
    const QString pfad = QDir(m_t->ordner()).filePath("klein.varno");
    QVERIFY(berechnungSpeichern(pfad, klein));
    const Dateiwahl::Dialog::Ersatz waehlen{Dateiwahl::oeffnenDialog(),
                                            [&](QWidget *, const QString &, const QString &, const QString &) { return pfad; }};
    m_f->berechnungOeffnen();
    QCOMPARE(m_t->hinweise, QStringList{"Bitte erfassen Sie den Fassinhalt in Liter!"});
    QVERIFY(m_f->istVeraltet());
    for (QLabel *l : teile(m_f).veraltetHinweise)
        QVERIFY(!l->isHidden());
    for (Tabellengitter *g : {teile(m_f).StringGrid1, teile(m_f).StringGrid2, teile(m_f).zielmengenGitter,
                              teile(m_f).feldplanSeite->feldplanGitter()})
        QVERIFY(g->istVeraltet());
}

// The page writes each width as its field holds it, the grids' headings
// rounded as ever.
void tst_Zielmengenseite::breitenWieEingegeben()
{
    eintippen(teile(m_f).tinputCur8, "7,5");
    eintippen(teile(m_f).tinputCur9, "12,5");
    m_f->BitBtn4Click();
    zielEintippen("20");
    QCOMPARE(zielzeile(teile(m_f).zielmengenGitter, 1), (QStringList{"7,5", "6,86", "400", "70,00", ""}));
    QCOMPARE(zielzeile(teile(m_f).zielmengenGitter, 2), (QStringList{"12,5", "4,11", "240", "70,00", ""}));
    QCOMPARE(zielzeile(teile(m_f).zielmengenGitter, 9).at(0), QString("24"));
    QCOMPARE(TF_Tabelle::zellentext(teile(m_f).StringGrid1, 2, 0), BetragAlsText(3, 0, 75'000));
    QVERIFY(m_f->csvText().contains("\n7,5;6,86;400;70,00;\n12,5;4,11;240;70,00;\n"));
}

// The marked cells stay black on amber on a dark desktop, where the text
// colour is light.
void tst_Zielmengenseite::dunklePalette()
{
    const QPalette vorher = QApplication::palette();
    QPalette dunkel = vorher;
    for (auto rolle : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button})
        dunkel.setColor(rolle, QColor(35, 35, 35));
    for (auto rolle : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dunkel.setColor(rolle, QColor(240, 240, 240));
    QApplication::setPalette(dunkel);
    m_f->BitBtn4Click();
    zielEintippen("20");
    teile(m_f).PageControl1->setCurrentWidget(teile(m_f).TabSheet1);
    QCoreApplication::processEvents();
    QTableWidget *g = teile(m_f).StringGrid1;
    QVERIFY(istMarkiert(g, 7, 2));
    const QRect zelle = g->visualItemRect(g->item(2, 7));
    const QImage bild = g->viewport()->grab().toImage();
    const int grauwert = dunkelsterGrauwert(g->viewport(), zelle);
    const QColor hintergrund = bild.pixelColor(zelle.topLeft() + QPoint(2, 2));
    QApplication::setPalette(vorher);
    QCOMPARE(hintergrund, QColor(255, 222, 120));
    QVERIFY2(grauwert < 80, qPrintable(QString::number(grauwert)));
}

void tst_Zielmengenseite::gespeichertUndWiedergefunden()
{
    m_f->BitBtn4Click();
    einheitWaehlen(Zieleinheit::KgNJeHektar);
    zielEintippen("60");
    QTest::mouseClick(teile(m_f).BitBtn1, Qt::LeftButton); // "Ende" saves
    QVERIFY(!m_f->isVisible());
    const QByteArray gespeichert = dateiInhalt(datei());
    QCOMPARE(gespeichert.size(), 281);
    QCOMPARE(gespeichert.mid(181, 13).toHex(' '), QByteArray("5a 49 45 4c 02 c0 27 09 00 00 00 00 00"));
    QCOMPARE(gespeichert.left(181), satzbytes::standardSatz().left(181));
    QCOMPARE(gespeichert.mid(194), QByteArray(87, '\0'));

    // Meanwhile the field changes; the next opening brings the saved rate.
    teile(m_f).zielmengenFeld->setText("1");
    teile(m_f).zieleinheitWahl->setCurrentIndex(0);
    QVERIFY(fensterOeffnen(m_f));
    QTRY_COMPARE(teile(m_f).zielmengenFeld->text(), QString("          60,00"));
    QCOMPARE(teile(m_f).zieleinheitWahl->currentIndex(), 1);
    QCOMPARE(zielzeile(teile(m_f).zielmengenGitter, 7), (QStringList{"15", "4,00", "233", "17,14", ""}));
    QVERIFY(istMarkiert(teile(m_f).StringGrid1, 8, 1));

    // A wanted rate taken away is saved as none, still behind its tag.
    zielEintippen("0");
    m_f->close();
    QCOMPARE(dateiInhalt(datei()).mid(181, 13).toHex(' '), QByteArray("5a 49 45 4c 02 00 00 00 00 00 00 00 00"));
}

void tst_Zielmengenseite::ohneZielmengeBleibtDerSatz()
{
    // A record whose reserve another program filled: loaded, computed,
    // closed without a wanted rate, it goes back with those bytes intact.
    QByteArray satz = satzbytes::standardSatz();
    for (int i = 181; i < 281; ++i)
        satz[i] = char(i);
    {
        QFile f(datei());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(satz);
    }
    m_f->hide();
    QVERIFY(fensterOeffnen(m_f));
    QTRY_COMPARE(teile(m_f).tinputCur1->text().trimmed(), QString("6.000,00"));
    QCOMPARE(gridsAbweichung(m_f), QString());
    QCOMPARE(teile(m_f).zielmengenFeld->text(), QString("           0,00"));
    QCOMPARE(markierungen(teile(m_f).StringGrid1), QStringList());
    m_f->close();
    QCOMPARE(dateiInhalt(datei()).toHex(' '), satz.toHex(' '));

    // And a fresh start that never sees a wanted rate writes the default
    // record byte for byte.
    QVERIFY(QFile::remove(datei()));
    eingabepufferLeeren();
    TF_Tabelle neu;
    QVERIFY(fensterOeffnen(&neu));
    neu.BitBtn4Click();
    teile(&neu).PageControl1->setCurrentWidget(teile(&neu).zielmengenSeite);
    neu.close();
    QCOMPARE(dateiInhalt(datei()).toHex(' '), satzbytes::standardSatz().toHex(' '));
}

void tst_Zielmengenseite::listeGedruckt()
{
    // "Liste drucken" finds the speeds on paper: after the table, on a page
    // of their own with the default 17 rows, the marked rate bold.
    DU_druckInitialisieren();
    Aufzeichnung papier;
    setDruckziel(&papier);
    m_f->BitBtn4Click();
    zielEintippen("20");
    QTest::mouseClick(teile(m_f).BitBtn2, Qt::LeftButton);
    setDruckziel(nullptr);
    QVERIFY(!Abbruch);
    QCOMPARE(papier.seiten(), 2);
    QCOMPARE(papier.zeile(2, druckseite::textY(70)), QString("Geschwindigkeit für 20,00 m³/ha"));
    QCOMPARE(papier.zeile(2, druckseite::textY(110 + 50)).simplified(), QString("12 4,29 250 70,00"));
    QCOMPARE(papier.zeile(2, druckseite::textY(110)).simplified(), QString("4 12,86 750 70,00zu schnell"));
    // Bold: 19,05 at 4,50 km/h and 12 m; nothing in the 4 m column, whose
    // speed lies beyond the table.
    bool fett1905 = false, fett4m = false;
    for (const Aufzeichnung::Text &t : papier.texte()) {
        fett1905 |= t.fett && t.y == druckseite::textY(205) && t.x == druckseite::schmalX(79) && t.text == "5";
        fett4m |= t.fett && t.x >= druckseite::schmalX(20) && t.x < druckseite::schmalX(30);
    }
    QVERIFY(fett1905);
    QVERIFY(!fett4m);
}

QTEST_MAIN(tst_Zielmengenseite)
#include "tst_Zielmengenseite.moc"

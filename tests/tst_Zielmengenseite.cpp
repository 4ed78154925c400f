// The "Zielmenge" page as a user works it: a wanted rate typed into its
// field, the unit chosen, the speeds read off the page's grid, the nearest
// rows marked in both grids, and the wanted rate saved and found again.

#include "Aufzeichnung.h"
#include "Druckseite.h"
#include "Fensterpruefung.h"
#include "Satzbytes.h"

#include "dialogs/DU_basis.h"
#include "platform/Hinweisbox.h"
#include "platform/Toene.h"
#include "print/DU_druck.h"
#include "table/VA_Eingabedatei.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace fensterpruefung;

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

QByteArray dateiInhalt(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

} // namespace

class tst_Zielmengenseite : public QObject
{
    Q_OBJECT
    QTemporaryDir *m_dir = nullptr;
    TF_Tabelle *m_f = nullptr;
    QStringList m_hinweise;
    QList<Ton> m_toene;

    QString datei() const { return m_dir->filePath("VArno.DAT"); }

    // As a user does it: click into the field, replace its text, leave it
    // with Tab.
    void zielEintippen(const QString &text)
    {
        m_f->PageControl1->setCurrentWidget(m_f->TabSheet3);
        QTest::mouseClick(m_f->tinputCur17, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), m_f->tinputCur17);
        QTest::keyClick(m_f->tinputCur17, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(m_f->tinputCur17, text);
        QTest::keyClick(m_f->tinputCur17, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != m_f->tinputCur17);
    }

private slots:
    void initTestCase()
    {
        setzeDeutscheFormate();
        Hinweisbox::setFaenger([this](const QString &t) { m_hinweise << t; });
        Toene::setZaehler([this](Ton t) { m_toene << t; });
    }
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        Progpath = m_dir->path();
        eingabepufferLeeren();
        m_f = new TF_Tabelle;
        QVERIFY(fensterOeffnen(m_f));
        m_hinweise.clear();
        m_toene.clear();
    }
    void cleanup()
    {
        m_f->hide();
        delete m_f;
        delete m_dir;
    }

    void seiteUndFeld();
    void zwanzigEintippen();
    void ersteEingabeBringtDieTabelle();
    void einheitKgN();
    void ausserhalbDerTabelleGrau();
    void ohneZielmengeNichtsMarkiert();
    void markierungFolgtDerTabelle();
    void gespeichertUndWiedergefunden();
    void ohneZielmengeBleibtDerSatz();
    void listeDrucken();
};

void tst_Zielmengenseite::seiteUndFeld()
{
    QCOMPARE(m_f->PageControl1->count(), 3);
    QCOMPARE(m_f->PageControl1->tabText(2), QString("Zielmenge"));
    QCOMPARE(m_f->PageControl1->widget(2), m_f->TabSheet3);
    QVERIFY(m_f->TabSheet3->isAncestorOf(m_f->tinputCur17));
    QVERIFY(m_f->TabSheet3->isAncestorOf(m_f->StringGrid3));
    QCOMPARE(m_f->ComboBox1->count(), 2);
    QCOMPARE(m_f->ComboBox1->itemText(0), QString("m³/ha"));
    QCOMPARE(m_f->ComboBox1->itemText(1), QString("kg N/ha"));
    QCOMPARE(m_f->StringGrid3->columnCount(), 4);
    QCOMPARE(m_f->StringGrid3->rowCount(), 10);
    QCOMPARE(m_f->StringGrid3->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(zielzeile(m_f->StringGrid3, 0), (QStringList{"Arbeitsbreite", "km/h", "Strecke", "kg N/ha"}));

    // The same field as the others: length 15, two decimals, the bounds.
    tinputCur *f = m_f->tinputCur17;
    QCOMPARE(f->EingFeldLaenge(), 15);
    QCOMPARE(f->Decimalstellen(), 2);
    QCOMPARE(f->MaxWert(), m_f->tinputCur1->MaxWert());
    QCOMPARE(f->MinWert(), m_f->tinputCur1->MinWert());
    QCOMPARE(f->width(), m_f->tinputCur1->width());

    // Its filter beeps at what is no number, its focus handling formats.
    m_f->PageControl1->setCurrentWidget(m_f->TabSheet3);
    QTest::mouseClick(f, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), f);
    QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f, "2x0/,5");
    QCOMPARE(f->text(), QString("20,5"));
    QCOMPARE(m_toene.size(), 3);
    QTest::keyClick(f, Qt::Key_Tab);
    QCOMPARE(f->text(), QString("          20,50"));
    m_toene.clear();
    zielEintippen("99999999999");
    QCOMPARE(f->text(), QString(" 9999999.999,00"));
    QCOMPARE(m_toene, QList<Ton>{Ton::Frage});
    zielEintippen("E");
    QCOMPARE(m_hinweise, QStringList{"Ungültige Eingabe!"});
    QCOMPARE(f->text(), QString("           0,00"));
}

void tst_Zielmengenseite::zwanzigEintippen()
{
    QTest::mouseClick(m_f->BitBtn4, Qt::LeftButton);
    QCOMPARE(gridsAbweichung(m_f), QString());
    const Gridinhalt vorher1 = inhalt(m_f->StringGrid1), vorher2 = inhalt(m_f->StringGrid2);

    zielEintippen("20");
    QCOMPARE(m_f->tinputCur17->text(), QString("          20,00"));
    QVERIFY(m_hinweise.isEmpty());
    // Nine widths, each with the speed to drive.
    const QStringList breiten{"4", "5", "6", "8", "10", "12", "15", "18", "24"};
    for (int k = 0; k < 9; ++k) {
        const QStringList z = zielzeile(m_f->StringGrid3, k + 1);
        QCOMPARE(z.at(0), breiten.at(k));
        QCOMPARE(z.at(3), QString("70,00"));
    }
    QCOMPARE(zielzeile(m_f->StringGrid3, 6), (QStringList{"12", "4,29", "250", "70,00"}));
    QCOMPARE(TF_Tabelle::zellentext(m_f->StringGrid3, 1, 6), QString("   4,29"));

    // Both grids mark 4,50 km/h in the 12 m column (19,05 m³/ha), and one
    // row in every width column; their texts stay what they were.
    QVERIFY(istMarkiert(m_f->StringGrid1, 7, 2));
    QVERIFY(istMarkiert(m_f->StringGrid2, 7, 2));
    QCOMPARE(TF_Tabelle::zellentext(m_f->StringGrid1, 7, 2), QString(" 19,05"));
    QCOMPARE(markierungen(m_f->StringGrid1).size(), 9);
    QCOMPARE(markierungen(m_f->StringGrid2), markierungen(m_f->StringGrid1));
    QCOMPARE(inhalt(m_f->StringGrid1), vorher1);
    QCOMPARE(inhalt(m_f->StringGrid2), vorher2);
}

void tst_Zielmengenseite::ersteEingabeBringtDieTabelle()
{
    // No file, no table yet: the wanted rate is the first thing typed.
    QCOMPARE(TF_Tabelle::zellentext(m_f->StringGrid1, 0, 0), QString());
    zielEintippen("20");
    QCOMPARE(gridsAbweichung(m_f), QString());
    QCOMPARE(zielzeile(m_f->StringGrid3, 6), (QStringList{"12", "4,29", "250", "70,00"}));
    QVERIFY(istMarkiert(m_f->StringGrid1, 7, 2));
}

void tst_Zielmengenseite::einheitKgN()
{
    m_f->BitBtn4Click();
    zielEintippen("60");
    QCOMPARE(QApplication::focusWidget(), m_f->ComboBox1);
    QTest::keyClick(m_f->ComboBox1, Qt::Key_Down);
    QCOMPARE(m_f->ComboBox1->currentText(), QString("kg N/ha"));
    QCOMPARE(zielzeile(m_f->StringGrid3, 0), (QStringList{"Arbeitsbreite", "km/h", "Strecke", "m³/ha"}));
    QCOMPARE(zielzeile(m_f->StringGrid3, 7), (QStringList{"15", "4,00", "233", "17,14"}));
    // 17,14 m³/ha: at 15 m nearest 4,00 km/h (17,14 exactly).
    QVERIFY(istMarkiert(m_f->StringGrid1, 8, 1));

    QTest::keyClick(m_f->ComboBox1, Qt::Key_Up);
    QCOMPARE(zielzeile(m_f->StringGrid3, 0).at(3), QString("kg N/ha"));
    QCOMPARE(zielzeile(m_f->StringGrid3, 7).at(3), QString("210,00"));
}

void tst_Zielmengenseite::ausserhalbDerTabelleGrau()
{
    m_f->BitBtn4Click();
    zielEintippen("10");
    // 4 m needs 25,71 km/h, the table ends at 12; 18 m needs 5,71, inside.
    const QTableWidgetItem *schnell = m_f->StringGrid3->item(1, 1);
    QCOMPARE(schnell->text().trimmed(), QString("25,71"));
    QCOMPARE(schnell->foreground().color(), QColor(Qt::gray));
    QCOMPARE(schnell->toolTip(), QString("Außerhalb der Geschwindigkeiten der Tabelle (4,00 bis 12,00 km/h)"));
    const QTableWidgetItem *drin = m_f->StringGrid3->item(8, 1);
    QCOMPARE(drin->text().trimmed(), QString("5,71"));
    QVERIFY(!drin->data(Qt::ForegroundRole).isValid());
    QVERIFY(drin->toolTip().isEmpty());

    // A wanted rate that suits 4 m takes its grey away again.
    zielEintippen("64,29");
    QCOMPARE(m_f->StringGrid3->item(1, 1)->text(), QString("   4,00"));
    QVERIFY(!m_f->StringGrid3->item(1, 1)->data(Qt::ForegroundRole).isValid());
    QVERIFY(m_f->StringGrid3->item(1, 1)->toolTip().isEmpty());
}

void tst_Zielmengenseite::ohneZielmengeNichtsMarkiert()
{
    m_f->BitBtn4Click();
    QCOMPARE(markierungen(m_f->StringGrid1), QStringList());
    zielEintippen("20");
    QCOMPARE(markierungen(m_f->StringGrid1).size(), 9);
    for (const char *nichts : {"0", "-5"}) {
        zielEintippen(nichts);
        QCOMPARE(markierungen(m_f->StringGrid1), QStringList());
        QCOMPARE(markierungen(m_f->StringGrid2), QStringList());
        for (int r = 1; r < 10; ++r)
            QCOMPARE(zielzeile(m_f->StringGrid3, r), QStringList(4, QString()));
        QVERIFY(!m_f->zielmenge());
    }
}

void tst_Zielmengenseite::markierungFolgtDerTabelle()
{
    m_f->BitBtn4Click();
    zielEintippen("20");
    // Fewer rows: 4 to 5 km/h; every mark sits on a row still shown.
    m_f->tinputCur5->setText("5");
    m_f->BitBtn4Click();
    QCOMPARE(m_f->StringGrid1->rowCount(), 4);
    QCOMPARE(gridsAbweichung(m_f), QString());
    for (const QString &m : markierungen(m_f->StringGrid1))
        QVERIFY2(m.section(',', 1).toInt() < 4, qPrintable(m));
    QCOMPARE(markierungen(m_f->StringGrid1).size(), 9);
    // And back to 4 to 12: exactly the marks of the new table, none left over.
    m_f->tinputCur5->setText("12");
    m_f->BitBtn4Click();
    QStringList soll;
    const std::optional<Zieltabelle> z = m_f->zielmenge();
    QVERIFY(z);
    for (int k = 0; k < 9; ++k)
        soll << QString("%1,%2").arg(k + 2).arg(z->markiert[size_t(k)] + 1);
    QStringList ist = markierungen(m_f->StringGrid1);
    std::sort(soll.begin(), soll.end());
    std::sort(ist.begin(), ist.end());
    QCOMPARE(ist, soll);
    QCOMPARE(markierungen(m_f->StringGrid2).size(), 9);
}

void tst_Zielmengenseite::gespeichertUndWiedergefunden()
{
    m_f->BitBtn4Click();
    zielEintippen("60");
    QTest::keyClick(m_f->ComboBox1, Qt::Key_Down);
    QTest::mouseClick(m_f->BitBtn1, Qt::LeftButton); // "Ende" saves
    QVERIFY(!m_f->isVisible());
    const QByteArray gespeichert = dateiInhalt(datei());
    QCOMPARE(gespeichert.size(), 281);
    QCOMPARE(gespeichert.mid(181, 13).toHex(' '), QByteArray("5a 49 45 4c 02 c0 27 09 00 00 00 00 00"));
    QCOMPARE(gespeichert.left(181), satzbytes::standardSatz().left(181));
    QCOMPARE(gespeichert.mid(194), QByteArray(87, '\0'));

    // Meanwhile the field changes; the next opening brings the saved rate.
    m_f->tinputCur17->setText("1");
    m_f->ComboBox1->setCurrentIndex(0);
    QVERIFY(fensterOeffnen(m_f));
    QTRY_COMPARE(m_f->tinputCur17->text(), QString("          60,00"));
    QCOMPARE(m_f->ComboBox1->currentIndex(), 1);
    QCOMPARE(zielzeile(m_f->StringGrid3, 7), (QStringList{"15", "4,00", "233", "17,14"}));
    QVERIFY(istMarkiert(m_f->StringGrid1, 8, 1));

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
    QTRY_COMPARE(m_f->tinputCur1->text().trimmed(), QString("6.000,00"));
    QCOMPARE(gridsAbweichung(m_f), QString());
    QCOMPARE(m_f->tinputCur17->text(), QString("           0,00"));
    QCOMPARE(markierungen(m_f->StringGrid1), QStringList());
    m_f->close();
    QCOMPARE(dateiInhalt(datei()).toHex(' '), satz.toHex(' '));

    // And a fresh start that never sees a wanted rate writes the default
    // record byte for byte.
    QVERIFY(QFile::remove(datei()));
    eingabepufferLeeren();
    TF_Tabelle neu;
    QVERIFY(fensterOeffnen(&neu));
    neu.BitBtn4Click();
    neu.PageControl1->setCurrentWidget(neu.TabSheet3);
    neu.close();
    QCOMPARE(dateiInhalt(datei()).toHex(' '), satzbytes::standardSatz().toHex(' '));
}

void tst_Zielmengenseite::listeDrucken()
{
    // "Liste drucken" finds the speeds on paper: after the table, on a page
    // of their own with the default 17 rows, the marked rate bold.
    DU_druckInitialisieren();
    Aufzeichnung papier;
    setDruckziel(&papier);
    m_f->BitBtn4Click();
    zielEintippen("20");
    QTest::mouseClick(m_f->BitBtn2, Qt::LeftButton);
    setDruckziel(nullptr);
    QVERIFY(!Abbruch);
    QCOMPARE(papier.seiten(), 2);
    QCOMPARE(papier.zeile(2, druckseite::textY(70)), QString("Geschwindigkeit für 20,00 m³/ha"));
    QCOMPARE(papier.zeile(2, druckseite::textY(110 + 50)), QString(13, u' ') + "12      4,29       250     70,00");
    bool fett1905 = false;
    for (const Aufzeichnung::Text &t : papier.texte())
        fett1905 |= t.fett && t.y == druckseite::textY(205) && t.x == druckseite::schmalX(79) && t.text == "5";
    QVERIFY(fett1905);
}

QTEST_MAIN(tst_Zielmengenseite)
#include "tst_Zielmengenseite.moc"

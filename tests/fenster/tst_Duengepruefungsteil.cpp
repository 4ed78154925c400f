// The fertiliser check as a farmer works it: switched on, land use, red
// area and day chosen, the wanted rate typed on the "Zielmenge" page; the
// page says what the rules make of it, both grids mark the rates over the
// cap (every rate in a closed period), the settings are saved and come
// back, the day does not.

#include "Fensterpruefung.h"
#include "Satzbytes.h"

#include "basis/DU_basis.h"
#include "Duengepruefungsteil.h"
#include "dateien/VA_Eingabedatei.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include "Diagrammseite.h"

#include <QtTest>
#include <QSpinBox>

#include <memory>

using namespace fensterpruefung;

namespace {

bool ueberGrenzeGezeichnet(const QTableWidget *g, int spalte, int zeile)
{
    // Red text; on a hatched ground unless the wanted rate's amber is there.
    const QTableWidgetItem *i = g->item(zeile, spalte);
    const bool zielmarke = i && i->data(Qt::FontRole).isValid();
    return i && i->data(Qt::ForegroundRole).value<QBrush>().color() == QColor(200, 0, 0)
        && (zielmarke || i->data(Qt::BackgroundRole).value<QBrush>().style() == Qt::BDiagPattern);
}

} // namespace

class tst_Duengepruefungsteil : public QObject
{
    Q_OBJECT
    std::unique_ptr<fensterpruefung::Tabellenfenster> m_t;
    TF_Tabelle *m_f = nullptr;

    Duengepruefungsteil *teil() { return teile(m_f).duengepruefung; }

    void zielEintippen(const QString &text)
    {
        teile(m_f).PageControl1->setCurrentWidget(teile(m_f).zielmengenSeite);
        eintippen(teile(m_f).zielmengenFeld, text);
    }
    void eintippen(tinputCur *feld, const QString &text)
    {
        QVERIFY(m_t->eintippen(feld, text, Qt::Key_Tab));
    }
    // As the farmer sets it: a click on each box, a choice in each list.
    void einstellen(Nutzung nutzung, bool rot, const QDate &tag)
    {
        teile(m_f).PageControl1->setCurrentWidget(teile(m_f).feldplanSeite);
        if (!teil()->pruefenFeld()->isChecked())
            QTest::mouseClick(teil()->pruefenFeld(), Qt::LeftButton, {}, QPoint(4, 4));
        QComboBox *n = teil()->nutzungWahl();
        n->setCurrentIndex(n->findData(int(nutzung)));
        emit n->activated(n->currentIndex());
        if (teil()->rotesGebietFeld()->isChecked() != rot)
            QTest::mouseClick(teil()->rotesGebietFeld(), Qt::LeftButton, {}, QPoint(4, 4));
        teil()->datumFeld()->setDate(tag);
    }
    // What a page says, whether it is the one in front or not.
    static QString gesagt(const QLabel *l) { return l->isHidden() ? QString() : l->text(); }
    QString ergebnis() { return gesagt(teile(m_f).duengeErgebnis); }
    QString planErgebnis() { return gesagt(teile(m_f).feldplanSeite->duengeErgebnis()); }

private slots:
    void initTestCase() { setzeDeutscheFormate(); }
    void init()
    {
        const QString fehler = fensterpruefung::fensterFuerTest(m_t, m_f);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }
    void cleanup() { fensterpruefung::fensterNachTest(m_t, m_f); }

    void ausIstNichts();
    void nurWasZaehltIstFrei();
    void beispiel_data();
    void beispiel();
    void beideMarken();
    void gespeichertOhneDatum();
    void feldplanUndNH4();
    void datumEintippen_data();
    void datumEintippen();
    void veraltetOhneRot();
};

// A whole date typed, with the field's text selected first or with the
// caret anywhere in it, is that date; an impossible one is refused.
void tst_Duengepruefungsteil::datumEintippen_data()
{
    QTest::addColumn<bool>("markiert");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("tag");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("selected, 20.08.2026") << true << "20.08.2026" << QDate(2026, 8, 20) << "";
    QTest::newRow("caret at the start, 20.08.2026") << false << "20.08.2026" << QDate(2026, 8, 20) << "";
    QTest::newRow("selected, 1.2.2027") << true << "1.2.2027" << QDate(2027, 2, 1) << "";
    QTest::newRow("selected, 05.11.2026") << true << "05.11.2026" << QDate(2026, 11, 5) << "";
    QTest::newRow("31.02.2026 refused") << true << "31.02.2026" << QDate(2026, 3, 10)
                                        << "Das Datum „31.02.2026“ gibt es nicht. Bitte als TT.MM.JJJJ eingeben.";
}

void tst_Duengepruefungsteil::datumEintippen()
{
    QFETCH(bool, markiert);
    QFETCH(QString, text);
    QFETCH(QDate, tag);
    QFETCH(QString, meldung);
    einstellen(Nutzung::Ackerland, false, QDate(2026, 3, 10));
    QDateEdit *d = teil()->datumFeld();
    // A click beside the text is no step back by a day.
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(2, d->height() / 2));
    QCOMPARE(d->date(), QDate(2026, 3, 10));
    QTRY_VERIFY(d->hasFocus());
    if (markiert)
        QTest::keyClick(d, Qt::Key_A, Qt::ControlModifier);
    else
        QTest::keyClick(d, Qt::Key_Home);
    QTest::keyClicks(d, text);
    QTest::keyClick(d, Qt::Key_Tab);
    QCOMPARE(d->date(), tag);
    QCOMPARE(teil()->einstellungen().datum, tag);
    QCOMPARE(m_t->hinweise, meldung.isEmpty() ? QStringList() : QStringList{meldung});
}

// A stale table's marks are grey like its numbers: no red says "over the
// cap" for rates no longer computed from the fields.
void tst_Duengepruefungsteil::veraltetOhneRot()
{
    zielEintippen("20");
    einstellen(Nutzung::Gruenland, false, QDate(2026, 11, 5));
    teile(m_f).PageControl1->setCurrentWidget(teile(m_f).TabSheet1);
    QCoreApplication::processEvents();
    QTableWidget *g = teile(m_f).StringGrid1;
    const auto rotePunkte = [g] {
        const QImage bild = g->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int rot = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                rot += c.red() - std::max(c.green(), c.blue()) > 60;
            }
        return rot;
    };
    QVERIFY(rotePunkte() > 100);
    eintippen(teile(m_f).tinputCur2, "200");
    QVERIFY(m_f->istVeraltet());
    QCOMPARE(rotePunkte(), 0);
    QTest::mouseClick(teile(m_f).BitBtn4, Qt::LeftButton);
    QVERIFY(rotePunkte() > 100);
}

// Off, as every new user finds it: no result line, no marks, no legend,
// and the record stays byte for byte.
void tst_Duengepruefungsteil::ausIstNichts()
{
    QVERIFY(!teil()->pruefenFeld()->isChecked());
    QVERIFY(teile(m_f).feldplanSeite->isAncestorOf(teil()));
    zielEintippen("20");
    QVERIFY(ergebnis().isEmpty());
    QVERIFY(teile(m_f).ohneGewaehr->isHidden());
    QVERIFY(planErgebnis().isEmpty());
    QVERIFY(m_f->ueberGrenze().isEmpty());
    QCOMPARE(teil()->datumFeld()->date(), QDate::currentDate());
    QCOMPARE(teil()->regionWahl()->currentText(), QString("Bund (DüV)"));
    m_f->hide();
    m_f->FormClose();
    QFile f(m_t->datei());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray soll = satzbytes::standardSatz();
    soll.replace(181, 13, f.readAll().mid(181, 13)); // the wanted rate's block
    f.seek(0);
    QCOMPARE(f.readAll().toHex(' '), soll.toHex(' '));
}

// Only the switch while off; the crop only after the harvest on arable
// land, the Nmin only for rape in a red area.
void tst_Duengepruefungsteil::nurWasZaehltIstFrei()
{
    Duengepruefungsteil t;
    QVERIFY(t.regionWahl()->isHidden() || t.regionWahl()->parentWidget()->isHidden());
    t.pruefenFeld()->setChecked(true);
    QVERIFY(!t.regionWahl()->parentWidget()->isHidden());
    QVERIFY(t.regionWahl()->isEnabled());
    // Gemüse has its own closed period, harvest or not.
    QVERIFY(t.kulturWahl()->isEnabled());
    t.geerntetFeld()->setChecked(true);
    QVERIFY(t.kulturWahl()->isEnabled());
    QVERIFY(!t.nminFeld()->isEnabled());
    t.kulturWahl()->setCurrentIndex(t.kulturWahl()->findData(int(Kultur::Winterraps)));
    emit t.kulturWahl()->activated(t.kulturWahl()->currentIndex());
    t.rotesGebietFeld()->setChecked(true);
    QVERIFY(t.nminFeld()->isEnabled());
    t.nutzungWahl()->setCurrentIndex(1);
    emit t.nutzungWahl()->activated(1);
    QVERIFY(!t.geerntetFeld()->isEnabled());
    QVERIFY(!t.kulturWahl()->isEnabled());
    QVERIFY(!t.nminFeld()->isEnabled());
    QCOMPARE(t.kulturWahl()->count(), 7);
    QCOMPARE(t.kulturWahl()->itemText(3), QString("Winterraps, gesät bis 15.9."));
    QCOMPARE(t.guelleartWahl()->itemText(3), QString("flüssiger Gärrest"));
}

// Grünland, 20 m³/ha at 3,5 kg N/m³: kept under 80 on 15.9., over 60 in a
// red area with every cell above 60 marked in both grids, closed on 5.11.
// with every rate cell marked.
void tst_Duengepruefungsteil::beispiel_data()
{
    QTest::addColumn<bool>("rot");
    QTest::addColumn<QDate>("tag");
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("legende");
    QTest::addColumn<double>("ab"); // marked: N rates above this; -1: every cell

    // Without NH4-N and phosphate contents and a technique the kept cap is
    // no "erlaubt".
    QTest::newRow("15.9. eingehalten") << false << QDate(2026, 9, 15)
        << "nicht prüfbar: NH4-N-Gehalt fehlt (§ 3 Abs. 4), Phosphatgehalt fehlt (§ 3 Abs. 4), Ausbringtechnik fehlt\n"
           "Summe seit 1.9.: 0,00 + 70,00 = 70,00 kg N/ha, Obergrenze für den Zeitraum 80,00 (Grünland ab 1.9., § 6 Abs. 11)"
        << "Rot auf schraffiertem Grund: über der Obergrenze für den Zeitraum von 80,00 kg N/ha (Grünland ab 1.9., § 6 Abs. 11)"
        << 80.0;
    QTest::newRow("rotes Gebiet überschritten") << true << QDate(2026, 9, 15)
        << "nicht erlaubt\nSumme seit 1.9.: 0,00 + 70,00 = 70,00 kg N/ha überschreitet die Obergrenze für den Zeitraum "
           "60,00 um 10,00 (Grünland ab 1.9., rotes Gebiet, § 13a Abs. 2 Nr. 6)"
        << "Rot auf schraffiertem Grund: über der Obergrenze für den Zeitraum von 60,00 kg N/ha (Grünland ab 1.9., rotes "
           "Gebiet, § 13a Abs. 2 Nr. 6)"
        << 60.0;
    QTest::newRow("5.11. Sperrfrist") << false << QDate(2026, 11, 5)
        << "nicht erlaubt\nSperrfrist für Grünland vom 1.11. bis 31.1.: Ausbringen nicht erlaubt"
        << "Rot auf schraffiertem Grund: Sperrfrist für Grünland vom 1.11. bis 31.1.: Ausbringen nicht erlaubt" << -1.0;
}

void tst_Duengepruefungsteil::beispiel()
{
    QFETCH(bool, rot);
    QFETCH(QDate, tag);
    QFETCH(QString, zeile);
    QFETCH(QString, legende);
    QFETCH(double, ab);

    zielEintippen("20");
    einstellen(Nutzung::Gruenland, rot, tag);
    // The answer and its lines, then the rules file's notes.
    QCOMPARE(ergebnis().split(u'\n').first(2).join(u'\n'), zeile);
    QVERIFY(ergebnis().contains("(§ 5 Abs. 1 DüV)"));
    // Without a field plan the plan's page checks the same rate.
    QCOMPARE(planErgebnis(), ergebnis());
    QVERIFY(!teile(m_f).ohneGewaehr->isHidden());
    QVERIFY(!teile(m_f).feldplanSeite->ohneGewaehr()->isHidden());
    QCOMPARE(teile(m_f).ohneGewaehr->text(),
             QString("Angaben ohne Gewähr; maßgeblich sind die Düngeverordnung und die Regeln Ihres Bundeslandes."));
    for (QLabel *l : teile(m_f).grenzLegenden)
        QCOMPARE(l->text(), legende);

    const QTableWidget *n = teile(m_f).StringGrid2;
    int markiert = 0;
    for (int r = 1; r < n->rowCount(); ++r)
        for (int c = 0; c < 11; ++c) {
            const Betrag rate = betragLesen(TF_Tabelle::zellentext(n, c, r)).value_or(0);
            const bool soll = c >= 2 && (ab < 0 || rate > Betrag(ab * 10000));
            QCOMPARE(ueberGrenzeGezeichnet(n, c, r), soll);
            QCOMPARE(ueberGrenzeGezeichnet(teile(m_f).StringGrid1, c, r), soll);
            markiert += soll;
        }
    QVERIFY(markiert > 0);
    // The chart draws the same cap, or in a closed period none and says so.
    QVERIFY(teile(m_f).diagrammSeite->diagramm());
    const Diagramm d = *teile(m_f).diagrammSeite->diagramm();
    QCOMPARE(d.obergrenzen.size(), ab < 0 ? 0 : 1);
    QCOMPARE(d.titel.contains(QStringLiteral("Sperrfrist")), ab < 0);
    if (ab > 0)
        QVERIFY(d.obergrenzen[0].beschriftung.endsWith(QStringLiteral("(%1,00 kg N/ha)").arg(int(ab))));

    // Switched off, every mark and line goes.
    QTest::mouseClick(teil()->pruefenFeld(), Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(ergebnis().isEmpty());
    QVERIFY(teile(m_f).diagrammSeite->diagramm()->obergrenzen.isEmpty());
    QVERIFY(!teile(m_f).diagrammSeite->diagramm()->titel.contains(QStringLiteral("Sperrfrist")));
    QVERIFY(m_f->ueberGrenze().isEmpty());
    for (int r = 1; r < n->rowCount(); ++r)
        for (int c = 2; c < 11; ++c)
            QVERIFY(!ueberGrenzeGezeichnet(n, c, r));
}

// A cell that is both the wanted-rate fit and over the cap keeps the amber
// and gets the red, bold.
void tst_Duengepruefungsteil::beideMarken()
{
    zielEintippen("20");
    einstellen(Nutzung::Gruenland, false, QDate(2026, 11, 5));
    const QTableWidget *g = teile(m_f).StringGrid1;
    bool gesehen = false;
    for (int r = 1; r < g->rowCount(); ++r)
        for (int c = 2; c < 11; ++c) {
            const QTableWidgetItem *i = g->item(r, c);
            if (!i->data(Qt::FontRole).isValid())
                continue;
            gesehen = true;
            QCOMPARE(i->background().color(), QColor(255, 222, 120));
            QCOMPARE(i->background().style(), Qt::SolidPattern);
            QCOMPARE(i->foreground().color(), QColor(200, 0, 0));
            QVERIFY(i->font().bold());
        }
    QVERIFY(gesehen);
}

// Saved with the inputs and back on the next opening, the day excepted:
// that is today again.
void tst_Duengepruefungsteil::gespeichertOhneDatum()
{
    einstellen(Nutzung::Gruenland, true, QDate(2026, 9, 15));
    teil()->abstandFeld()->setValue(12);
    QComboBox *h = teil()->hangneigungWahl();
    h->setCurrentIndex(h->findData(int(Hangneigung::Ab15)));
    emit h->activated(h->currentIndex());
    QComboBox *b = teil()->bodenWahl();
    b->setCurrentIndex(b->findData(int(Boden::Gefroren)));
    emit b->activated(b->currentIndex());
    m_f->hide();
    m_f->FormClose();
    m_t->schliessen();
    eingabepufferLeeren();
    QVERIFY(m_t->oeffnen());
    m_f = m_t->fenster();
    QTRY_VERIFY(teil()->pruefenFeld()->isChecked());
    const Duengeeinstellungen e = teil()->einstellungen();
    QCOMPARE(e.nutzung, Nutzung::Gruenland);
    QVERIFY(e.rotesGebiet);
    QCOMPARE(e.abstandGewaesser, std::optional<int>(12));
    QCOMPARE(e.hangneigung, Hangneigung::Ab15);
    // The soil is a fact of the day, like the date.
    QCOMPARE(e.boden, Boden::NichtAngegeben);
    QCOMPARE(e.datum, QDate::currentDate());
    QVERIFY(m_t->hinweise.isEmpty());
}

// With an NH4-N content on the "Feldplan" page, a cell is marked where its
// NH4-N is over the cap even though its N is not; the plan's page checks
// the plan's rate and both nutrients.
void tst_Duengepruefungsteil::feldplanUndNH4()
{
    zielEintippen("15");
    teile(m_f).PageControl1->setCurrentWidget(teile(m_f).feldplanSeite);
    eintippen(teile(m_f).feldplanSeite->flaecheFeld(), "10");
    eintippen(teile(m_f).feldplanSeite->nh4nFeld(), "2,7");
    einstellen(Nutzung::Ackerland, false, QDate(2026, 8, 20));
    QTest::mouseClick(teil()->geerntetFeld(), Qt::LeftButton, {}, QPoint(4, 4));
    QComboBox *k = teil()->kulturWahl();
    k->setCurrentIndex(k->findData(int(Kultur::Feldfutter)));
    emit k->activated(k->currentIndex());

    QCOMPARE(planErgebnis().split(u'\n').mid(0, 3),
             (QStringList{"nicht erlaubt",
                          "Summe seit der Ernte: 0,00 + 52,50 = 52,50 kg N/ha, Obergrenze für den Zeitraum 60,00 "
                          "(Ackerland nach der Ernte, bis 1.10., § 6 Abs. 9)",
                          "Summe seit der Ernte: 0,00 + 40,50 = 40,50 kg NH4-N/ha überschreitet die Obergrenze für den "
                          "Zeitraum 30,00 um 10,50 (Ackerland nach der Ernte, bis 1.10., § 6 Abs. 9)"}));
    const QTableWidget *m3 = teile(m_f).StringGrid1;
    int nurNH4 = 0;
    for (int r = 1; r < m3->rowCount(); ++r)
        for (int c = 2; c < 11; ++c) {
            const Betrag menge = betragLesen(TF_Tabelle::zellentext(m3, c, r)).value_or(0);
            const Betrag n = betragLesen(TF_Tabelle::zellentext(teile(m_f).StringGrid2, c, r)).value_or(0);
            const bool nh4Ueber = menge * 27'000 / 10'000 > 300'000;
            QCOMPARE(ueberGrenzeGezeichnet(m3, c, r), n > 600'000 || nh4Ueber);
            nurNH4 += nh4Ueber && n <= 600'000;
        }
    QVERIFY(nurNH4 > 0);
}

QTEST_MAIN(tst_Duengepruefungsteil)
#include "tst_Duengepruefungsteil.moc"

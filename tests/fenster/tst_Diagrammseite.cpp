// The "Diagramm" page as a user meets it: the chart of the table just
// computed, the wanted rate across it, kg N/ha at a switch, greyed with a
// notice while the inputs on screen differ, and printed with the list only
// when asked.

#include "Aufzeichnung.h"
#include "Fensterpruefung.h"
#include "Satzbytes.h"

#include "basis/DU_basis.h"
#include "DU_druck.h"
#include "dateien/VA_Eingabedatei.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace fensterpruefung;

namespace {

// How many pixels of the page's chart are close to a colour.
int pixelInFarbe(QWidget *w, const QColor &farbe)
{
    const QImage bild = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            n += std::abs(c.red() - farbe.red()) + std::abs(c.green() - farbe.green()) + std::abs(c.blue() - farbe.blue()) < 30;
        }
    return n;
}

} // namespace

class tst_Diagrammseite : public QObject
{
    Q_OBJECT
    std::unique_ptr<fensterpruefung::Tabellenfenster> m_t;
    TF_Tabelle *m_f = nullptr;

    Diagrammseite *seite() { return teile(m_f).diagrammSeite; }

    void eintippen(tinputCur *feld, const QString &text)
    {
        QVERIFY(m_t->eintippen(feld, text, Qt::Key_Tab));
    }

    // What "Liste drucken" prints, with the check box as given.
    std::unique_ptr<Aufzeichnung> drucken(bool mitDiagramm)
    {
        seite()->mitdruckenWahl()->setChecked(mitDiagramm);
        DU_druckInitialisieren();
        auto papier = std::make_unique<Aufzeichnung>();
        setDruckziel(papier.get());
        QTest::mouseClick(teile(m_f).BitBtn2, Qt::LeftButton);
        setDruckziel(nullptr);
        return papier;
    }

    int gedruckteSeiten(bool mitDiagramm)
    {
        const std::unique_ptr<Aufzeichnung> papier = drucken(mitDiagramm);
        return Abbruch ? -1 : papier->seiten();
    }

private slots:
    void initTestCase() { setzeDeutscheFormate(); }
    void init()
    {
        const QString fehler = fensterpruefung::fensterFuerTest(m_t, m_f);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }
    void cleanup() { fensterpruefung::fensterNachTest(m_t, m_f); }

    void letzteSeite()
    {
        QTabWidget *seiten = teile(m_f).PageControl1;
        QCOMPARE(seiten->tabText(seiten->count() - 1), QString("Diagramm"));
        QCOMPARE(seiten->widget(seiten->count() - 1), seite());
        QCOMPARE(seite()->mitdruckenWahl()->text(), QString("Diagramm mitdrucken"));
        QVERIFY(!seite()->mitdrucken());
        QCOMPARE(seite()->einheitWahl()->itemText(0), QString("m³/ha"));
        QCOMPARE(seite()->einheitWahl()->itemText(1), QString("kg N/ha"));
        // Nothing computed yet: nothing to show.
        QVERIFY(!seite()->diagramm());
    }

    // The chart is the table's: its curves, the wanted rate's crossings at
    // the Zielmenge page's speeds, a width of 0 without a curve.
    void folgtDerTabelle()
    {
        m_f->BitBtn4Click();
        QVERIFY(seite()->diagramm());
        QCOMPARE(seite()->diagramm()->kurven.size(), 9);
        QVERIFY(!seite()->diagramm()->ziel);

        teile(m_f).PageControl1->setCurrentWidget(teile(m_f).zielmengenSeite);
        eintippen(teile(m_f).zielmengenFeld, "20");
        QVERIFY(m_f->zielmenge());
        const Diagramm &d = *seite()->diagramm();
        QCOMPARE(d.ziel->beschriftung, QString("gewünscht: 20,00 m³/ha"));
        for (const Diagrammkurve &k : d.kurven) {
            const QString v = m_f->zielmenge()->zeilen[size_t(k.breite)][1].trimmed();
            QCOMPARE(k.schnitt.has_value(), !m_f->zielmenge()->ausserhalb[size_t(k.breite)]);
            if (k.schnitt)
                QCOMPARE(BetragAlsText(7, 2, Betrag(std::llround(k.schnitt->x() * 10000))).trimmed(), v);
        }

        eintippen(teile(m_f).tinputCur10, "0");
        m_f->BitBtn4Click();
        QCOMPARE(seite()->diagramm()->kurven.size(), 8);
        for (const Diagrammkurve &k : seite()->diagramm()->kurven)
            QVERIFY(k.id != "breite-6");
    }

    // A computation costs the chart nothing while another page is current:
    // it is described once painted, or once the listing asks for it.
    void erstBeiBedarfBeschrieben()
    {
        teile(m_f).PageControl1->setCurrentIndex(0);
        m_f->BitBtn4Click();
        QCoreApplication::processEvents();
        QVERIFY(seite()->beschreibungAussteht());
        teile(m_f).PageControl1->setCurrentWidget(seite());
        QVERIFY(pixelInFarbe(seite()->flaeche(), QColor(kurvenfarbe(0))) > 100);
        QVERIFY(!seite()->beschreibungAussteht());

        teile(m_f).PageControl1->setCurrentIndex(0);
        eintippen(teile(m_f).tinputCur1, "8000");
        m_f->BitBtn4Click();
        QCoreApplication::processEvents();
        QVERIFY(seite()->beschreibungAussteht());
        // The new table's first cell, as the grid shows it for 8000 l.
        QCOMPARE(teile(m_f).StringGrid1->zellentext(2, 1).trimmed(), QString("85,72"));
        QCOMPARE(seite()->diagramm()->kurven[0].marken[0].y(), 85.72);
        QVERIFY(!seite()->beschreibungAussteht());
    }

    void einheitUmschalten()
    {
        m_f->BitBtn4Click();
        teile(m_f).PageControl1->setCurrentWidget(seite());
        QCOMPARE(seite()->diagramm()->y.titel, QString("Ausbringmenge (m³/ha)"));
        QCOMPARE(seite()->diagramm()->kurven[0].marken[0].y(), 64.29);
        seite()->einheitWahl()->setFocus();
        QTest::keyClick(seite()->einheitWahl(), Qt::Key_Down);
        QCOMPARE(seite()->einheit(), Zieleinheit::KgNJeHektar);
        QCOMPARE(seite()->diagramm()->y.titel, QString("Ausbringmenge (kg N/ha)"));
        QCOMPARE(seite()->diagramm()->kurven[0].marken[0].y(), 225.0);
    }

    // On screen: the curves in their colours, greyed with the notice while
    // an input differs, bright again after the next computation.
    void gemaltUndVeraltet()
    {
        m_f->BitBtn4Click();
        teile(m_f).PageControl1->setCurrentWidget(seite());
        QCoreApplication::processEvents();
        const QColor erste(kurvenfarbe(0));
        const int frisch = pixelInFarbe(seite()->flaeche(), erste);
        QVERIFY2(frisch > 100, qPrintable(QString::number(frisch)));
        QVERIFY(seite()->veraltetHinweis()->isHidden());

        eintippen(teile(m_f).tinputCur1, "8000");
        QVERIFY(m_f->istVeraltet());
        QVERIFY(!seite()->veraltetHinweis()->isHidden());
        QCOMPARE(seite()->veraltetHinweis()->text(), teile(m_f).veraltetHinweise[0]->text());
        QCOMPARE(pixelInFarbe(seite()->flaeche(), erste), 0);

        m_f->BitBtn4Click();
        QVERIFY(seite()->veraltetHinweis()->isHidden());
        QVERIFY(pixelInFarbe(seite()->flaeche(), erste) > 100);
    }

    // The fertiliser rules' caps reach the chart in the shown unit.
    void grenzenVonAussen()
    {
        seite()->setGrenzen([](const Eingabesatz &e, Zieleinheit gezeigt) {
            Diagrammgrenzen g;
            g.obergrenzen << *obergrenzeInEinheit(1'700'000, e.NGehalt, gezeigt, "Obergrenze: 170 kg N/ha");
            return g;
        });
        m_f->BitBtn4Click();
        QCOMPARE(seite()->diagramm()->obergrenzen.size(), 1);
        QCOMPARE(seite()->diagramm()->obergrenzen[0].id, QString("obergrenze"));
        QVERIFY(std::abs(seite()->diagramm()->obergrenzen[0].wert - 48.5714) < 1e-9);
    }

    // A record opened with the check on brings its cap to the chart at
    // once, before anything is computed again, and a record without the
    // check takes it away: the chart follows the calculation's settings,
    // not those of the record shown before.
    void grenzenNachLaden()
    {
        m_f->BitBtn4Click();
        QVERIFY(seite()->diagramm()->obergrenzen.isEmpty());
        const auto mitGrenze = [this] {
            const Diagramm d = *seite()->diagramm();
            return !d.obergrenzen.isEmpty() || d.titel.contains(QStringLiteral("Sperrfrist"));
        };

        Eingabesatz e = m_f->eingabenLesen();
        e.mitDuengung = true;
        e.Duengung.pruefen = true;
        e.Duengung.nutzung = Nutzung::Gruenland;
        m_f->eingabenZeigen(e);
        QVERIFY(m_f->berechnung().eingaben().Duengung.pruefen);
        QCOMPARE(m_f->berechnung().eingaben().Duengung.nutzung, Nutzung::Gruenland);
        QVERIFY(mitGrenze());

        e.mitDuengung = false;
        e.Duengung = {};
        m_f->eingabenZeigen(e);
        QVERIFY(!m_f->berechnung().eingaben().Duengung.pruefen);
        QVERIFY(!mitGrenze());
    }

    // The listing gets one more page only with the check box ticked.
    void mitdrucken()
    {
        const int ohne = gedruckteSeiten(false);
        QCOMPARE(ohne, 1);
        QCOMPARE(gedruckteSeiten(true), ohne + 1);
        QCOMPARE(gedruckteSeiten(false), ohne);
    }

    // "ganzer Bereich": by default the axis ends at twice the wanted rate;
    // ticked, it spans the whole table, on screen and on the printed page,
    // and unticked it is back.
    void ganzerBereich()
    {
        QCheckBox *ganz = seite()->ganzerBereichWahl();
        QCOMPARE(ganz->text(), QString("ganzer Bereich"));
        QVERIFY(!ganz->isChecked());
        m_f->BitBtn4Click();
        teile(m_f).PageControl1->setCurrentWidget(teile(m_f).zielmengenSeite);
        eintippen(teile(m_f).zielmengenFeld, "20");
        QCOMPARE(seite()->diagramm()->y.bis, 40.0);
        teile(m_f).PageControl1->setCurrentWidget(seite());
        QTest::mouseClick(ganz, Qt::LeftButton, {}, QPoint(4, ganz->height() / 2));
        QVERIFY(ganz->isChecked());
        QCOMPARE(seite()->diagramm()->y.bis, 80.0); // 64,29 m³/ha at the top of the table

        // The printed chart is the one on screen: its top tick says 80.
        const std::unique_ptr<Aufzeichnung> papier = drucken(true);
        bool achtzig = false;
        for (const Aufzeichnung::Text &t : papier->texte())
            achtzig = achtzig || (t.seite == papier->seiten() && t.text == QStringLiteral("80"));
        QVERIFY(achtzig);

        QTest::mouseClick(ganz, Qt::LeftButton, {}, QPoint(4, ganz->height() / 2));
        QCOMPARE(seite()->diagramm()->y.bis, 40.0);
    }
};

QTEST_MAIN(tst_Diagrammseite)
#include "tst_Diagrammseite.moc"

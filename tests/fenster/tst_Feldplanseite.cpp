// The "Feldplan" page as a user works it: a preset chosen, the area and
// the wanted rate typed, a width chosen, the check box ticked; the plan
// read off the page's grid, saved with the inputs and found again.

#include "Aufzeichnung.h"
#include "Druckseite.h"
#include "Fensterpruefung.h"
#include "Satzbytes.h"

#include "dateien/Ablageorte.h"
#include "basis/DU_basis.h"
#include "DU_druck.h"
#include "Duengepruefungsteil.h"
#include "feldplan/Richtwerte.h"
#include "Rueckfrage.h"
#include "dateien/VA_Eingabedatei.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace fensterpruefung;

Q_DECLARE_METATYPE(Rueckfrage::Antwort)

namespace {

QStringList planzeilen(const QTableWidget *g)
{
    QStringList z;
    for (int r = 1; r < g->rowCount(); ++r)
        z << TF_Tabelle::zellentext(g, 0, r) + u'|' + TF_Tabelle::zellentext(g, 1, r).trimmed() + u'|'
                + TF_Tabelle::zellentext(g, 2, r);
    return z;
}

// Every printed line of a listing, page by page, top to bottom.
QStringList gedruckt(const Aufzeichnung &papier)
{
    QList<std::pair<int, int>> orte;
    for (const Aufzeichnung::Text &t : papier.texte())
        if (!orte.contains(std::pair(t.seite, t.y)))
            orte << std::pair(t.seite, t.y);
    std::sort(orte.begin(), orte.end());
    QStringList zeilen;
    for (const auto &[seite, y] : orte)
        zeilen << papier.zeile(seite, y).trimmed();
    return zeilen;
}

QByteArray dateiInhalt(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

} // namespace

class tst_Feldplanseite : public QObject
{
    Q_OBJECT
    std::unique_ptr<fensterpruefung::Tabellenfenster> m_t;
    TF_Tabelle *m_f = nullptr;

    Feldplanseite *seite() { return teile(m_f).feldplanSeite; }
    QString datei() const { return m_t->datei(); }

    void eintippen(tinputCur *feld, const QString &text, Qt::Key ende = Qt::Key_Tab)
    {
        teile(m_f).PageControl1->setCurrentWidget(seite()->isAncestorOf(feld) ? static_cast<QWidget *>(seite())
                                                                             : teile(m_f).TabSheet1);
        QVERIFY(m_t->eintippen(feld, text, ende));
    }
    // A choice made with the keyboard, as from the field before it.
    void waehlen(QComboBox *wahl, const QString &text)
    {
        teile(m_f).PageControl1->setCurrentWidget(seite());
        wahl->setFocus(Qt::TabFocusReason);
        const int ziel = wahl->findText(text);
        QVERIFY2(ziel >= 0, qPrintable(text));
        while (wahl->currentIndex() != ziel)
            QTest::keyClick(wahl, wahl->currentIndex() < ziel ? Qt::Key_Down : Qt::Key_Up);
    }
    void neuOeffnen()
    {
        QVERIFY(m_t->neuOeffnen());
        m_f = m_t->fenster();
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() { setzeDeutscheFormate(); }
    void init()
    {
        // The installed presets as the source holds them.
        const QString fehler = fensterpruefung::fensterFuerTest(m_t, m_f, VARNO_QUELLDATEN);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }
    void cleanup() { fensterpruefung::fensterNachTest(m_t, m_f); }

    void seiteUndFelder();
    void milchviehAufVolleFaesser();
    void richtwertGeaendert();
    void wunschmengeAufBeidenSeiten();
    void fehlendeEingabe_data();
    void fehlendeEingabe();
    void negativeFlaeche();
    void ohneFeldplanBleibtDerSatz();
    void kaputteBenutzerkopie();
    void quelleAlsText();
    void gedrucktUndAlsCsv_data();
    void gedrucktUndAlsCsv();
    void volleFaesserAngepasst_data();
    void volleFaesserAngepasst();
    void nh4UeberN();
    void nGehaltNachgefragt_data();
    void nGehaltNachgefragt();
    void nGehaltAusDateiNichtGefragt();
    void auswahllistenGanz();
};

void tst_Feldplanseite::seiteUndFelder()
{
    QTabWidget *tabs = teile(m_f).PageControl1;
    QCOMPARE(tabs->tabText(3), QString("Feldplan"));
    QCOMPARE(tabs->widget(3), seite());
    // Fields of the same class as the others.
    for (tinputCur *f : seite()->zahlenfelder()) {
        QCOMPARE(f->EingFeldLaenge(), 15);
        QCOMPARE(f->Decimalstellen(), 2);
        QCOMPARE(f->MaxWert(), teile(m_f).tinputCur1->MaxWert());
        QCOMPARE(f->MinWert(), teile(m_f).tinputCur1->MinWert());
    }
    QComboBox *breiten = seite()->breitenWahl();
    QStringList texte;
    for (int i = 0; i < breiten->count(); ++i)
        texte << breiten->itemText(i);
    QCOMPARE(texte, (QStringList{"4", "5", "6", "8", "10", "12", "15", "18", "24"}));
    QCOMPARE(seite()->richtwertWahl()->count(), 6);
    QCOMPARE(seite()->richtwertWahl()->itemText(1), QString("Milchviehgülle 8 % TS"));
    QVERIFY(m_t->hinweise.isEmpty());
    // The widths follow the fields, shown as the page writes them.
    eintippen(teile(m_f).tinputCur13, "12,5");
    m_f->BitBtn4Click();
    QCOMPARE(breiten->itemText(5), QString("12,5"));
}

// The whole road of a new user.
void tst_Feldplanseite::milchviehAufVolleFaesser()
{
    waehlen(seite()->richtwertWahl(), "Milchviehgülle 8 % TS");
    QCOMPARE(teile(m_f).tinputCur3->text().trimmed(), QString("3,70"));
    QCOMPARE(seite()->nh4nFeld()->text().trimmed(), QString("1,70"));
    QCOMPARE(seite()->p2o5Feld()->text().trimmed(), QString("1,50"));
    // The preset has no K2O: none stands under its source.
    QCOMPARE(seite()->k2oFeld()->text().trimmed(), QString());
    QVERIFY(seite()->quellenzeile()->text().contains("Düngebehörde Niedersachsen"));
    QVERIFY(seite()->quellenzeile()->text().endsWith("Richtwerte – eine Analyse ist genauer."));

    eintippen(seite()->flaecheFeld(), "12,5");
    eintippen(seite()->zielFeld(), "20");
    waehlen(seite()->breitenWahl(), "12");
    eintippen(seite()->nebenzeitFeld(), "10");
    QTest::mouseClick(seite()->volleFaesserBox(), Qt::LeftButton, {}, QPoint(4, seite()->volleFaesserBox()->height() / 2));
    QVERIFY(seite()->volleFaesserBox()->isChecked());
    QVERIFY(m_t->hinweise.isEmpty());
    QVERIFY(!m_f->istVeraltet());

    const QStringList erwartet{"Fläche|12,50|ha", "Arbeitsbreite|12|m", "Ausbringmenge|20,16|m³/ha",
                               "Geschwindigkeit|4,25|km/h", "Gesamtmenge|252,00|m³", "Fässer|42,00|",
                               "Fässer (angefangen)|42|", "Ausbringzeit|147|min", "Gesamtzeit|567|min",
                               "N|932,40|kg", "N je ha|74,59|kg/ha", "NH4-N|428,40|kg", "NH4-N je ha|34,27|kg/ha",
                               "P2O5|378,00|kg", "P2O5 je ha|30,24|kg/ha"};
    QCOMPARE(planzeilen(seite()->feldplanGitter()), erwartet);
    QVERIFY(seite()->meldungszeile()->isHidden());
    QCOMPARE(seite()->anpassungszeile()->text(), QString("angepasst auf 42 Fässer: 20,16 statt 20,00 m³/ha"));
    QVERIFY(!seite()->anpassungszeile()->isHidden());
    // The grids belong to the N content the preset brought.
    QCOMPARE(gridsAbweichung(m_f), QString());

    // Saved on closing, and back after a restart.
    QTest::mouseClick(teile(m_f).BitBtn1, Qt::LeftButton);
    QByteArray soll = satzbytes::standardSatz();
    soll.replace(61 + 16, 8, QByteArray::fromHex("8890000000000000")); // 3,7 kg N/m³
    const QByteArray ziel = QByteArray("ZIEL\x01", 5) + QByteArray::fromHex("400D030000000000");
    const QByteArray feld = QByteArray("FELD\x12", 5) + QByteArray::fromHex("48E8010000000000A086010000000000") + QByteArray("\x05\x01", 2);
    const QByteArray naehr = QByteArray("NAEH\x18", 5) + QByteArray::fromHex("6842000000000000983A0000000000000000000000000000");
    soll.replace(181, ziel.size() + feld.size() + naehr.size(), ziel + feld + naehr);
    QCOMPARE(dateiInhalt(datei()).toHex(' '), soll.toHex(' '));

    eingabepufferLeeren();
    neuOeffnen();
    QCOMPARE(seite()->breitenWahl()->currentText(), QString("12"));
    // The preset is not saved; its values are.
    QCOMPARE(seite()->richtwertWahl()->currentIndex(), 0);
    QVERIFY(seite()->volleFaesserBox()->isChecked());
    QCOMPARE(planzeilen(seite()->feldplanGitter()), erwartet);
}

// One value on two pages: typed on either, shown on both.
// A content changed after choosing a preset: the slurry is no longer the
// preset's, and the page no longer names its source.
void tst_Feldplanseite::richtwertGeaendert()
{
    waehlen(seite()->richtwertWahl(), "Sauengülle 4 % TS");
    QVERIFY(!seite()->quellenzeile()->isHidden());
    eintippen(seite()->k2oFeld(), "3");
    QCOMPARE(seite()->richtwertWahl()->currentText(), QString("Sauengülle 4 % TS"));
    eintippen(seite()->p2o5Feld(), "2");
    QCOMPARE(seite()->richtwertWahl()->currentIndex(), 0);
    QVERIFY(seite()->quellenzeile()->isHidden());
}

void tst_Feldplanseite::wunschmengeAufBeidenSeiten()
{
    eintippen(seite()->flaecheFeld(), "12,5");
    eintippen(seite()->zielFeld(), "20", Qt::Key_Return);
    QCOMPARE(teile(m_f).zielmengenFeld->text().trimmed(), QString("20,00"));
    QCOMPARE(planzeilen(seite()->feldplanGitter()).value(2), QString("Ausbringmenge|20,00|m³/ha"));
    QVERIFY(m_f->zielmenge());

    teile(m_f).PageControl1->setCurrentWidget(teile(m_f).zielmengenSeite);
    QTest::mouseClick(teile(m_f).zielmengenFeld, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), teile(m_f).zielmengenFeld);
    QTest::keyClick(teile(m_f).zielmengenFeld, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(teile(m_f).zielmengenFeld, "25");
    QTest::keyClick(teile(m_f).zielmengenFeld, Qt::Key_Tab);
    QCOMPARE(seite()->zielFeld()->text().trimmed(), QString("25,00"));
    QCOMPARE(planzeilen(seite()->feldplanGitter()).value(4), QString("Gesamtmenge|312,50|m³"));

    // In kg N/ha on the "Zielmenge" page: the field shows that unit, the
    // plan still counts in m³ per ha (87,5 kg N/ha at 3,5 kg N/m³).
    teile(m_f).zieleinheitWahl->setFocus(Qt::TabFocusReason);
    QTest::keyClick(teile(m_f).zieleinheitWahl, Qt::Key_Down);
    QCOMPARE(seite()->zielFeld()->text().trimmed(), QString("87,50"));
    QCOMPARE(seite()->zieleinheitZeile()->text(), QString("kg N/ha"));
    QCOMPARE(planzeilen(seite()->feldplanGitter()).value(2), QString("Ausbringmenge|25,00|m³/ha"));
    QVERIFY(m_t->hinweise.isEmpty());
}

void tst_Feldplanseite::fehlendeEingabe_data()
{
    QTest::addColumn<QString>("flaeche");
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("no area") << "0" << "20" << "Für den Feldplan fehlt die Fläche.";
    QTest::newRow("no wanted rate") << "3" << "0" << "Für den Feldplan fehlt die gewünschte Ausbringmenge.";
}

void tst_Feldplanseite::fehlendeEingabe()
{
    QFETCH(QString, flaeche);
    QFETCH(QString, ziel);
    QFETCH(QString, meldung);
    eintippen(seite()->zielFeld(), ziel);
    eintippen(seite()->flaecheFeld(), flaeche);
    QCOMPARE(seite()->feldplanGitter()->rowCount(), 1);
    QVERIFY(!seite()->meldungszeile()->isHidden());
    QCOMPARE(seite()->meldungszeile()->text(), meldung);
    QVERIFY(m_t->hinweise.isEmpty());
}

void tst_Feldplanseite::negativeFlaeche()
{
    eintippen(seite()->zielFeld(), "20");
    eintippen(seite()->flaecheFeld(), "-3");
    QCOMPARE(m_t->hinweise, QStringList{"Bitte geben Sie für die Fläche keinen negativen Wert ein!"});
    QVERIFY(Abbruch);
    QCOMPARE(QApplication::focusWidget(), seite()->flaecheFeld());
    // The cursor stays in the refused field: the plan below is not its.
    QVERIFY(m_f->istVeraltet());
    QVERIFY(!seite()->veraltetHinweis()->isHidden());
    QVERIFY(seite()->feldplanGitter()->istVeraltet());
    QVERIFY(teile(m_f).StringGrid1->istVeraltet());
}

// Whole loads on a small field: a rate moved by more than a tenth is said
// in red on the page, on paper and in the CSV; a small move is only named.
void tst_Feldplanseite::volleFaesserAngepasst_data()
{
    QTest::addColumn<QString>("fass");
    QTest::addColumn<QString>("flaeche");
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<QString>("anpassung");
    QTest::addColumn<bool>("weit");
    QTest::newRow("14 m³ on 0,2 ha at 25") << "14000" << "0,2" << "25"
        << "angepasst auf 1 Fass: 70,00 statt 25,00 m³/ha – mehr als 10 % Abweichung" << true;
    QTest::newRow("6 m³ on 0,5 ha at 20: two loads") << "6000" << "0,5" << "20"
        << "angepasst auf 2 Fässer: 24,00 statt 20,00 m³/ha – mehr als 10 % Abweichung" << true;
    QTest::newRow("6 m³ on 0,55 ha at 20: 9 % is within") << "6000" << "0,55" << "20"
        << "angepasst auf 2 Fässer: 21,82 statt 20,00 m³/ha" << false;
    QTest::newRow("6 m³ on 3 ha at 20: ten loads, no move") << "6000" << "3" << "20" << "" << false;
}

void tst_Feldplanseite::volleFaesserAngepasst()
{
    QFETCH(QString, fass);
    QFETCH(QString, flaeche);
    QFETCH(QString, ziel);
    QFETCH(QString, anpassung);
    QFETCH(bool, weit);
    eintippen(teile(m_f).tinputCur1, fass);
    eintippen(seite()->zielFeld(), ziel);
    eintippen(seite()->flaecheFeld(), flaeche);
    QTest::mouseClick(seite()->volleFaesserBox(), Qt::LeftButton, {}, QPoint(4, seite()->volleFaesserBox()->height() / 2));
    QVERIFY(m_t->hinweise.isEmpty());
    QCOMPARE(seite()->anpassungszeile()->text(), anpassung);
    QCOMPARE(seite()->anpassungszeile()->isHidden(), anpassung.isEmpty());
    QCOMPARE(seite()->anpassungszeile()->palette().color(QPalette::WindowText) == QColor(200, 0, 0), weit);
    QCOMPARE(seite()->anpassungszeile()->font().bold(), weit);
    QCOMPARE(m_f->csvText().contains("\nHinweis;" + anpassung + ";\n"), weit);

    DU_druckInitialisieren();
    Aufzeichnung papier;
    setDruckziel(&papier);
    QTest::mouseClick(teile(m_f).BitBtn2, Qt::LeftButton);
    setDruckziel(nullptr);
    const QStringList zeilen = gedruckt(papier);
    const qsizetype nebenzeit = zeilen.indexOf("Nebenzeit je Fass: 0,00 min");
    QVERIFY2(nebenzeit > 0, qPrintable(zeilen.join(u'\n')));
    QCOMPARE(zeilen.at(nebenzeit - 1) == "Ausbringmenge " + anpassung, !anpassung.isEmpty());
    QCOMPARE(zeilen.value(nebenzeit + 1), QString("Gehalte in kg/m³: 3,50 N"));
    QCOMPARE(zeilen.value(nebenzeit + 2), QString("Herkunft der Gehalte: eigene Angaben."));
}

// NH4-N is part of the N: more of it is refused, at its own field.
void tst_Feldplanseite::nh4UeberN()
{
    eintippen(seite()->zielFeld(), "20");
    eintippen(seite()->nh4nFeld(), "3,6");
    QCOMPARE(m_t->hinweise, QStringList{"Der NH4-N-Gehalt kann nicht größer sein als der N-Gehalt!"});
    QVERIFY(Abbruch);
    QCOMPARE(QApplication::focusWidget(), seite()->nh4nFeld());
    QVERIFY(m_f->istVeraltet());
    m_t->hinweise.clear();
    eintippen(seite()->nh4nFeld(), "3,5");
    QVERIFY(m_t->hinweise.isEmpty());
    QVERIFY(!Abbruch);
}

// "3.7" typed for 3,7 reads 37: asked once, on leaving the field and before
// computing; "Ja" keeps it, "Nein" goes back to the field.
void tst_Feldplanseite::nGehaltNachgefragt_data()
{
    QTest::addColumn<Rueckfrage::Antwort>("antwort");
    QTest::addColumn<bool>("imFeld");
    QTest::newRow("Ja: computed with 37") << Rueckfrage::Antwort::Ja << false;
    QTest::newRow("Nein: back to the field") << Rueckfrage::Antwort::Nein << true;
}

void tst_Feldplanseite::nGehaltNachgefragt()
{
    QFETCH(Rueckfrage::Antwort, antwort);
    QFETCH(bool, imFeld);
    QStringList fragen;
    const Rueckfrage::Dialog::Ersatz frage{Rueckfrage::dialog(),
                                           [&](QWidget *, const QString &text, Rueckfrage::Knoepfe knoepfe) {
                                               // A typed value has nothing to cancel.
                                               if (knoepfe == Rueckfrage::Knoepfe::JaNein)
                                                   fragen << text;
                                               return antwort;
                                           }};
    tinputCur *n = teile(m_f).tinputCur3;
    eintippen(n, "3.7");
    QCOMPARE(fragen, QStringList{"Ist der N-Gehalt von 37,00 kg/m³ richtig? Ein Punkt trennt Tausender: für 3,7 ein Komma eingeben."});
    if (imFeld)
        QTRY_COMPARE(QApplication::focusWidget(), n);
    else
        QVERIFY(QApplication::focusWidget() != n);
    // The same value computed: no second question.
    m_f->BitBtn4Click();
    QCOMPARE(fragen.size(), 1);
    QVERIFY(!Abbruch);
    QVERIFY(!m_f->istVeraltet());
    // Typed again, asked again, now before computing: "Nein" refuses.
    QTest::mouseClick(n, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), n);
    QTest::keyClick(n, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(n, "40");
    QTest::mouseClick(teile(m_f).BitBtn4, Qt::LeftButton);
    QCOMPARE(fragen.size(), 2);
    QCOMPARE(Abbruch, antwort != Rueckfrage::Antwort::Ja);
    QCOMPARE(m_f->istVeraltet(), antwort != Rueckfrage::Antwort::Ja);
    // A content of 15 is no question.
    eintippen(n, "15");
    m_f->BitBtn4Click();
    QCOMPARE(fragen.size(), 2);
    QVERIFY(m_t->hinweise.isEmpty());
}

// A file's content was entered when it was saved: loading asks nothing.
void tst_Feldplanseite::nGehaltAusDateiNichtGefragt()
{
    QStringList fragen;
    const Rueckfrage::Dialog::Ersatz frage{Rueckfrage::dialog(), [&](QWidget *, const QString &text, Rueckfrage::Knoepfe) {
                                               fragen << text;
                                               return Rueckfrage::Antwort::Nein;
                                           }};
    teile(m_f).tinputCur3->SetWert(370'000);
    QTest::mouseClick(teile(m_f).BitBtn1, Qt::LeftButton);
    neuOeffnen();
    QTRY_COMPARE(teile(m_f).tinputCur3->text().trimmed(), QString("37,00"));
    QVERIFY(!Abbruch);
    QVERIFY(fragen.isEmpty());
}

// Every choice list of the window shows its entries whole, closed on the
// chosen one and open on all of them.
void tst_Feldplanseite::auswahllistenGanz()
{
    QTest::mouseClick(seite()->duengepruefung()->pruefenFeld(), Qt::LeftButton, {}, QPoint(4, 4));
    m_f->BitBtn4Click();
    const QList<QComboBox *> listen = m_f->findChildren<QComboBox *>();
    QVERIFY(listen.size() >= 8);
    for (QComboBox *wahl : listen) {
        teile(m_f).PageControl1->setCurrentWidget(teile(m_f).PageControl1->widget(0));
        for (QWidget *w = wahl; w; w = w->parentWidget())
            if (teile(m_f).PageControl1->indexOf(w) >= 0)
                teile(m_f).PageControl1->setCurrentWidget(w);
        if (!wahl->isVisible())
            continue;
        const QFontMetrics fm(wahl->font());
        for (int i = 0; i < wahl->count(); ++i) {
            wahl->setCurrentIndex(i);
            QStyleOptionComboBox o;
            o.initFrom(wahl);
            o.editable = wahl->isEditable();
            const QRect feld = wahl->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, wahl);
            QVERIFY2(fm.horizontalAdvance(wahl->itemText(i)) <= feld.width(), qPrintable(wahl->itemText(i)));
        }
        wahl->showPopup();
        QAbstractItemView *liste = wahl->view();
        QTRY_VERIFY(liste->isVisible());
        for (int i = 0; i < wahl->count(); ++i) {
            const QRect zeile = liste->visualRect(liste->model()->index(i, 0));
            QVERIFY2(fm.horizontalAdvance(wahl->itemText(i)) < zeile.width(), qPrintable(wahl->itemText(i)));
        }
        wahl->hidePopup();
    }
    // The page still fits the window's design width.
    QVERIFY(seite()->minimumSizeHint().width() <= m_f->width());
}

// Without anything entered on the page the record is what it always was.
void tst_Feldplanseite::ohneFeldplanBleibtDerSatz()
{
    m_f->BitBtn4Click();
    QCOMPARE(seite()->meldungszeile()->text(), QString("Für den Feldplan fehlt die Fläche."));
    QTest::mouseClick(teile(m_f).BitBtn1, Qt::LeftButton);
    QCOMPARE(dateiInhalt(datei()).toHex(' '), satzbytes::standardSatz().toHex(' '));
}

// A user's copy that is no presets file: one message naming it, and the
// installed presets on offer.
void tst_Feldplanseite::kaputteBenutzerkopie()
{
    const QString ordner = Ablageorte::benutzerdatenordner();
    QVERIFY(QDir().mkpath(ordner));
    QFile f(ordner + "/richtwerte.json");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(R"({"richtwerte": [{"name": "Gülle", "N": 3}]})");
    f.close();
    neuOeffnen();
    QTRY_COMPARE(m_t->hinweise.size(), 1);
    QVERIFY2(m_t->hinweise.first().contains(QDir::toNativeSeparators(f.fileName())), qPrintable(m_t->hinweise.first()));
    QCOMPARE(seite()->richtwertWahl()->count(), 6);
}

// A user's copy's source is shown as it stands: markup in it neither hides
// the caveat behind a comment nor fetches a picture.
void tst_Feldplanseite::quelleAlsText()
{
    const QString ordner = Ablageorte::benutzerdatenordner();
    QVERIFY(QDir().mkpath(ordner));
    QFile f(ordner + "/richtwerte.json");
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray wert = R"({"wert": 3, "quelle": "<img src=\"file:///etc/bild.png\"> Hof <!--", "gelesen": "2026-12-17"})";
    f.write(R"({"richtwerte": [{"name": "Eigene", "N": )" + wert + R"(, "NH4-N": )" + wert + R"(, "P2O5": )" + wert
            + "}]}");
    f.close();
    neuOeffnen();
    QVERIFY(m_t->hinweise.isEmpty());
    waehlen(seite()->richtwertWahl(), "Eigene");
    QLabel *quelle = seite()->quellenzeile();
    QCOMPARE(quelle->textFormat(), Qt::PlainText);
    QVERIFY2(quelle->text().startsWith(R"(Quelle: <img src="file:///etc/bild.png"> Hof <!--)"), qPrintable(quelle->text()));
    QVERIFY(quelle->text().endsWith(QString::fromUtf16(richtwerteVorbehalt) + u'.'));
}

void tst_Feldplanseite::gedrucktUndAlsCsv_data()
{
    QTest::addColumn<QString>("flaeche");
    QTest::addColumn<bool>("mitPlan");
    QTest::newRow("12,5 ha: the block after the tables") << "12,5" << true;
    // Without an area the listing and the CSV are what they always were.
    QTest::newRow("no area: no block") << "0" << false;
}

void tst_Feldplanseite::gedrucktUndAlsCsv()
{
    QFETCH(QString, flaeche);
    QFETCH(bool, mitPlan);
    eintippen(seite()->zielFeld(), "20");
    const QString ohne = m_f->csvText();
    eintippen(seite()->flaecheFeld(), flaeche);
    QCOMPARE(m_f->csvText().contains("\nFeldplan\nFläche;12,50;ha\n"), mitPlan);
    QVERIFY(m_f->csvText().startsWith(ohne));

    DU_druckInitialisieren();
    Aufzeichnung papier;
    setDruckziel(&papier);
    QTest::mouseClick(teile(m_f).BitBtn2, Qt::LeftButton);
    setDruckziel(nullptr);
    QVERIFY(!Abbruch);
    // 17 rows and the wanted rate's table fill two pages; the block follows.
    QCOMPARE(papier.seiten(), 2);
    QCOMPARE(papier.zeile(2, druckseite::textY(220)), mitPlan ? QString("Feldplan") : QString());
    if (mitPlan)
        QCOMPARE(papier.zeile(2, druckseite::textY(260 + 60)), QString("Fässer (angefangen)            42"));
}

QTEST_MAIN(tst_Feldplanseite)
#include "tst_Feldplanseite.moc"

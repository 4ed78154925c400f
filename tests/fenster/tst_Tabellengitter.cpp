// The grids as a user meets them: the heading row and the speed and
// distance columns stay in place however the numbers are scrolled, none of
// them can be selected or become the current cell, and Tab leaves the grid.
// Everything is found the way the mouse finds it: by the widget under a
// point of the window. And the grids' texts leave the program: Ctrl+C and
// "Kopieren" for a spreadsheet, "Als CSV speichern …" for a file.

#include "Fensterpruefung.h"

#include "basis/DU_basis.h"
#include "Dateiwahl.h"
#include "FremderLink.h"
#include "ausgaben/Tabellentext.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QMenu>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using fensterpruefung::teile;

using namespace fensterpruefung;

namespace {

// The cell shown at point p of the grid (grid coordinates), whichever view
// draws it, and that view.
struct Treffer {
    QAbstractItemView *ansicht = nullptr;
    QPoint punkt; // in the view's viewport
    QModelIndex zelle;
};

Treffer zelleAn(QTableWidget *grid, QPoint p)
{
    Treffer t;
    QWidget *w = grid->childAt(p);
    while (w && !qobject_cast<QAbstractItemView *>(w))
        w = w->parentWidget();
    t.ansicht = qobject_cast<QAbstractItemView *>(w);
    if (!t.ansicht)
        return t;
    t.punkt = t.ansicht->viewport()->mapFrom(grid, p);
    t.zelle = t.ansicht->indexAt(t.punkt);
    return t;
}

// A point inside the cell area of the grid: dx, dy from the top-left of
// the grid's inner frame.
QPoint innen(QTableWidget *grid, int dx, int dy)
{
    return QPoint(grid->frameWidth() + dx, grid->frameWidth() + dy);
}

// The save dialog answers with what waehlen makes of the suggested name.
[[nodiscard]] Dateiwahl::Dialog::Ersatz dialogAntwort(std::function<QString(const QString &vorschlag)> waehlen)
{
    return Dateiwahl::dialog().ersetzen(
        [waehlen](QWidget *, const QString &, const QString &vorschlag, const QString &) { return waehlen(vorschlag); });
}

} // namespace

class tst_Tabellengitter : public QObject
{
    Q_OBJECT
    std::unique_ptr<fensterpruefung::Tabellenfenster> m_t;
    TF_Tabelle *m_f = nullptr;

    // Opens the context menu at a point of the grid as a right click does
    // and chooses an entry.
    void kontextmenue(QTableWidget *g, QPoint p, const QString &eintrag)
    {
        const Treffer t = zelleAn(g, p);
        QVERIFY(t.ansicht);
        QContextMenuEvent ereignis(QContextMenuEvent::Mouse, t.punkt, t.ansicht->viewport()->mapToGlobal(t.punkt));
        QApplication::sendEvent(t.ansicht->viewport(), &ereignis);
        auto *menue = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menue);
        QStringList eintraege;
        QAction *gewaehlt = nullptr;
        for (QAction *a : menue->actions()) {
            eintraege << a->text();
            if (a->text() == eintrag)
                gewaehlt = a;
        }
        QCOMPARE(eintraege, (QStringList{"Kopieren", "Tabelle kopieren", "Als CSV speichern …"}));
        gewaehlt->trigger();
        menue->close();
    }

    // 1 to 100 km/h in steps of 1: 51 rows, far more than the grid shows.
    void langeTabelle()
    {
        teile(m_f).tinputCur4->setText("1");
        teile(m_f).tinputCur5->setText("100");
        teile(m_f).tinputCur6->setText("1");
        m_f->BitBtn4Click();
        QVERIFY(!Abbruch);
        QCOMPARE(teile(m_f).StringGrid1->rowCount(), 52);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() { setzeDeutscheFormate(); }
    void init()
    {
        m_t = std::make_unique<fensterpruefung::Tabellenfenster>();
        QVERIFY(m_t->gueltig());
        m_f = m_t->neu();
        m_f->aufbauen(); // built first, so the size given here is the one it shows with
        m_f->resize(800, 600);
        QVERIFY(fensterOeffnen(m_f));
        QVERIFY(QTest::qWaitForWindowExposed(m_f));
    }
    void cleanup()
    {
        m_t->schliessen();
        m_f = nullptr;
        const QStringList hinweise = m_t->hinweise;
        m_t.reset();
        QVERIFY2(hinweise.isEmpty(), qPrintable(hinweise.join(", ")));
    }

    void kopfzeileBleibtBeimSenkrechtenBlaettern();
    void festeSpaltenBleibenBeimWaagerechtenBlaettern();
    void festeZellenNieAusgewaehltOderAktuell();
    void tabVerlaesstDasGrid();
    void ganzesGridKopieren();
    void auswahlKopieren();
    void ganzeTabelleKopieren_data();
    void ganzeTabelleKopieren();
    void rechtsklickBehaeltAuswahl();
    void alsCsvSpeichern();
    void csvEndungErgaenzt_data();
    void csvEndungErgaenzt();
    void csvNichtSchreibbar();
    void csvNichtDurchFremdenLink();
};

void tst_Tabellengitter::kopfzeileBleibtBeimSenkrechtenBlaettern()
{
    langeTabelle();
    QTableWidget *g = teile(m_f).StringGrid1;
    g->scrollToBottom();
    QCoreApplication::processEvents();
    QVERIFY(g->verticalScrollBar()->value() > 0);

    // The top of the grid still shows the heading row, cell for cell.
    for (int c : {0, 1, 2, 5}) {
        const int x = 80 * 4 / 5 * c + 10;
        const Treffer t = zelleAn(g, innen(g, x, 5));
        QVERIFY2(t.zelle.isValid(), qPrintable(QString("column %1").arg(c)));
        QCOMPARE(t.zelle.row(), 0);
        QCOMPARE(t.zelle.column(), c);
        QCOMPARE(t.zelle.data().toString(), TF_Tabelle::zellentext(g, c, 0));
    }
    QCOMPARE(TF_Tabelle::zellentext(g, 0, 0), QString("km/h"));

    // Right below it the numbers go on, scrolled: the last row is reachable
    // and no row lies hidden beneath the heading.
    const int zeilenhoehe = 24 * 4 / 5;
    const Treffer unten = zelleAn(g, innen(g, 170, g->viewport()->height() + zeilenhoehe - 5));
    QCOMPARE(unten.zelle.row(), 51);
    const Treffer darunter = zelleAn(g, innen(g, 170, zeilenhoehe + 5));
    QVERIFY(darunter.zelle.row() > 1);
    g->scrollToTop();
    QCoreApplication::processEvents();
    QCOMPARE(zelleAn(g, innen(g, 170, zeilenhoehe + 5)).zelle.row(), 1);
}

void tst_Tabellengitter::festeSpaltenBleibenBeimWaagerechtenBlaettern()
{
    langeTabelle();
    QTableWidget *g = teile(m_f).StringGrid1;
    // The window keeps every control in view and so never gets narrower
    // than the table; a grid narrower than its columns is made directly.
    g->setFixedWidth(340);
    QCoreApplication::processEvents();
    QVERIFY(g->horizontalScrollBar()->maximum() > 0);
    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();

    const int spalte = 80 * 4 / 5;
    const int zeilenhoehe = 24 * 4 / 5;
    // The speed and distance columns are where they were, rows aligned.
    QCOMPARE(zelleAn(g, innen(g, 10, 5)).zelle, g->model()->index(0, 0));
    QCOMPARE(zelleAn(g, innen(g, spalte + 10, 5)).zelle, g->model()->index(0, 1));
    QCOMPARE(zelleAn(g, innen(g, 10, zeilenhoehe + 5)).zelle, g->model()->index(1, 0));
    QCOMPARE(zelleAn(g, innen(g, spalte + 10, 3 * zeilenhoehe + 5)).zelle, g->model()->index(3, 1));

    // Beside them the widths scrolled, heading above its own numbers.
    const Treffer kopf = zelleAn(g, innen(g, 2 * spalte + 10, 5));
    const Treffer zahl = zelleAn(g, innen(g, 2 * spalte + 10, zeilenhoehe + 5));
    QCOMPARE(kopf.zelle.row(), 0);
    QVERIFY(kopf.zelle.column() > 2);
    QCOMPARE(zahl.zelle.row(), 1);
    QCOMPARE(zahl.zelle.column(), kopf.zelle.column());
}

void tst_Tabellengitter::festeZellenNieAusgewaehltOderAktuell()
{
    langeTabelle();
    QTableWidget *g = teile(m_f).StringGrid1;
    const auto festGetroffen = [g] {
        QStringList fest;
        for (const QModelIndex &i : g->selectionModel()->selectedIndexes())
            if (i.row() == 0 || i.column() < 2)
                fest << QString("selected %1,%2").arg(i.row()).arg(i.column());
        const QModelIndex cur = g->currentIndex();
        if (cur.isValid() && (cur.row() == 0 || cur.column() < 2))
            fest << QString("current %1,%2").arg(cur.row()).arg(cur.column());
        return fest.join(", ");
    };

    // Clicks on a heading, a speed, a distance and the corner.
    const int spalte = 80 * 4 / 5;
    const int zeilenhoehe = 24 * 4 / 5;
    for (const QPoint p : {innen(g, 10, 5), innen(g, 3 * spalte + 10, 5), innen(g, 10, 2 * zeilenhoehe + 5),
                           innen(g, spalte + 10, 4 * zeilenhoehe + 5)}) {
        const Treffer t = zelleAn(g, p);
        QVERIFY(t.ansicht);
        QTest::mouseClick(t.ansicht->viewport(), Qt::LeftButton, {}, t.punkt);
        QTest::mouseDClick(t.ansicht->viewport(), Qt::LeftButton, {}, t.punkt);
        QCOMPARE(festGetroffen(), QString());
    }

    // A click on a number still selects it.
    const Treffer zahl = zelleAn(g, innen(g, 3 * spalte + 10, 2 * zeilenhoehe + 5));
    QTest::mouseClick(zahl.ansicht->viewport(), Qt::LeftButton, {}, zahl.punkt);
    QCOMPARE(g->currentIndex(), g->model()->index(2, 3));
    QCOMPARE(festGetroffen(), QString());

    // The keyboard cannot get there either.
    g->setFocus();
    for (const auto &[taste, mod] : std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Up, {}}, {Qt::Key_Left, {}}, {Qt::Key_Home, {}},
             {Qt::Key_PageUp, {}}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Up, Qt::ShiftModifier}}) {
        QTest::keyClick(g, taste, mod);
        QCOMPARE(festGetroffen(), QString());
    }
    QCOMPARE(g->currentIndex(), g->model()->index(1, 2));
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Right);
    QCOMPARE(g->currentIndex(), g->model()->index(2, 3));

    g->selectAll();
    QVERIFY(!g->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(festGetroffen(), QString());
    // Reading the cells is untouched by all this.
    QCOMPARE(TF_Tabelle::zellentext(g, 0, 0), QString("km/h"));
    QCOMPARE(TF_Tabelle::zellentext(g, 0, 1), QString("   1,00"));
}

void tst_Tabellengitter::tabVerlaesstDasGrid()
{
    langeTabelle();
    QWidget *seitenreiter = teile(m_f).PageControl1->focusProxy() ? teile(m_f).PageControl1->focusProxy() : teile(m_f).PageControl1;
    const std::pair<QTableWidget *, QWidget *> faelle[] = {
        {teile(m_f).StringGrid1, seitenreiter}, {teile(m_f).StringGrid2, seitenreiter}, {teile(m_f).zielmengenGitter, teile(m_f).zieleinheitWahl}};
    for (const auto &[g, davor] : faelle) {
        teile(m_f).PageControl1->setCurrentWidget(g->parentWidget());
        g->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), g);
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), g);
        QVERIFY(g->currentIndex().row() >= 1);

        // Tab goes round to "Ende" ...
        QTest::keyClick(g, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), teile(m_f).BitBtn1);

        // ... and Shift+Tab back to the control before the grid.
        g->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), g);
        QTest::keyClick(g, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), davor);
    }
}

void tst_Tabellengitter::ganzesGridKopieren()
{
    m_f->BitBtn4Click();
    teile(m_f).zielmengenFeld->SetWert(200'000);
    m_f->BitBtn4Click();
    QTableWidget *g = teile(m_f).StringGrid1;
    g->setFocus();
    g->clearSelection();
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    QStringList zeilen = QGuiApplication::clipboard()->text().split(u'\n');
    QCOMPARE(zeilen.size(), 18 + 1);
    QCOMPARE(zeilen[0], QString("km/h\tStrecke\t4\t5\t6\t8\t10\t12\t15\t18\t24"));
    QCOMPARE(zeilen[1], QString("4,00\t233\t64,29\t51,43\t42,86\t32,14\t25,71\t21,43\t17,14\t14,29\t10,71"));
    QCOMPARE(zeilen[17], QString("12,00\t700\t21,43\t17,14\t14,29\t10,71\t8,57\t7,14\t5,71\t4,76\t3,57"));
    QCOMPARE(zeilen[18], QString());

    // The same from the context menu, here over a heading, and on the
    // "Zielmenge" page.
    QGuiApplication::clipboard()->clear();
    teile(m_f).PageControl1->setCurrentWidget(teile(m_f).TabSheet2);
    kontextmenue(teile(m_f).StringGrid2, innen(teile(m_f).StringGrid2, 10, 5), "Kopieren");
    zeilen = QGuiApplication::clipboard()->text().split(u'\n');
    QCOMPARE(zeilen[1], QString("4,00\t233\t225,00\t180,00\t150,00\t112,50\t90,00\t75,00\t60,00\t50,00\t37,50"));
    teile(m_f).PageControl1->setCurrentWidget(teile(m_f).zielmengenSeite);
    kontextmenue(teile(m_f).zielmengenGitter, innen(teile(m_f).zielmengenGitter, 10, 40), "Kopieren");
    zeilen = QGuiApplication::clipboard()->text().split(u'\n');
    QCOMPARE(zeilen.size(), 11);
    QCOMPARE(zeilen[0], QString("Arbeitsbreite (m)\tGeschwindigkeit (km/h)\tStrecke je Fass (m)\tkg N/ha\tHinweis"));
    QCOMPARE(zeilen[1], QString("4\t12,86\t750\t70,00\tzu schnell"));
    QCOMPARE(zeilen[6], QString("12\t4,29\t250\t70,00\t"));
}

void tst_Tabellengitter::auswahlKopieren()
{
    langeTabelle();
    QTableWidget *g = teile(m_f).StringGrid1;
    const int spalte = 80 * 4 / 5;
    const int zeilenhoehe = 24 * 4 / 5;
    const auto klick = [&](int c, int r, Qt::KeyboardModifiers mod) {
        const Treffer t = zelleAn(g, innen(g, c * spalte + 10, r * zeilenhoehe + 5));
        QTest::mouseClick(t.ansicht->viewport(), Qt::LeftButton, mod, t.punkt);
    };
    // A block dragged out with Shift: 1 and 2 km/h at 4 and 5 m.
    klick(2, 1, {});
    klick(3, 2, Qt::ShiftModifier);
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("257,15\t205,71\n128,57\t102,86\n"));

    // Cells picked one by one keep their places in the span they cover.
    klick(2, 1, {});
    klick(4, 3, Qt::ControlModifier);
    kontextmenue(g, innen(g, 4 * spalte + 10, 3 * zeilenhoehe + 5), "Kopieren");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("257,15\t\t\n\t\t57,14\n"));
}

void tst_Tabellengitter::ganzeTabelleKopieren_data()
{
    QTest::addColumn<bool>("menue");
    QTest::addColumn<bool>("allesGewaehlt");
    QTest::newRow("Tabelle kopieren over one selected cell") << true << false;
    QTest::newRow("Ctrl+A then Ctrl+C") << false << true;
}

// However it was asked for, the whole table with its headings: what a
// spreadsheet needs to make sense of the numbers.
void tst_Tabellengitter::ganzeTabelleKopieren()
{
    QFETCH(bool, menue);
    QFETCH(bool, allesGewaehlt);
    m_f->BitBtn4Click();
    QTableWidget *g = teile(m_f).StringGrid1;
    g->setFocus();
    g->setCurrentCell(3, 4);
    if (allesGewaehlt)
        QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!g->selectionModel()->selectedIndexes().isEmpty());
    QGuiApplication::clipboard()->clear();
    if (menue)
        kontextmenue(g, innen(g, 300, 60), "Tabelle kopieren");
    else
        QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    const QStringList zeilen = QGuiApplication::clipboard()->text().split(u'\n');
    QCOMPARE(zeilen.size(), 18 + 1);
    QCOMPARE(zeilen[0], QString("km/h\tStrecke\t4\t5\t6\t8\t10\t12\t15\t18\t24"));
    QCOMPARE(zeilen[1], QString("4,00\t233\t64,29\t51,43\t42,86\t32,14\t25,71\t21,43\t17,14\t14,29\t10,71"));
    QCOMPARE(zeilen[17], QString("12,00\t700\t21,43\t17,14\t14,29\t10,71\t8,57\t7,14\t5,71\t4,76\t3,57"));
}

// A right click on another cell opens the menu for the block selected, as
// in a spreadsheet; it does not shrink the selection to that cell.
void tst_Tabellengitter::rechtsklickBehaeltAuswahl()
{
    langeTabelle();
    QTableWidget *g = teile(m_f).StringGrid1;
    g->setRangeSelected(QTableWidgetSelectionRange(1, 2, 2, 3), true);
    const int spalte = 80 * 4 / 5;
    const int zeilenhoehe = 24 * 4 / 5;
    const QPoint p = innen(g, 6 * spalte + 10, 5 * zeilenhoehe + 5);
    const Treffer t = zelleAn(g, p);
    QVERIFY(t.ansicht);
    QTest::mousePress(t.ansicht->viewport(), Qt::RightButton, {}, t.punkt);
    QTest::mouseRelease(t.ansicht->viewport(), Qt::RightButton, {}, t.punkt);
    kontextmenue(g, p, "Kopieren");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("257,15\t205,71\n128,57\t102,86\n"));
}

void tst_Tabellengitter::alsCsvSpeichern()
{
    teile(m_f).zielmengenFeld->SetWert(600'000);
    teile(m_f).zieleinheitWahl->setCurrentIndex(1);
    m_f->BitBtn4Click();
    const QString pfad = QDir(m_t->ordner()).filePath("tabelle.csv");
    QString vorschlag;
    const auto speichertNach = dialogAntwort([&](const QString &v) {
        vorschlag = v;
        return pfad;
    });
    kontextmenue(teile(m_f).StringGrid1, innen(teile(m_f).StringGrid1, 200, 40), "Als CSV speichern …");
    QVERIFY(vorschlag.endsWith(".csv"));
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // What varno-tabelle --ziel 60 --ziel-einheit n --format csv writes.
    Eingabesatz e = standardEingaben();
    e.Zielmenge = 600'000;
    e.ZielEinheit = Zieleinheit::KgNJeHektar;
    const std::optional<Tabelle> t = TabelleBerechnen(e);
    const QByteArray inhalt = f.readAll();
    QCOMPARE(QString::fromUtf8(inhalt), tabelleAlsCsv(*t, zielmengeBerechnen(e, *t)));
    QVERIFY(inhalt.contains("Geschwindigkeit f\xC3\xBCr 60,00 kg N/ha\nArbeitsbreite (m);Geschwindigkeit (km/h);"
                            "Strecke je Fass (m);m\xC2\xB3/ha;Hinweis\n4;15,00;875;17,14;zu schnell\n"));

    // A cancelled dialog writes nothing.
    QVERIFY(f.remove());
    const auto bricht = dialogAntwort([](const QString &) { return QString(); });
    kontextmenue(teile(m_f).StringGrid1, innen(teile(m_f).StringGrid1, 200, 40), "Als CSV speichern …");
    QVERIFY(!QFile::exists(pfad));
}

void tst_Tabellengitter::csvEndungErgaenzt_data()
{
    QTest::addColumn<QString>("gewaehlt");
    QTest::addColumn<QString>("geschrieben");
    QTest::newRow("no ending") << "tabelle" << "tabelle.csv";
    QTest::newRow("ending .csv kept") << "tabelle.csv" << "tabelle.csv";
    QTest::newRow("other ending kept") << "tabelle.txt" << "tabelle.txt";
    QTest::newRow("bare dot") << "tabelle." << "tabelle.csv";
    QTest::newRow("dot only in the folder") << "ordner.neu/tabelle" << "ordner.neu/tabelle.csv";
}

void tst_Tabellengitter::csvEndungErgaenzt()
{
    QFETCH(QString, gewaehlt);
    QFETCH(QString, geschrieben);
    QVERIFY(QDir(m_t->ordner()).mkpath("ordner.neu"));
    m_f->BitBtn4Click();
    const auto waehlt = dialogAntwort([&](const QString &) { return QDir(m_t->ordner()).filePath(gewaehlt); });
    kontextmenue(teile(m_f).StringGrid1, innen(teile(m_f).StringGrid1, 200, 40), "Als CSV speichern …");
    const QStringList dateien = QDir(QFileInfo(QDir(m_t->ordner()).filePath(geschrieben)).path()).entryList(QDir::Files);
    QCOMPARE(dateien, QStringList{QFileInfo(geschrieben).fileName()});
    QVERIFY(QFile::remove(QDir(m_t->ordner()).filePath(geschrieben)));
}

void tst_Tabellengitter::csvNichtSchreibbar()
{
    m_f->BitBtn4Click();
    const QString pfad = QDir(m_t->ordner()).filePath("fehlt/tabelle.csv");
    const auto waehlt = dialogAntwort([&](const QString &) { return pfad; });
    teile(m_f).PageControl1->setCurrentWidget(teile(m_f).zielmengenSeite);
    kontextmenue(teile(m_f).zielmengenGitter, innen(teile(m_f).zielmengenGitter, 10, 40), "Als CSV speichern …");
    QCOMPARE(m_t->hinweise, QStringList{"Die Datei " + pfad + " konnte nicht geschrieben werden!"});
    m_t->hinweise.clear();
}

// A link another user put into a shared sticky folder does not decide
// which file the CSV replaces.
void tst_Tabellengitter::csvNichtDurchFremdenLink()
{
    if (!fremderLink::moeglich())
        QSKIP(fremderLink::ohneRoot);
    const QString ziel = QDir(m_t->ordner()).filePath("eigen.txt");
    {
        QFile f(ziel);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("eigen");
    }
    const QString link = fremderLink::anlegen(QDir(m_t->ordner()).filePath("geteilt"), "tabelle.csv", ziel);
    QVERIFY(!link.isEmpty());
    m_f->BitBtn4Click();
    const auto waehlt = dialogAntwort([&](const QString &) { return link; });
    kontextmenue(teile(m_f).StringGrid1, innen(teile(m_f).StringGrid1, 200, 40), "Als CSV speichern …");
    QCOMPARE(m_t->hinweise, QStringList{"Die Datei " + link + " konnte nicht geschrieben werden!"});
    m_t->hinweise.clear();
    QFile f(ziel);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("eigen"));
}

QTEST_MAIN(tst_Tabellengitter)
#include "tst_Tabellengitter.moc"

// The window and varno-tabelle give the same answer: inputs typed into the
// table window as a farmer types them, and the same inputs given to the
// built varno-tabelle as options. "Als CSV speichern …" writes the very
// file --format csv prints, and "Tabelle kopieren" of every grid and the
// listing carry the cells the calculation computed; an input one of them
// refuses, the other refuses with the same words.

#include "Fensterpruefung.h"

#include "ausgaben/Ausgaben.h"
#include "basis/DU_basis.h"
#include "Dateiwahl.h"
#include "Duengepruefungsteil.h"
#include "Feldplanseite.h"
#include "Tabellengitter.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QProcess>
#include <QtTest>

#include <memory>
#include <utility>

using namespace fensterpruefung;

namespace {

// One set of inputs: what the farmer types and chooses in the window, and
// the options that say the same to varno-tabelle.
struct Fall {
    // Typed into the field of each input, in this order.
    QList<std::pair<Eingabe, QString>> getippt{};
    // Chosen on the "Zielmenge" and "Feldplan" pages before typing;
    // empty: left as they are.
    QString zieleinheit{};
    QString feldBreite{};
    bool volleFaesser = false;
    // The fertiliser check: switched on where a land use is given.
    std::optional<Nutzung> nutzung{};
    bool rotesGebiet = false;
    QDate tag{};
    QStringList optionen{};
    // The message both refuse the inputs with; empty: none.
    QString ablehnung{};
};

// A CSV line's cells as RFC 4180 reads them: a quoted cell may hold the
// separator, its doubled quotes are one.
QStringList csvZellen(const QString &zeile)
{
    QStringList zellen;
    QString zelle;
    bool inAnfuehrung = false;
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        const QChar c = zeile[i];
        if (inAnfuehrung) {
            if (c == u'"' && i + 1 < zeile.size() && zeile[i + 1] == u'"') {
                zelle += u'"';
                ++i;
            } else if (c == u'"') {
                inAnfuehrung = false;
            } else {
                zelle += c;
            }
        } else if (c == u'"') {
            inAnfuehrung = true;
        } else if (c == u';') {
            zellen << zelle;
            zelle.clear();
        } else {
            zelle += c;
        }
    }
    return zellen << zelle;
}

QString ohneFuehrendeLeerzeichen(QString text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.mid(i);
}

// Rows of cell texts as "Tabelle kopieren" puts them on the clipboard:
// tab-separated, each cell without its leading blanks.
template <typename Zeile>
QString alsKopie(const QList<Zeile> &zeilen)
{
    QString text;
    for (const Zeile &zeile : zeilen) {
        QStringList zellen;
        for (const QString &zelle : zeile)
            zellen << ohneFuehrendeLeerzeichen(zelle);
        text += zellen.join(u'\t') + u'\n';
    }
    return text;
}

QList<QStringList> texte(const QList<Tabellenzeile> &zeilen)
{
    QList<QStringList> t;
    for (const Tabellenzeile &z : zeilen)
        t << QStringList(z.begin(), z.end());
    return t;
}

// The rows of `teil` one after another somewhere in `ganzes`.
bool enthaeltFolge(const QList<QStringList> &ganzes, const QList<QStringList> &teil)
{
    for (qsizetype i = 0; i + teil.size() <= ganzes.size(); ++i)
        if (ganzes.mid(i, teil.size()) == teil)
            return true;
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Fall)

class tst_Ausgabengleichheit : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tabellenfenster> m_t;
    TF_Tabelle *m_f = nullptr;

    struct Lauf {
        int rc = -1;
        QByteArray aus, fehler;
    };

    // varno-tabelle in the environment the window has: the same data
    // folder and rules.
    static Lauf tabelleStarten(const QStringList &argumente)
    {
        QProcess p;
        p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        p.start(QStringLiteral(VARNO_TABELLE_PROGRAMM), argumente);
        if (!p.waitForFinished(60000))
            qFatal("varno-tabelle did not finish");
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }

    tinputCur *feldVon(Eingabe eingabe) const
    {
        const Fensterteile &t = teile(m_f);
        switch (eingabe) {
        case Eingabe::Zielmenge:
            return t.zielmengenFeld;
        case Eingabe::FeldFlaeche:
            return t.feldplanSeite->flaecheFeld();
        case Eingabe::Nebenzeit:
            return t.feldplanSeite->nebenzeitFeld();
        case Eingabe::NH4N:
            return t.feldplanSeite->nh4nFeld();
        case Eingabe::P2O5:
            return t.feldplanSeite->p2o5Feld();
        case Eingabe::K2O:
            return t.feldplanSeite->k2oFeld();
        default:
            return int(eingabe) < anzahlBetraege ? t.zahlenfelder[size_t(eingabe)] : nullptr;
        }
    }

    // A choice made with the keys, as a farmer tabbing through makes it.
    void waehlen(QComboBox *wahl, const QString &text)
    {
        seiteZeigen(m_f, wahl);
        wahl->setFocus(Qt::TabFocusReason);
        const int ziel = wahl->findText(text);
        QVERIFY2(ziel >= 0, qPrintable(text));
        while (wahl->currentIndex() != ziel)
            QTest::keyClick(wahl, wahl->currentIndex() < ziel ? Qt::Key_Down : Qt::Key_Up);
    }
    void anklicken(QCheckBox *box)
    {
        seiteZeigen(m_f, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    }

    // A grid's context menu opened with a right click over its heading,
    // and `eintrag` chosen.
    void kontextmenue(Tabellengitter *g, const QString &eintrag)
    {
        seiteZeigen(m_f, g);
        const QPoint p(g->frameWidth() + 10, g->frameWidth() + 5);
        QWidget *w = g->childAt(p);
        while (w && !qobject_cast<QAbstractItemView *>(w))
            w = w->parentWidget();
        auto *ansicht = qobject_cast<QAbstractItemView *>(w);
        QVERIFY(ansicht);
        const QPoint punkt = ansicht->viewport()->mapFrom(g, p);
        QContextMenuEvent ereignis(QContextMenuEvent::Mouse, punkt, ansicht->viewport()->mapToGlobal(punkt));
        QApplication::sendEvent(ansicht->viewport(), &ereignis);
        auto *menue = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menue);
        QAction *gewaehlt = nullptr;
        for (QAction *a : menue->actions())
            if (a->text() == eintrag)
                gewaehlt = a;
        QVERIFY2(gewaehlt, qPrintable(eintrag));
        gewaehlt->trigger();
        menue->close();
    }

    void eingeben(const Fall &fall)
    {
        if (!fall.zieleinheit.isEmpty())
            waehlen(teile(m_f).zieleinheitWahl, fall.zieleinheit);
        for (const auto &[eingabe, text] : fall.getippt) {
            tinputCur *feld = feldVon(eingabe);
            QVERIFY(feld);
            QVERIFY(m_t->eintippen(feld, text));
        }
        // The plan's widths are those typed above.
        Feldplanseite *plan = teile(m_f).feldplanSeite;
        if (!fall.feldBreite.isEmpty())
            waehlen(plan->breitenWahl(), fall.feldBreite);
        if (fall.volleFaesser != plan->volleFaesserBox()->isChecked())
            anklicken(plan->volleFaesserBox());
        if (fall.nutzung) {
            Duengepruefungsteil *d = teile(m_f).duengepruefung;
            if (!d->pruefenFeld()->isChecked())
                anklicken(d->pruefenFeld());
            waehlen(d->nutzungWahl(), nutzungText(*fall.nutzung));
            if (d->rotesGebietFeld()->isChecked() != fall.rotesGebiet)
                anklicken(d->rotesGebietFeld());
            d->datumFeld()->setDate(fall.tag);
        }
    }

private slots:
    void initTestCase() { setzeDeutscheFormate(); }
    void init()
    {
        // The installed rules and presets as the source holds them, for
        // the window and the program alike.
        m_t = std::make_unique<Tabellenfenster>(QStringLiteral(VARNO_QUELLDATEN));
        QVERIFY(m_t->gueltig());
        QVERIFY(m_t->oeffnen());
        m_f = m_t->fenster();
    }
    void cleanup()
    {
        m_t.reset();
        m_f = nullptr;
    }

    void gleicheAusgaben_data();
    void gleicheAusgaben();
};

void tst_Ausgabengleichheit::gleicheAusgaben_data()
{
    QTest::addColumn<Fall>("fall");

    QTest::newRow("default") << Fall{};
    const Fall kubik{.getippt = {{Eingabe::Zielmenge, "20"}}, .optionen = {"--ziel", "20"}};
    QTest::newRow("wanted rate in m³/ha") << kubik;
    QTest::newRow("wanted rate in kg N/ha") << Fall{.getippt = {{Eingabe::Zielmenge, "70"}},
                                                    .zieleinheit = zieleinheitText(Zieleinheit::KgNJeHektar),
                                                    .optionen = {"--ziel", "70", "--ziel-einheit", "n"}};
    const Fall plan{.getippt = {{Eingabe::Zielmenge, "20"},
                                {Eingabe::FeldFlaeche, "12,5"},
                                {Eingabe::Nebenzeit, "10"},
                                {Eingabe::NH4N, "1,7"}},
                    .feldBreite = "12",
                    .volleFaesser = true,
                    .optionen = {"--ziel", "20", "--feld-ha", "12,5", "--nebenzeit", "10", "--nh4", "1,7",
                                 "--feld-breite", "12", "--volle-faesser"}};
    QTest::newRow("field plan on whole tanks") << plan;
    Fall sperrfrist = kubik;
    sperrfrist.nutzung = Nutzung::Gruenland;
    sperrfrist.tag = QDate(2026, 11, 5);
    sperrfrist.optionen << "--pruefen" << "gruenland" << "--datum" << "05.11.2026";
    QTest::newRow("check on, closed period") << sperrfrist;
    Fall ueber = sperrfrist;
    ueber.getippt = {{Eingabe::Zielmenge, "30"}};
    ueber.rotesGebiet = true;
    ueber.tag = QDate(2026, 9, 15);
    ueber.optionen = QStringList{"--ziel", "30", "--pruefen", "gruenland", "--rotes-gebiet", "--datum", "15.09.2026"};
    QTest::newRow("check on, over the cap") << ueber;
    Fall planUeber = plan;
    planUeber.nutzung = ueber.nutzung;
    planUeber.rotesGebiet = true;
    planUeber.tag = ueber.tag;
    planUeber.optionen << "--pruefen" << "gruenland" << "--rotes-gebiet" << "--datum" << "15.09.2026";
    QTest::newRow("check on, field plan over the cap") << planUeber;
    Fall breiten = kubik;
    const QStringList breitenTexte{"12,5", "7,5", "2,25", "8", "10", "9,75", "15", "18,3", "24"};
    for (int k = 0; k < anzahlBreiten; ++k)
        breiten.getippt << std::pair{Eingabe(ersteBreite + k), breitenTexte[k]};
    breiten.optionen << "--breiten" << breitenTexte.join(u' ');
    QTest::newRow("widths with decimals") << breiten;
    Fall breitenPlan = breiten;
    breitenPlan.getippt << std::pair{Eingabe::FeldFlaeche, QStringLiteral("7,25")};
    breitenPlan.feldBreite = "9,75";
    breitenPlan.optionen << "--feld-ha" << "7,25" << "--feld-breite" << "9,75";
    QTest::newRow("field plan on a width with decimals") << breitenPlan;
    QTest::newRow("refused leading input")
        << Fall{.getippt = {{Eingabe::MinGeschwindigkeit, "0"}},
                .optionen = {"--von", "0"},
                .ablehnung = QStringLiteral("Bitte erfassen Sie die Mindestgeschwindigkeit für die Tabelle!")};
    Fall planAbgelehnt = plan;
    planAbgelehnt.getippt << std::pair{Eingabe::NH4N, QStringLiteral("4")};
    planAbgelehnt.optionen << "--nh4" << "4";
    planAbgelehnt.ablehnung = QStringLiteral("Der NH4-N-Gehalt kann nicht größer sein als der N-Gehalt!");
    QTest::newRow("refused plan input") << planAbgelehnt;
}

void tst_Ausgabengleichheit::gleicheAusgaben()
{
    QFETCH(Fall, fall);
    eingeben(fall);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(m_t->hinweise.isEmpty() || !fall.ablehnung.isEmpty(), qPrintable(m_t->hinweise.join(u'\n')));
    m_t->vergessen();
    QVERIFY(m_t->druecken(QStringLiteral("Tabelle neu berechnen")));

    const Lauf lauf = tabelleStarten(fall.optionen + QStringList{"--format", "csv"});

    if (!fall.ablehnung.isEmpty()) {
        // Both refuse with the same words; the program prints no table.
        QCOMPARE(m_t->hinweise, QStringList{fall.ablehnung});
        QCOMPARE(lauf.rc, 2);
        QCOMPARE(QString::fromUtf8(lauf.fehler), fall.ablehnung + u'\n');
        QVERIFY(lauf.aus.isEmpty());
        // Nor does the window write a file of the greyed tables that earlier
        // inputs gave: it refuses again, before it asks for a name.
        m_t->vergessen();
        bool gefragt = false;
        const auto keinDialog = Dateiwahl::dialog().ersetzen(
            [&](QWidget *, const QString &, const QString &, const QString &) {
                gefragt = true;
                return QDir(m_t->ordner()).filePath(QStringLiteral("fenster.csv"));
            });
        kontextmenue(teile(m_f).StringGrid1, QStringLiteral("Als CSV speichern …"));
        QVERIFY(!gefragt);
        QVERIFY(!QFile::exists(QDir(m_t->ordner()).filePath(QStringLiteral("fenster.csv"))));
        // A right click that takes the focus from the refused field says so
        // once more, as leaving it always has.
        QVERIFY(!m_t->hinweise.isEmpty());
        QCOMPARE(m_t->hinweise.count(fall.ablehnung), m_t->hinweise.size());
        return;
    }
    QVERIFY2(m_t->hinweise.isEmpty(), qPrintable(m_t->hinweise.join(u'\n')));
    QVERIFY2(lauf.rc == 0, lauf.fehler.constData());
    QVERIFY2(lauf.fehler.isEmpty(), lauf.fehler.constData());
    QVERIFY(!m_f->istVeraltet());
    const std::optional<Ergebnis> &ergebnis = m_f->berechnung().ergebnis();
    QVERIFY(ergebnis);
    // The rows say what they are for.
    QCOMPARE(ergebnis->ziel.has_value(), fall.optionen.contains("--ziel"));
    QCOMPARE(ergebnis->mitFeldplan, fall.optionen.contains("--feld-ha"));
    QCOMPARE(ergebnis->duengung.has_value(), fall.optionen.contains("--pruefen"));
    QCOMPARE(!ergebnis->ueberGrenze.isEmpty(), fall.nutzung.has_value());

    // "Als CSV speichern …" writes what varno-tabelle prints.
    const QString csvDatei = QDir(m_t->ordner()).filePath(QStringLiteral("fenster.csv"));
    const auto speichertNach = Dateiwahl::dialog().ersetzen(
        [&](QWidget *, const QString &, const QString &, const QString &) { return csvDatei; });
    kontextmenue(teile(m_f).StringGrid1, QStringLiteral("Als CSV speichern …"));
    QFile datei(csvDatei);
    QVERIFY(datei.open(QIODevice::ReadOnly));
    const QByteArray csv = datei.readAll();
    QCOMPARE(csv, lauf.aus);
    QList<QStringList> csvZeilen;
    for (const QString &zeile : QString::fromUtf8(csv).split(u'\n'))
        csvZeilen << csvZellen(zeile);
    // The note that the check is no legal advice is one cell, whatever
    // punctuation it holds.
    QCOMPARE(csvZeilen.contains(QStringList{QString::fromUtf16(ohneGewaehr)}), fall.nutzung.has_value());

    // "Tabelle kopieren" of each grid: the cells computed, as the file
    // has them.
    struct Gitterfall {
        Tabellengitter *gitter;
        QString erwartet;
    };
    QList<Gitterfall> gitter{
        {teile(m_f).StringGrid1, alsKopie(texte(QList<Tabellenzeile>{ergebnis->tabelle.kopf}
                                                + sichtbareZeilen(ergebnis->tabelle.mengen)))},
        {teile(m_f).StringGrid2, alsKopie(texte(QList<Tabellenzeile>{ergebnis->tabelle.kopf}
                                                + sichtbareZeilen(ergebnis->tabelle.stickstoff)))},
    };
    if (ergebnis->ziel) {
        QList<Zielzeile> zeilen{ergebnis->ziel->kopf};
        for (const Zielzeile &z : ergebnis->ziel->zeilen)
            zeilen << z;
        gitter << Gitterfall{teile(m_f).zielmengenGitter, alsKopie(zeilen)};
    }
    if (ergebnis->mitFeldplan) {
        QList<QStringList> zeilen{{"Feldplan", "Wert", "Einheit"}};
        for (const Feldplanzeile &z : ergebnis->feldplan.zeilen)
            zeilen << QStringList{z.bezeichnung, z.wert, z.einheit};
        gitter << Gitterfall{teile(m_f).feldplanSeite->feldplanGitter(), alsKopie(zeilen)};
    }
    for (const Gitterfall &g : gitter) {
        QGuiApplication::clipboard()->clear();
        kontextmenue(g.gitter, QStringLiteral("Tabelle kopieren"));
        const QString kopie = QGuiApplication::clipboard()->text();
        QCOMPARE(kopie, g.erwartet);
        QList<QStringList> zeilen;
        for (const QString &zeile : kopie.split(u'\n', Qt::SkipEmptyParts))
            zeilen << zeile.split(u'\t');
        // The plan's grid heads its columns where the file names its block.
        if (g.gitter == teile(m_f).feldplanSeite->feldplanGitter())
            zeilen.removeFirst();
        QVERIFY2(enthaeltFolge(csvZeilen, zeilen), qPrintable(kopie));
    }

    // The listing prints the same cells, the same plan and the same check.
    const Listeninhalt liste = listeninhaltFuer(m_f->berechnung(), QDateTime::currentDateTime());
    QCOMPARE(liste.kopfzeile, QStringList(ergebnis->tabelle.kopf.begin(), ergebnis->tabelle.kopf.end()));
    QCOMPARE(liste.zeilenGuelle, texte(sichtbareZeilen(ergebnis->tabelle.mengen)));
    QCOMPARE(liste.zeilenStickstoff, texte(sichtbareZeilen(ergebnis->tabelle.stickstoff)));
    QCOMPARE(liste.ziel.has_value(), ergebnis->ziel.has_value());
    if (liste.ziel) {
        QCOMPARE(liste.ziel->ueberschrift, ergebnis->ziel->ueberschrift);
        QCOMPARE(liste.ziel->kopf, ergebnis->ziel->kopf);
        QCOMPARE(liste.ziel->zeilen, ergebnis->ziel->zeilen);
        QCOMPARE(liste.ziel->markiert, ergebnis->ziel->markiert);
    }
    QCOMPARE(liste.feldplan.has_value(), ergebnis->mitFeldplan);
    if (liste.feldplan)
        QCOMPARE(liste.feldplan->zeilen, ergebnis->feldplan.zeilen);
    QCOMPARE(liste.duengelage.has_value(), ergebnis->duengung.has_value());
    if (ergebnis->duengung) {
        const Duengeblock &block = ergebnis->duengung->plan;
        QCOMPARE(liste.duengeZeilen, block.pruefung.zeilen + block.hinweise);
        QCOMPARE(liste.ueberGrenze, ergebnis->ueberGrenze);
        // Checked on the day set, which the paper names.
        QVERIFY2(liste.duengeUeberschrift.contains(fall.tag.toString(QStringLiteral("dd.MM.yyyy"))),
                 qPrintable(liste.duengeUeberschrift));
    }
}

QTEST_MAIN(tst_Ausgabengleichheit)
#include "tst_Ausgabengleichheit.moc"

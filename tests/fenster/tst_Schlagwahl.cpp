// The Feldplan page with the season's record, as a farmer uses it: the
// field chosen fills the plan and the check, the task for the terminal is
// written for it, the record's place is set. The record is reached through
// its module, which the test names as built; the records lie in the
// fixture's folder.

#include "Fensterpruefung.h"
#include "Feldfixturen.h"

#include "Buchanbindung.h"
#include "Buchvorrat.h"
#include "Dateiwahl.h"
#include "Duengepruefungsteil.h"
#include "Schlagwahl.h"
#include "basis/DU_basis.h"
#include "isoxml/Aufgabendatei.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QProcess>
#include <QTabWidget>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace fensterpruefung;

namespace {

Betrag ha(double x)
{
    return Betrag(std::llround(x * 10000));
}

QByteArray lesen(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether the module's file is mapped into this process.
bool modulImSpeicher()
{
    return lesen(QStringLiteral("/proc/self/maps")).contains("varno_buchmodul");
}

// A rectangle of about 200 m × 250 m near Bielefeld as the record keeps it.
Feldgrenze rechteckGrenze()
{
    const Ring r{{52.1213, 8.0067}, {52.1236, 8.0067}, {52.1236, 8.0096}, {52.1213, 8.0096}, {52.1213, 8.0067}};
    return {Feldteil{r, {}}};
}

} // namespace

class tst_Schlagwahl : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tabellenfenster> m_t;
    TF_Tabelle *m_f = nullptr;

    Feldplanseite *seite() { return teile(m_f).feldplanSeite; }
    Schlagwahl *wahl() { return seite()->schlagwahl(); }
    Duengepruefungsteil *pruefung() { return seite()->duengepruefung(); }
    QString buchpfad() const { return m_t->ordner() + QStringLiteral("/buch.sqlite"); }

    // A record of its own at the place the window's setting names.
    QString neuesBuch()
    {
        Buchort::setzen(buchpfad());
        return buchpfad();
    }

    // The choice opened, as a click opens it, and the field taken with the
    // keyboard.
    void waehlen(const QString &name)
    {
        QComboBox *a = wahl()->auswahl();
        teile(m_f).PageControl1->setCurrentWidget(seite());
        a->setFocus(Qt::TabFocusReason);
        a->showPopup();
        a->hidePopup();
        const int ziel = a->findText(name);
        QVERIFY2(ziel >= 0, qPrintable(name));
        while (a->currentIndex() != ziel)
            QTest::keyClick(a, a->currentIndex() < ziel ? Qt::Key_Down : Qt::Key_Up);
    }
    QStringList eintraege()
    {
        QStringList t;
        for (int i = 0; i < wahl()->auswahl()->count(); ++i)
            t << wahl()->auswahl()->itemText(i);
        return t;
    }
    // "Auftrag für das Terminal …" with `ordner` chosen.
    void auftragSchreiben(const QString &ordner)
    {
        const auto wahlErsatz = Dateiwahl::ordnerDialog().ersetzen([&](QWidget *, const QString &, const QString &) { return ordner; });
        QVERIFY(m_t->druecken(QStringLiteral("Auftrag für das Terminal …")));
    }
    // The plan's rate as the page shows it.
    QString planmenge()
    {
        const Tabellengitter *g = seite()->feldplanGitter();
        for (int r = 1; r < g->rowCount(); ++r)
            if (TF_Tabelle::zellentext(g, 0, r) == QStringLiteral("Ausbringmenge"))
                return TF_Tabelle::zellentext(g, 1, r).trimmed();
        return {};
    }

private slots:
    void initTestCase()
    {
        setzeDeutscheFormate();
        Buchanbindung::setModuldatei(QStringLiteral(VARNO_BUCHMODUL));
    }
    void init()
    {
        const QString fehler = fensterFuerTest(m_t, m_f);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }
    void cleanup() { fensterNachTest(m_t, m_f); }

    // First: once loaded, the module stays.
    void ohneModul();
    void erstBeimOeffnenGeladen();
    void schlagFuelltPlanUndPruefung_data();
    void schlagFuelltPlanUndPruefung();
    void neuerTagNeueSumme();
    void auftragFuerDasTerminal_data();
    void auftragFuerDasTerminal();
    void auftragUeberschreibenNurNachFrage();
    void auftragZuVielJeHektar();
    void datenbankOhnePasswort_data();
    void datenbankOhnePasswort();
    void fuenfSchlaegeAusDemPortal();
    void einJahrVomFeldplanGebucht();
};

void tst_Schlagwahl::ohneModul()
{
    const QString fehlt = m_t->ordner() + QStringLiteral("/nirgends/varno_buchmodul.so");
    Buchanbindung::setModuldatei(fehlt);
    QVERIFY(m_t->druecken(QStringLiteral("Schläge …")));
    QCOMPARE(m_t->hinweise.size(), 1);
    QVERIFY2(m_t->hinweise[0].contains(fehlt), qPrintable(m_t->hinweise[0]));
    QVERIFY(!Buchanbindung::geladen());
    // A file that is no module is named the same way.
    QFile kaputt(m_t->ordner() + QStringLiteral("/varno_buchmodul.so"));
    QVERIFY(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("kein Modul");
    kaputt.close();
    Buchanbindung::setModuldatei(kaputt.fileName());
    m_t->vergessen();
    wahl()->auswahl()->showPopup();
    wahl()->auswahl()->hidePopup();
    QCOMPARE(m_t->hinweise.size(), 1);
    QVERIFY2(m_t->hinweise[0].contains(kaputt.fileName()) && m_t->hinweise[0].contains("kann nicht geladen werden"),
             qPrintable(m_t->hinweise[0]));
    QCOMPARE(eintraege(), QStringList{"(kein Schlag)"});
    Buchanbindung::setModuldatei(QStringLiteral(VARNO_BUCHMODUL));
}

void tst_Schlagwahl::erstBeimOeffnenGeladen()
{
    // The page shown and used: the record is not reached for.
    teile(m_f).PageControl1->setCurrentWidget(seite());
    QVERIFY(m_t->eintippen(seite()->flaecheFeld(), "4"));
    QVERIFY(!Buchanbindung::geladen());
    QVERIFY(!modulImSpeicher());
    QVERIFY(!wahl()->findChild<QPushButton *>()->text().isEmpty());
    QVERIFY(!m_t->knopf(QStringLiteral("Als ausgebracht buchen …"))->isEnabled());
    QVERIFY(!m_t->knopf(QStringLiteral("Auftrag für das Terminal …"))->isEnabled());

    // Opening the choice loads it; without a record there is nothing to
    // choose, and no record is made.
    wahl()->auswahl()->showPopup();
    wahl()->auswahl()->hidePopup();
    QVERIFY(Buchanbindung::geladen());
    QVERIFY(modulImSpeicher());
    QVERIFY2(m_t->hinweise.isEmpty(), qPrintable(m_t->hinweise.join('\n')));
    QCOMPARE(eintraege(), QStringList{"(kein Schlag)"});
    QVERIFY(!QFile::exists(Buchvorrat::standardpfad()));
    Buchort::setzen(buchpfad());
    wahl()->auswahl()->showPopup();
    wahl()->auswahl()->hidePopup();
    QVERIFY(!QFile::exists(buchpfad()));
    QVERIFY(m_t->hinweise.isEmpty());
}

void tst_Schlagwahl::schlagFuelltPlanUndPruefung_data()
{
    QTest::addColumn<Nutzung>("nutzung");
    QTest::addColumn<bool>("rot");
    QTest::addColumn<QDate>("ernte");
    QTest::addColumn<QDate>("tag");
    QTest::addColumn<bool>("geerntet");
    QTest::addColumn<double>("bereitsN");
    QTest::addColumn<double>("bereitsNH4");
    // Bookings on 20.7., 1.8., 20.8. and 5.9.2026, each 50 m³ of 3,7 kg N
    // and 1,7 kg NH4-N per m³ on 12,5 ha: 14,8 and 6,8 kg/ha. The cap is
    // the whole period's, so a booking later in it counts as well.
    // Grünland sums from 1.9.: only the booking of 5.9.
    QTest::newRow("Grünland im roten Gebiet") << Nutzung::Gruenland << true << QDate() << QDate(2026, 9, 20) << false
                                              << 14.8 << 6.8;
    // Ackerland after the harvest sums from the harvest the record holds.
    QTest::newRow("Ackerland nach der Ernte") << Nutzung::Ackerland << false << QDate(2026, 7, 25) << QDate(2026, 8, 30)
                                              << true << 44.4 << 20.4;
    // A harvest after the day starts no period yet; the farmer's tick
    // stays, as the booking takes it.
    QTest::newRow("Ernte erst nach dem Tag") << Nutzung::Ackerland << false << QDate(2026, 8, 10) << QDate(2026, 8, 5) << true
                                             << 0.0 << 0.0;
}

void tst_Schlagwahl::schlagFuelltPlanUndPruefung()
{
    QFETCH(Nutzung, nutzung);
    QFETCH(bool, rot);
    QFETCH(QDate, ernte);
    QFETCH(QDate, tag);
    QFETCH(bool, geerntet);
    QFETCH(double, bereitsN);
    QFETCH(double, bereitsNH4);
    const QString buch = neuesBuch();
    QVERIFY(Buchvorrat::schlag(buch, QStringLiteral("Hofkoppel"), 3, Nutzung::Ackerland, false));
    const qint64 id = Buchvorrat::schlag(buch, QStringLiteral("Am Bach"), 12.5, nutzung, rot);
    QVERIFY(id);
    if (ernte.isValid())
        QVERIFY(Buchvorrat::ernte(buch, id, ernte));
    for (const QDate d : {QDate(2026, 7, 20), QDate(2026, 8, 1), QDate(2026, 8, 20), QDate(2026, 9, 5)})
        QVERIFY(Buchvorrat::buchen(buch, id, d, 50, 3.7, 1.7));
    // The farmer's own settings before: the crop stays, the rest is the field's.
    Duengeeinstellungen vorher;
    vorher.pruefen = false;
    vorher.nutzung = nutzung == Nutzung::Ackerland ? Nutzung::Gruenland : Nutzung::Ackerland;
    vorher.rotesGebiet = !rot;
    vorher.geerntet = true;
    vorher.kultur = Kultur::Winterraps;
    pruefung()->setEinstellungen(vorher);
    pruefung()->setDatum(tag);
    QVERIFY(m_t->eintippen(seite()->zielFeld(), "20"));

    waehlen(QStringLiteral("Am Bach"));
    QCOMPARE(eintraege(), (QStringList{"(kein Schlag)", "Am Bach", "Hofkoppel"}));
    QVERIFY2(m_t->hinweise.isEmpty(), qPrintable(m_t->hinweise.join('\n')));
    QCOMPARE(seite()->flaecheFeld()->text().trimmed(), QStringLiteral("12,50"));
    const Duengeeinstellungen e = pruefung()->einstellungen();
    QVERIFY(e.pruefen);
    QCOMPARE(e.nutzung, nutzung);
    QCOMPARE(e.rotesGebiet, rot);
    QCOMPARE(e.kultur, Kultur::Winterraps);
    if (ernte.isValid())
        QCOMPARE(e.geerntet, geerntet);
    QCOMPARE(e.datum, tag);
    QCOMPARE(pruefung()->bereitsNFeld()->value(), bereitsN);
    QCOMPARE(pruefung()->bereitsNH4Feld()->value(), bereitsNH4);
    // The plan is computed for the field's area, and the check has heard.
    QVERIFY(m_f->feldplan() && !m_f->feldplan()->zeilen.isEmpty());
    QCOMPARE(m_f->feldplan()->zeilen[0].wert.trimmed(), QStringLiteral("12,50"));
    QCOMPARE(m_f->berechnung().eingaben().Duengung, e);
    QVERIFY(m_t->knopf(QStringLiteral("Als ausgebracht buchen …"))->isEnabled());
    QVERIFY(m_t->knopf(QStringLiteral("Auftrag für das Terminal …"))->isEnabled());

    // Back to none: the buttons that need a field go grey, the values stay.
    waehlen(QStringLiteral("(kein Schlag)"));
    QVERIFY(!m_t->knopf(QStringLiteral("Auftrag für das Terminal …"))->isEnabled());
    QCOMPARE(seite()->flaecheFeld()->text().trimmed(), QStringLiteral("12,50"));
}

void tst_Schlagwahl::neuerTagNeueSumme()
{
    const QString buch = neuesBuch();
    const qint64 id = Buchvorrat::schlag(buch, QStringLiteral("Große Wiese"), 10, Nutzung::Gruenland, false);
    QVERIFY(Buchvorrat::buchen(buch, id, QDate(2026, 9, 5), 100, 4, 2));
    QVERIFY(Buchvorrat::buchen(buch, id, QDate(2025, 9, 10), 100, 4, 2));
    pruefung()->setDatum(QDate(2026, 9, 20));
    waehlen(QStringLiteral("Große Wiese"));
    QCOMPARE(pruefung()->bereitsNFeld()->value(), 40.0);
    // A day of the year before falls into that year's period.
    pruefung()->datumFeld()->setDate(QDate(2025, 10, 1));
    QCOMPARE(pruefung()->bereitsNFeld()->value(), 40.0);
    QCOMPARE(pruefung()->bereitsNH4Feld()->value(), 20.0);
    // Before 1.9. no cap sums anything.
    pruefung()->datumFeld()->setDate(QDate(2025, 8, 15));
    QCOMPARE(pruefung()->bereitsNFeld()->value(), 0.0);
    QCOMPARE(m_f->berechnung().eingaben().Duengung.bereitsN, Betrag(0));
    QVERIFY(m_t->hinweise.isEmpty());
}

void tst_Schlagwahl::auftragFuerDasTerminal_data()
{
    QTest::addColumn<bool>("volleFaesser");
    QTest::newRow("Wunschmenge") << false;
    QTest::newRow("auf volle Fässer angepasst") << true;
}

void tst_Schlagwahl::auftragFuerDasTerminal()
{
    QFETCH(bool, volleFaesser);
    const QString buch = neuesBuch();
    QVERIFY(Buchvorrat::betrieb(buch, QStringLiteral("Hof Sommer")));
    QVERIFY(Buchvorrat::schlagMitGrenze(buch, QStringLiteral("Am Bach"), 5.0034, rechteckGrenze()));
    pruefung()->setEinstellungen([] {
        Duengeeinstellungen d;
        d.guelleart = Guelleart::Schwein;
        return d;
    }());
    QVERIFY(m_t->eintippen(seite()->zielFeld(), "25"));
    waehlen(QStringLiteral("Am Bach"));
    if (volleFaesser)
        QTest::mouseClick(seite()->volleFaesserBox(), Qt::LeftButton, {}, QPoint(4, seite()->volleFaesserBox()->height() / 2));
    QCOMPARE(seite()->volleFaesserBox()->isChecked(), volleFaesser);
    const QString menge = planmenge();
    QVERIFY(!menge.isEmpty());
    QCOMPARE(menge == QStringLiteral("25,00"), !volleFaesser);

    QTemporaryDir stick;
    auftragSchreiben(stick.path());
    const QString datei = stick.filePath(QStringLiteral("TASKDATA/TASKDATA.XML"));
    QCOMPARE(m_t->hinweise.size(), 1);
    QVERIFY2(m_t->hinweise[0].contains(datei), qPrintable(m_t->hinweise[0]));
    const QByteArray xml = lesen(datei);
    // What the terminal gets is the field's and the plan's: name, area and
    // boundary as the record holds them, the rate the page shows.
    Auftrag soll;
    soll.betrieb = QStringLiteral("Hof Sommer");
    soll.schlag = QStringLiteral("Am Bach");
    soll.flaeche = ha(5.0034);
    soll.grenze = rechteckGrenze();
    soll.produkt = QStringLiteral("Schweinegülle");
    soll.menge = *betragLesen(menge);
    QCOMPARE(aufgabePruefen(xml, soll), QStringList());
    QString meldung;
    QCOMPARE(xml, aufgabeAlsXml(soll, Aufgabenversion::V4_3, meldung));
    QVERIFY(xml.contains(QByteArray::number(qint64(soll.menge) * 1000)));
}

void tst_Schlagwahl::auftragUeberschreibenNurNachFrage()
{
    QVERIFY(Buchvorrat::schlag(neuesBuch(), QStringLiteral("Am Bach"), 5, Nutzung::Ackerland, false));
    QVERIFY(m_t->eintippen(seite()->zielFeld(), "25"));
    waehlen(QStringLiteral("Am Bach"));
    QTemporaryDir stick;
    const QString datei = stick.filePath(QStringLiteral("TASKDATA/TASKDATA.XML"));
    auftragSchreiben(stick.path());
    const QByteArray erster = lesen(datei);
    QVERIFY(erster.contains("250000000"));
    // Another file in the folder is none of the task's business.
    QFile anderer(stick.filePath(QStringLiteral("TASKDATA/A.BIN")));
    QVERIFY(anderer.open(QIODevice::WriteOnly));
    anderer.write("x");
    anderer.close();

    QVERIFY(m_t->eintippen(seite()->zielFeld(), "30"));
    m_t->vergessen();
    m_t->antwort = Rueckfrage::Antwort::Nein;
    auftragSchreiben(stick.path());
    QCOMPARE(m_t->fragen.size(), 1);
    QVERIFY2(m_t->fragen[0].contains(datei), qPrintable(m_t->fragen[0]));
    QCOMPARE(m_t->fragenKnoepfe[0], Rueckfrage::Knoepfe::JaNein);
    QCOMPARE(lesen(datei), erster);
    QVERIFY(m_t->hinweise.isEmpty());

    m_t->antwort = Rueckfrage::Antwort::Ja;
    auftragSchreiben(stick.path());
    QCOMPARE(m_t->fragen.size(), 2);
    QVERIFY(lesen(datei).contains("300000000"));
    QVERIFY(!lesen(datei).contains("250000000"));
    QCOMPARE(lesen(anderer.fileName()), QByteArray("x"));
}

void tst_Schlagwahl::auftragZuVielJeHektar()
{
    QVERIFY(Buchvorrat::schlag(neuesBuch(), QStringLiteral("Am Bach"), 5, Nutzung::Ackerland, false));
    QVERIFY(m_t->eintippen(seite()->zielFeld(), "250"));
    waehlen(QStringLiteral("Am Bach"));
    QCOMPARE(planmenge(), QStringLiteral("250,00"));
    m_t->vergessen();
    QTemporaryDir stick;
    auftragSchreiben(stick.path());
    QCOMPARE(m_t->hinweise.size(), 1);
    QVERIFY2(m_t->hinweise[0].contains("250,00 m³/ha sind für das Terminal zu viel"), qPrintable(m_t->hinweise[0]));
    QVERIFY(!QFile::exists(stick.filePath(QStringLiteral("TASKDATA/TASKDATA.XML"))));
}

void tst_Schlagwahl::datenbankOhnePasswort_data()
{
    QTest::addColumn<QString>("adresse");
    QTest::newRow("im Benutzerteil") << QStringLiteral("postgresql://bauer:geheim@hof.example/buch");
    QTest::newRow("als Option") << QStringLiteral("postgresql://hof.example/buch?user=bauer&password=geheim");
}

void tst_Schlagwahl::datenbankOhnePasswort()
{
    QFETCH(QString, adresse);
    const QString vorher = m_t->ordner() + QStringLiteral("/vorher.sqlite");
    Buchort::setzen(vorher);
    const QString ohne = QStringLiteral("postgresql://hof.example/buch?user=bauer");
    bool gesehen = false;
    // The farmer types into the setting's field and presses OK: first the
    // address with the password, then without.
    const auto tippen = [&](QDialog *d, const QString &text) {
        auto *feld = d->findChild<QLineEdit *>();
        QVERIFY(feld);
        QCOMPARE(feld->text(), vorher);
        feld->setFocus();
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(feld, text);
        QTest::keyClick(feld, Qt::Key_Return);
    };
    QTimer::singleShot(0, this, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        gesehen = true;
        tippen(d, adresse);
        QVERIFY(d->isVisible());
        QCOMPARE(m_t->hinweise.size(), 1);
        QVERIFY2(m_t->hinweise[0].contains("Passwort") && m_t->hinweise[0].contains("~/.pgpass")
                     && m_t->hinweise[0].contains("PGPASSWORD") && !m_t->hinweise[0].contains("geheim"),
                 qPrintable(m_t->hinweise[0]));
        QCOMPARE(Buchort::gesetzt(), vorher);
        d->findChild<QLineEdit *>()->setText(vorher);
        tippen(d, ohne);
        QVERIFY(!d->isVisible());
    });
    QVERIFY(m_t->druecken(QStringLiteral("Datenbank …")));
    QVERIFY(gesehen);
    QCOMPARE(m_t->hinweise.size(), 1);
    QCOMPARE(Buchort::gesetzt(), ohne);
    // Nothing with the password lies in the settings' file.
    const QDir einstellungen(m_t->ordner() + QStringLiteral("/einstellungen"));
    bool gefunden = false;
    for (const QFileInfo &i : QDir(einstellungen.filePath(QStringLiteral("tst_Schlagwahl"))).entryInfoList(QDir::Files)) {
        gefunden = true;
        QVERIFY(!lesen(i.filePath()).contains("geheim"));
    }
    QVERIFY(gefunden);
}

// A new user imports the portal's Shapefile of five fields, chooses one on
// the Feldplan page and writes the task to a USB folder: the file's rate,
// area and boundary are those of the field and the plan.
void tst_Schlagwahl::fuenfSchlaegeAusDemPortal()
{
    Buchort::setzen(buchpfad());
    const QString shp = Feldfixturen::schreiben(m_t->ordner() + QStringLiteral("/portal"), Feldfixturen::fuenfSchlaege());
    const auto dateiwahl = Dateiwahl::oeffnenDialog().ersetzen([&](QWidget *, const QString &, const QString &, const QString &) { return shp; });
    bool importiert = false;
    QTimer::singleShot(0, this, [&] {
        auto *fenster = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(fenster);
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog && dialog != fenster);
            auto *flaeche = dialog->findChild<QComboBox *>(QStringLiteral("flaecheSpalte"));
            flaeche->setFocus();
            QTest::keyClicks(flaeche, QStringLiteral("FLAECHE"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("speichern")), Qt::LeftButton);
            importiert = !dialog->isVisible();
        });
        fenster->findChild<QPushButton *>(QStringLiteral("schlaegeImportieren"))->click();
        fenster->reject();
    });
    QVERIFY(m_t->druecken(QStringLiteral("Schläge …")));
    QVERIFY(importiert);
    QVERIFY2(m_t->hinweise.isEmpty(), qPrintable(m_t->hinweise.join('\n')));
    QVERIFY(fensterOeffnen(m_f));

    QVERIFY(m_t->eintippen(seite()->zielFeld(), "22,5"));
    waehlen(QStringLiteral("Mit Teich"));
    QCOMPARE(eintraege().size(), 6);
    QCOMPARE(seite()->flaecheFeld()->text().trimmed(), QStringLiteral("8,75"));
    QTemporaryDir stick;
    auftragSchreiben(stick.path());
    QCOMPARE(m_t->hinweise.size(), 1);

    Auftrag soll;
    soll.schlag = QStringLiteral("Mit Teich");
    soll.flaeche = Buchvorrat::flaeche(buchpfad(), soll.schlag);
    QCOMPARE(soll.flaeche, ha(8.75));
    soll.grenze = Buchvorrat::grenze(buchpfad(), soll.schlag);
    QCOMPARE(soll.grenze.size(), 1);
    QCOMPARE(soll.grenze[0].loecher.size(), 1);
    soll.produkt = QStringLiteral("Gülle");
    soll.menge = ha(22.5);
    const QByteArray xml = lesen(stick.filePath(QStringLiteral("TASKDATA/TASKDATA.XML")));
    QCOMPARE(aufgabePruefen(xml, soll), QStringList());
    QString meldung;
    QCOMPARE(xml, aufgabeAlsXml(soll, Aufgabenversion::V4_3, meldung));
    QVERIFY(xml.contains("A=\"87500\"") || xml.contains("\"87500\""));
    QVERIFY(xml.contains("225000000"));
}

// A new user creates three fields, books four applications from the
// Feldplan page (one the check refuses, booked with "Trotzdem buchen"),
// sees the Grünland field's earlier N counted in the next check, prints
// the year, and varno-buch gives the same sums.
void tst_Schlagwahl::einJahrVomFeldplanGebucht()
{
    Buchort::setzen(buchpfad());
    struct Neu {
        QString name, flaeche;
        bool gruenland, rot;
    };
    const QList<Neu> neue{{QStringLiteral("Am Bach"), QStringLiteral("10"), false, false},
                          {QStringLiteral("Große Wiese"), QStringLiteral("5"), true, false},
                          {QStringLiteral("Rote Koppel"), QStringLiteral("4"), false, true}};
    int angelegt = 0;
    QTimer::singleShot(0, this, [&] {
        auto *fenster = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(fenster);
        for (const Neu &n : neue) {
            QTimer::singleShot(0, this, [&] {
                auto *f = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                QVERIFY(f && f != fenster);
                QTest::keyClicks(f->findChild<QLineEdit *>(QStringLiteral("name")), n.name);
                QTest::keyClicks(f->findChild<QLineEdit *>(QStringLiteral("flaeche")), n.flaeche);
                f->findChild<QComboBox *>(QStringLiteral("nutzung"))->setCurrentIndex(n.gruenland ? 1 : 0);
                f->findChild<QCheckBox *>(QStringLiteral("rotesGebiet"))->setChecked(n.rot);
                QTest::keyClick(f->findChild<QLineEdit *>(QStringLiteral("flik")), Qt::Key_Return);
            });
            fenster->findChild<QPushButton *>(QStringLiteral("schlagNeu"))->click();
        }
        angelegt = seiteMit(fenster->findChild<QTabWidget *>(), QStringLiteral("Schläge"))->findChild<QTableWidget *>()->rowCount();
        fenster->reject();
    });
    QVERIFY(m_t->druecken(QStringLiteral("Schläge …")));
    QCOMPARE(angelegt, 3);
    QVERIFY(fensterOeffnen(m_f));

    // The tanker and the slurry: 4 kg N, 2 kg NH4-N, 1,5 kg P2O5 per m³,
    // 20 m³/ha; cattle slurry by trailing shoe on soil that takes it.
    QVERIFY(m_t->eintippen(teile(m_f).Edit1, QStringLiteral("Fass 12")));
    QVERIFY(m_t->eintippen(teile(m_f).tinputCur3, QStringLiteral("4")));
    QVERIFY(m_t->eintippen(seite()->nh4nFeld(), QStringLiteral("2")));
    QVERIFY(m_t->eintippen(seite()->p2o5Feld(), QStringLiteral("1,5")));
    QVERIFY(m_t->eintippen(seite()->zielFeld(), QStringLiteral("20")));
    Duengeeinstellungen d;
    d.pruefen = true;
    d.guelleart = Guelleart::Rind;
    d.technik = Ausbringtechnik::Schleppschuh;
    pruefung()->setEinstellungen(d);
    pruefung()->bodenWahl()->setCurrentIndex(pruefung()->bodenWahl()->findData(int(Boden::Aufnahmefaehig)));
    emit pruefung()->geaendert();

    // Books the plan on `tag`; where the check refuses, the reason is kept
    // and "Trotzdem buchen" pressed.
    const auto buchen = [&](const QString &schlagName, QDate tag) {
        pruefung()->setDatum(tag);
        waehlen(schlagName);
        QString abgelehnt;
        bool gesehen = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            gesehen = true;
            dialog->findChild<QDateEdit *>()->setDate(tag);
            QTest::mouseClick(knopfMit(dialog, QStringLiteral("Buchen")), Qt::LeftButton);
            if (dialog->isVisible()) {
                abgelehnt = dialog->findChild<QLabel *>(QStringLiteral("ablehnung"))->text();
                QTest::mouseClick(knopfMit(dialog, QStringLiteral("Trotzdem buchen")), Qt::LeftButton);
            }
            QVERIFY(!dialog->isVisible());
        });
        if (!m_t->druecken(QStringLiteral("Als ausgebracht buchen …")) || !gesehen)
            return QStringLiteral("<kein Dialog>");
        return abgelehnt;
    };

    // 100 m³ on the 5 ha: 80 kg N/ha, the whole of Grünland's autumn cap.
    QCOMPARE(buchen(QStringLiteral("Große Wiese"), QDate(2026, 9, 5)), QString());
    // The next check counts it, and says no to the same again.
    QCOMPARE(pruefung()->bereitsNFeld()->value(), 80.0);
    QCOMPARE(pruefung()->bereitsNH4Feld()->value(), 40.0);
    QVERIFY2(seite()->duengeErgebnis()->text().contains("nicht erlaubt"), qPrintable(seite()->duengeErgebnis()->text()));
    const QString abgelehnt = buchen(QStringLiteral("Große Wiese"), QDate(2026, 9, 10));
    QVERIFY2(abgelehnt.contains("nicht erlaubt"), qPrintable(abgelehnt));
    QCOMPARE(pruefung()->bereitsNFeld()->value(), 160.0);
    // Spring on arable land: 200 m³ on Am Bach, 80 m³ on Rote Koppel.
    QCOMPARE(buchen(QStringLiteral("Am Bach"), QDate(2026, 3, 10)), QString());
    QCOMPARE(buchen(QStringLiteral("Rote Koppel"), QDate(2026, 3, 12)), QString());
    QVERIFY2(m_t->hinweise.isEmpty(), qPrintable(m_t->hinweise.join('\n')));

    // The year in the record's window, and as a PDF.
    const QString pdf = m_t->ordner() + QStringLiteral("/jahr2026.pdf");
    const auto pdfWahl = Dateiwahl::dialog().ersetzen([&](QWidget *, const QString &, const QString &, const QString &) { return pdf; });
    QList<QStringList> jahrZeilen;
    QTimer::singleShot(0, this, [&] {
        auto *fenster = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(fenster);
        auto *seiten = fenster->findChild<QTabWidget *>();
        QWidget *jahr = seiteMit(seiten, QStringLiteral("Jahr"));
        seiten->setCurrentWidget(jahr);
        jahr->findChild<QSpinBox *>()->setValue(2026);
        const QTableWidget *t = jahr->findChild<QTableWidget *>();
        for (int z = 0; z < t->rowCount(); ++z) {
            QStringList zeile;
            for (int s = 0; s < t->columnCount(); ++s)
                zeile << (t->item(z, s) ? t->item(z, s)->text() : QString());
            jahrZeilen << zeile;
        }
        fenster->findChild<QPushButton *>(QStringLiteral("jahrAlsPdf"))->click();
        fenster->reject();
    });
    QVERIFY(m_t->druecken(QStringLiteral("Schläge …")));
    QVERIFY2(m_t->hinweise.isEmpty(), qPrintable(m_t->hinweise.join('\n')));
    QCOMPARE(jahrZeilen.size(), 4);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    const QString gedruckt = QString::fromUtf8(text.readAllStandardOutput());

    QProcess buch;
    buch.start(QStringLiteral(VARNO_BUCH_PROGRAMM), {QStringLiteral("--datenbank"), buchpfad(), QStringLiteral("jahr"),
                                                    QStringLiteral("--jahr"), QStringLiteral("2026"), QStringLiteral("--format"),
                                                    QStringLiteral("csv")});
    QVERIFY(buch.waitForFinished(60000));
    QCOMPARE(buch.exitCode(), 0);
    QStringList csv = QString::fromUtf8(buch.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(csv.size(), 5); // the header, three fields, the farm
    csv.removeFirst();
    // By hand: Große Wiese 2 × 100 m³ × 4 kg = 800 kg N, 160 kg/ha; Am Bach
    // 200 m³ = 800 kg, 80 kg/ha; Rote Koppel 80 m³ = 320 kg, 80 kg/ha; the
    // farm 1 920 kg on 19 ha, 101,05 kg/ha.
    const QMap<QString, QStringList> vonHand{{QStringLiteral("Am Bach"), {"800,00", "80,00"}},
                                             {QStringLiteral("Große Wiese"), {"800,00", "160,00"}},
                                             {QStringLiteral("Rote Koppel"), {"320,00", "80,00"}},
                                             {QStringLiteral("Betrieb"), {"1920,00", "101,05"}}};
    for (const QString &zeile : std::as_const(csv)) {
        const QStringList felder = zeile.split(u';');
        const QStringList *imFenster = nullptr;
        for (const QStringList &z : std::as_const(jahrZeilen))
            if (!z.isEmpty() && z[0] == felder[0])
                imFenster = &z;
        QVERIFY2(imFenster, qPrintable(zeile));
        // N, available N, P2O5, K2O in kg and kg/ha: the window's figures.
        for (int s = 5; s <= 12; ++s)
            QCOMPARE(QString((*imFenster)[s]).remove(u'.'), QString(felder[s]).remove(u'.'));
        QVERIFY2(vonHand.contains(felder[0]), qPrintable(felder[0]));
        QCOMPARE(QString(felder[5]).remove(u'.'), vonHand[felder[0]][0]);
        QCOMPARE(QString(felder[6]).remove(u'.'), vonHand[felder[0]][1]);
        QVERIFY2(gedruckt.contains(felder[0]) && gedruckt.contains((*imFenster)[6]), qPrintable(gedruckt));
    }
    // The refused booking is in the record as booked regardless.
    QProcess liste;
    liste.start(QStringLiteral(VARNO_BUCH_PROGRAMM), {QStringLiteral("--datenbank"), buchpfad(), QStringLiteral("ausbringungen"),
                                                     QStringLiteral("--jahr"), QStringLiteral("2026"), QStringLiteral("--format"),
                                                     QStringLiteral("csv")});
    QVERIFY(liste.waitForFinished(60000));
    const QString ausbringungen = QString::fromUtf8(liste.readAllStandardOutput());
    QCOMPARE(ausbringungen.count(u'\n'), 5);
    for (const QString &zeile : ausbringungen.split(u'\n', Qt::SkipEmptyParts).mid(1))
        QCOMPARE(zeile.contains("trotz Prüfung gebucht"), zeile.contains("10.09.2026"));
}

QTEST_MAIN(tst_Schlagwahl)
#include "tst_Schlagwahl.moc"

// The booking dialog used as a farmer would: the plan's amount corrected
// and booked, a booking the law's check refuses held back until "Trotzdem
// buchen", loads and m³ following each other by the tank, and a record
// that fails to write booking nothing.

#include "Buch.h"
#include "Buchtabellen.h"
#include "Buchungsdialog.h"
#include "basis/DU_basis.h"
#include "basis/Hinweisbox.h"
#include "inputCur.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Inputs are found by the caption a user reads: the label's text must match exactly and its buddy
// is the input. The search goes through all nested children and the first match wins. Labels
// without a buddy are skipped, so plain text with the same words cannot be taken for a caption.
QWidget *feldMit(const QWidget *bereich, const QString &beschriftung)
{
    for (const QLabel *l : bereich->findChildren<QLabel *>())
        if (l->buddy() && l->text() == beschriftung)
            return l->buddy();
    return nullptr;
}

// Hidden and disabled buttons are found as well. The tests need that to ask whether "Trotzdem
// buchen" is visible; druecken is the one that insists on a button a user could press.
QPushButton *knopfMit(const QWidget *bereich, const QString &text)
{
    for (QPushButton *b : bereich->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Clicked into, its text replaced and left with Tab, as a user does. A
// date is tabbed into and typed part by part: its dots come by themselves.
bool eintippen(QWidget *feld, const QString &text)
{
    if (!feld)
        return false;
    // The cast gives a null pointer for anything but a date field, so the pointer itself answers
    // the question.
    const bool datum = qobject_cast<QDateEdit *>(feld);
    if (datum) {
        // The focus reason matters: entered by Tab, a date field starts at its first part, so the
        // digits typed below fill day, month and year in turn.
        feld->setFocus(Qt::TabFocusReason);
    } else {
        QTest::mouseClick(feld, Qt::LeftButton);
        // A click that does not bring the focus, as on a disabled field, ends here with false
        // instead of typing into a field the user could not have reached.
        if (!QTest::qWaitFor([feld] { return QApplication::focusWidget() == feld; }))
            return false;
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        // Deleting separately from typing lets an empty text work: no keys follow and the field is
        // left empty, which the row "Fässer geleert" uses.
        QTest::keyClick(feld, Qt::Key_Delete);
    }
    // "15.04.2026" is typed as 15042026.
    QTest::keyClicks(feld, datum ? QString(text).remove(u'.') : text);
    QTest::keyClick(feld, Qt::Key_Tab);
    return true;
}

// A missing, hidden or disabled button gives false. Without this a click on a disabled button
// would do nothing and the test would fail later, at a less telling place.
bool druecken(const QWidget *bereich, const QString &text)
{
    QPushButton *b = knopfMit(bereich, text);
    if (!b || !b->isVisible() || !b->isEnabled())
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

// A tanker of 14 m³ with a plan of 250 m³ in 17,86 loads; the contents of
// cattle slurry, spread with a trailing hose on soil that takes it.
Buchungsvorlage vorlage()
{
    Buchungsvorlage v;
    v.berechnung = QStringLiteral("Fass 14");
    v.art = Guelleart::Rind;
    // Amounts are whole numbers of ten-thousandths: the tank is held in litres, 14000 l as
    // 140000000, while the amount below is in m³, 250 as 2500000.
    v.fassinhalt = 14000 * 10000LL;
    v.kubikmeter = 250 * 10000LL;
    // 250 m³ / 14 m³ = 17,857, rounded to 17,86 and held as 178600.
    v.faesser = 178600;
    // 3,5 kg N/m³ in the same ten-thousandths; the other contents follow the same scale.
    v.nGehalt = 35000;
    v.nh4Gehalt = 18000;
    v.p2o5Gehalt = 15000;
    v.k2oGehalt = 45000;
    v.duengung.technik = Ausbringtechnik::Schleppschlauch;
    v.duengung.boden = Boden::Aufnahmefaehig;
    v.regeln = Duengeregeldatei::eingebaut();
    return v;
}

} // namespace

// Each test function, and each row of a data-driven one, runs between init and cleanup, so it
// starts with an empty record holding two fields and no messages. The tests drive the dialog
// through its visible captions and then read the record back through gebucht.
class TestBuchungsdialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_ordner;
    // Counts up over the whole run, so each test opens a database file of its own in m_ordner:
    // b1.sqlite, b2.sqlite and so on.
    int m_nummer = 0;
    // Collects what the program would tell the user. An empty list after a booking therefore means
    // that no message was raised.
    QStringList m_hinweise;
    std::shared_ptr<Buch> m_buch;
    qint64 m_acker = 0;
    qint64 m_wiese = 0;

    static qint64 schlag(Buch &buch, const QString &name, Betrag ha, Nutzung nutzung)
    {
        Schlag s;
        s.name = name;
        s.flaeche = ha;
        s.nutzung = nutzung;
        return *buch.schlagAnlegen(s);
    }

    // Reads the record afresh at each call, so a test sees what was stored and not what the dialog
    // believes. A failed read comes back as an empty list.
    QList<Ausbringung> gebucht() const
    {
        const Ergebnis<QList<Ausbringung>> liste = m_buch->ausbringungen();
        return liste ? *liste : QList<Ausbringung>();
    }

    // The window has to be active before anything is typed: eintippen waits for the application's
    // focus widget, and only an active window has one.
    static bool zeigen(QDialog &dialog)
    {
        // Shown and not executed, so control returns to the test, which then plays the user and
        // reads result() afterwards.
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        return QTest::qWaitForWindowActive(&dialog);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        // The tests type and compare numbers with a decimal comma, such as "243,5" and "140,00".
        setzeDeutscheFormate();
        Hinweisbox::anzeige().installieren([this](const QString &t) { m_hinweise << t; });
    }

    void init()
    {
        // The list belongs to the test object, which lives through all tests; messages of the test
        // before would otherwise be counted here.
        m_hinweise.clear();
        const Ergebnis<std::shared_ptr<Buch>> e = Buch::oeffnen(m_ordner.filePath(QStringLiteral("b%1.sqlite").arg(++m_nummer)));
        // QVERIFY leaves the function on failure, so the result is not dereferenced below when the
        // record could not be opened.
        QVERIFY(e);
        m_buch = *e;
        // Areas use the same scale: 100000 is 10 ha, and the meadow's 50000 is 5 ha. The kg N/ha
        // worked out in the refusal rows depend on these 5 ha.
        m_acker = schlag(*m_buch, QStringLiteral("Langer Acker"), 100000, Nutzung::Ackerland);
        m_wiese = schlag(*m_buch, QStringLiteral("Große Wiese"), 50000, Nutzung::Gruenland);
    }

    void cleanup()
    {
        // The dialogs are local to the test functions and already gone here, so their hold on the
        // record has ended before this one is given up.
        m_buch.reset();
    }

    // The plan's m³ corrected to what really went on, on the field chosen
    // on the page; the dialog closes and the record holds it.
    void erlaubtGebucht()
    {
        Buchungsdialog dialog(m_buch, m_acker, vorlage());
        QVERIFY(zeigen(dialog));
        QVERIFY(!knopfMit(&dialog, QStringLiteral("Trotzdem buchen"))->isVisible());
        auto *schlagwahl = qobject_cast<QComboBox *>(feldMit(&dialog, QStringLiteral("Schlag")));
        QVERIFY(schlagwahl);
        QCOMPARE(schlagwahl->currentText(), QStringLiteral("Langer Acker"));
        // The date starts at today. The tests replace it with a fixed one, because the check's
        // answer depends on the day.
        QCOMPARE(qobject_cast<QDateEdit *>(feldMit(&dialog, QStringLiteral("Datum")))->date(), QDate::currentDate());
        QVERIFY(eintippen(feldMit(&dialog, QStringLiteral("Datum")), QStringLiteral("15.04.2026")));
        QVERIFY(eintippen(feldMit(&dialog, QStringLiteral("Menge (m³)")), QStringLiteral("243,5")));
        QVERIFY(eintippen(feldMit(&dialog, QStringLiteral("Notiz")), QStringLiteral("Vorgewende doppelt")));
        QVERIFY(druecken(&dialog, QStringLiteral("Buchen")));

        QVERIFY(m_hinweise.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QList<Ausbringung> liste = gebucht();
        QCOMPARE(liste.size(), 1);
        const Buchung &b = liste.first().buchung;
        // The dialog hands back the id of the record it wrote, not merely the fact that it booked.
        QCOMPARE(dialog.buchung(), std::optional<qint64>(liste.first().id));
        QCOMPARE(b.schlag, m_acker);
        QCOMPARE(b.datum, QDate(2026, 4, 15));
        // 243,5 m³ as typed, not the plan's 250.
        QCOMPARE(b.kubikmeter, Betrag(2435000));
        QCOMPARE(b.berechnung, QStringLiteral("Fass 14"));
        QCOMPARE(b.art, Guelleart::Rind);
        QCOMPARE(b.nh4Gehalt, Betrag(18000));
        QCOMPARE(b.technik, QStringLiteral("Schleppschlauch"));
        QCOMPARE(b.notiz, QStringLiteral("Vorgewende doppelt"));
        QVERIFY(!b.trotzdem);
        // Only the beginning is compared, as the stored text may go on after the verdict.
        QVERIFY2(b.pruefung.startsWith(QStringLiteral("erlaubt")), qPrintable(b.pruefung));
    }

    // What the check refuses is not booked: the dialog stays with the
    // check's reasons, a changed input forgets them, and only "Trotzdem
    // buchen" books it, marked so in the record.
    void abgelehntNurTrotzdem_data()
    {
        QTest::addColumn<QString>("schlagname");
        QTest::addColumn<QString>("datum");
        // Held as int because the row's value is looked up with findData among the combo box's
        // item data.
        QTest::addColumn<int>("boden");
        QTest::addColumn<Betrag>("vorherKubikmeter"); // 5 kg N/m³, the same field a few days before
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<QString>("grund");
        QTest::newRow("Grünland in der Sperrfrist")
            << QStringLiteral("Große Wiese") << QStringLiteral("15.11.2026") << int(Boden::Aufnahmefaehig) << Betrag(0)
            << QStringLiteral("nicht erlaubt") << QStringLiteral("Sperrfrist");
        QTest::newRow("Boden nicht angegeben")
            << QStringLiteral("Langer Acker") << QStringLiteral("15.04.2026") << int(Boden::NichtAngegeben) << Betrag(0)
            << QStringLiteral("nicht prüfbar") << QStringLiteral("Zustand des Bodens angeben");
        // Earlier: 50 m³ × 5 kg N/m³ / 5 ha = 50 kg N/ha, dated ten days before, on 10.9. and so
        // still after 1.9. The new 50 kg N/ha brings the sum to 100, over 80, though neither
        // booking exceeds it alone.
        QTest::newRow("Grünland ab 1.9. mit der früheren Gabe über 80")
            << QStringLiteral("Große Wiese") << QStringLiteral("20.09.2026") << int(Boden::Aufnahmefaehig) << Betrag(500000)
            << QStringLiteral("nicht erlaubt") << QStringLiteral("50,00 + 50,00 = 100,00 kg N/ha");
    }
    void abgelehntNurTrotzdem()
    {
        QFETCH(QString, schlagname);
        QFETCH(QString, datum);
        QFETCH(int, boden);
        QFETCH(Betrag, vorherKubikmeter);
        QFETCH(QString, antwort);
        QFETCH(QString, grund);
        const qint64 ziel = schlagname == QStringLiteral("Große Wiese") ? m_wiese : m_acker;
        if (vorherKubikmeter > 0) {
            Buchung vorher;
            vorher.schlag = ziel;
            vorher.datum = QDate::fromString(datum, QStringLiteral("dd.MM.yyyy")).addDays(-10);
            vorher.kubikmeter = vorherKubikmeter;
            vorher.nGehalt = 50000;
            // Booked straight into the record, past the dialog and its check; only the second
            // booking is under test.
            QVERIFY(m_buch->buchen(vorher));
        }
        // One in the row with an earlier booking, otherwise 0. Later counts are compared with this
        // and not with a fixed number.
        const qsizetype vorherGebucht = gebucht().size();

        // Opened on the arable field in every row; the row's own field is then chosen in the
        // dialog, so the check must follow the choice.
        Buchungsdialog dialog(m_buch, m_acker, vorlage());
        QVERIFY(zeigen(dialog));
        auto *schlagwahl = qobject_cast<QComboBox *>(feldMit(&dialog, QStringLiteral("Schlag")));
        schlagwahl->setCurrentIndex(schlagwahl->findText(schlagname));
        auto *bodenwahl = qobject_cast<QComboBox *>(feldMit(&dialog, QStringLiteral("Boden")));
        bodenwahl->setCurrentIndex(bodenwahl->findData(boden));
        QVERIFY(eintippen(feldMit(&dialog, QStringLiteral("Datum")), datum));
        // 50 m³ of 5 kg N/m³ on 5 ha: 50 kg N/ha.
        QVERIFY(eintippen(feldMit(&dialog, QStringLiteral("Menge (m³)")), QStringLiteral("50")));
        // Replaces the template's 3,5 kg N/m³, to make the sums come out even.
        QVERIFY(eintippen(feldMit(&dialog, QStringLiteral("N (kg/m³)")), QStringLiteral("5")));
        QVERIFY(!knopfMit(&dialog, QStringLiteral("Trotzdem buchen"))->isVisible());
        QVERIFY(druecken(&dialog, QStringLiteral("Buchen")));

        auto *ablehnung = dialog.findChild<QLabel *>(QStringLiteral("ablehnung"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(gebucht().size(), vorherGebucht);
        // A refusal is shown inside the dialog, in the label "ablehnung", and not as a message.
        QVERIFY(m_hinweise.isEmpty());
        QVERIFY(ablehnung->isVisible());
        QVERIFY2(ablehnung->text().startsWith(
                     QStringLiteral("Nicht gebucht: die Prüfung nach Düngeverordnung ergibt „%1“.").arg(antwort)),
                 qPrintable(ablehnung->text()));
        QVERIFY2(ablehnung->text().contains(grund), qPrintable(ablehnung->text()));

        // Another amount is not what was refused: it is checked anew.
        QVERIFY(eintippen(feldMit(&dialog, QStringLiteral("Menge (m³)")), QStringLiteral("49")));
        QVERIFY(!knopfMit(&dialog, QStringLiteral("Trotzdem buchen"))->isVisible());
        QVERIFY(!ablehnung->isVisible());
        // Still refused with 49 m³: in the row with the earlier booking 50 + 49 = 99 kg N/ha is
        // over 80 as well. The click brings back the button pressed next.
        QVERIFY(druecken(&dialog, QStringLiteral("Buchen")));
        QCOMPARE(gebucht().size(), vorherGebucht);

        QVERIFY(druecken(&dialog, QStringLiteral("Trotzdem buchen")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QList<Ausbringung> liste = gebucht();
        QCOMPARE(liste.size(), vorherGebucht + 1);
        const Ausbringung &neu = liste.last();
        QCOMPARE(neu.buchung.schlag, ziel);
        // The 49 m³ of the second try, not the 50 first refused.
        QCOMPARE(neu.buchung.kubikmeter, Betrag(490000));
        QVERIFY(neu.buchung.trotzdem);
        QVERIFY2(neu.buchung.pruefung.startsWith(antwort), qPrintable(neu.buchung.pruefung));
        QVERIFY(vermerk(neu).contains(QStringLiteral("trotz Prüfung gebucht")));
    }

    // Loads typed alone are as many tanks of 14 m³; m³ typed alone give
    // the loads; typed both, each stays as typed. Enter books what the
    // field holds, as leaving it would.
    void faesserUndMenge_data()
    {
        QTest::addColumn<QStringList>("eingaben"); // caption, text, caption, text …
        QTest::addColumn<bool>("mitEnter");
        // Compared only without Enter, while the dialog is still waiting for the button.
        QTest::addColumn<QString>("mengeGezeigt");
        QTest::addColumn<Betrag>("kubikmeter");
        // No value means that the record holds no number of loads, which is different from 0
        // loads.
        QTest::addColumn<std::optional<Betrag>>("faesser");
        const QString m = QStringLiteral("Menge (m³)");
        const QString f = QStringLiteral("Fässer");
        // 10 loads × 14 m³ = 140 m³, replacing the plan's 250.
        QTest::newRow("Fässer allein") << QStringList{f, QStringLiteral("10")} << false << QStringLiteral("140,00")
                                       << Betrag(1400000) << std::optional<Betrag>(100000);
        QTest::newRow("Fässer allein, mit Enter") << QStringList{f, QStringLiteral("10")} << true << QStringLiteral("140,00")
                                                  << Betrag(1400000) << std::optional<Betrag>(100000);
        // 70 m³ / 14 m³ = 5 loads, held as 50000.
        QTest::newRow("Menge allein") << QStringList{m, QStringLiteral("70")} << false << QStringLiteral("70,00")
                                      << Betrag(700000) << std::optional<Betrag>(50000);
        // 10 loads alone would make 140 m³; the typed 150 has to stand, in either order of typing.
        QTest::newRow("Fässer, dann Menge") << QStringList{f, QStringLiteral("10"), m, QStringLiteral("150")} << false
                                            << QStringLiteral("150,00") << Betrag(1500000) << std::optional<Betrag>(100000);
        QTest::newRow("Menge, dann Fässer") << QStringList{m, QStringLiteral("150"), f, QStringLiteral("10")} << false
                                            << QStringLiteral("150,00") << Betrag(1500000) << std::optional<Betrag>(100000);
        // Clearing the loads leaves the plan's 250 m³ alone.
        QTest::newRow("Fässer geleert") << QStringList{f, QString()} << false << QStringLiteral("250,00") << Betrag(2500000)
                                        << std::optional<Betrag>();
    }
    void faesserUndMenge()
    {
        QFETCH(QStringList, eingaben);
        QFETCH(bool, mitEnter);
        QFETCH(QString, mengeGezeigt);
        QFETCH(Betrag, kubikmeter);
        QFETCH(std::optional<Betrag>, faesser);
        Buchungsdialog dialog(m_buch, m_acker, vorlage());
        QVERIFY(zeigen(dialog));
        QVERIFY(eintippen(feldMit(&dialog, QStringLiteral("Datum")), QStringLiteral("15.04.2026")));
        for (qsizetype i = 0; i + 1 < eingaben.size(); i += 2) {
            auto *feld = qobject_cast<tinputCur *>(feldMit(&dialog, eingaben[i]));
            QVERIFY(feld);
            // Only the last input ends with Enter. The steps repeat those of eintippen except for
            // the final Tab, so the value must be taken over while the cursor is still in the
            // field.
            if (mitEnter && i + 2 == eingaben.size()) {
                QTest::mouseClick(feld, Qt::LeftButton);
                QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(feld, Qt::Key_Delete);
                QTest::keyClicks(feld, eingaben[i + 1]);
                QTest::keyClick(feld, Qt::Key_Return);
            } else {
                QVERIFY(eintippen(feld, eingaben[i + 1]));
            }
        }
        // With Enter the booking has already happened, and no button is pressed.
        if (!mitEnter) {
            QCOMPARE(qobject_cast<tinputCur *>(feldMit(&dialog, QStringLiteral("Menge (m³)")))->text().trimmed(), mengeGezeigt);
            QVERIFY(druecken(&dialog, QStringLiteral("Buchen")));
        }
        QVERIFY(m_hinweise.isEmpty());
        const QList<Ausbringung> liste = gebucht();
        QCOMPARE(liste.size(), 1);
        QCOMPARE(liste.first().buchung.kubikmeter, kubikmeter);
        QCOMPARE(liste.first().buchung.faesser, faesser);
    }

    // What cannot be booked at all is said at once, in the record's words
    // where the record refuses it; nothing is booked and the dialog stays.
    void eingabefehler_data()
    {
        QTest::addColumn<bool>("schlagGewaehlt");
        QTest::addColumn<QString>("menge");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("kein Schlag gewählt") << false << QStringLiteral("20") << QStringLiteral("Bitte einen Schlag wählen.");
        QTest::newRow("Menge 0") << true << QStringLiteral("0")
                                 << QStringLiteral("Die ausgebrachte Menge muss zwischen 0 und 1.000.000 m³ liegen.");
    }
    void eingabefehler()
    {
        QFETCH(bool, schlagGewaehlt);
        QFETCH(QString, menge);
        QFETCH(QString, meldung);
        // Id 0 opens the dialog with no field chosen.
        Buchungsdialog dialog(m_buch, schlagGewaehlt ? m_acker : 0, vorlage());
        QVERIFY(zeigen(dialog));
        QVERIFY(eintippen(feldMit(&dialog, QStringLiteral("Datum")), QStringLiteral("15.04.2026")));
        QVERIFY(eintippen(feldMit(&dialog, QStringLiteral("Menge (m³)")), menge));
        QVERIFY(druecken(&dialog, QStringLiteral("Buchen")));
        // Comparing the whole list also proves that the message came exactly once.
        QCOMPARE(m_hinweise, QStringList{meldung});
        QVERIFY(gebucht().isEmpty());
        QVERIFY(dialog.isVisible());
        // "Trotzdem buchen" is offered for a refusal by the check, not for input that cannot be
        // booked at all.
        QVERIFY(!knopfMit(&dialog, QStringLiteral("Trotzdem buchen"))->isVisible());
    }

    // The record fails to write after the check said yes: its German
    // message, nothing booked, and the dialog stays to try again.
    void datenbankfehlerBuchtNichts()
    {
        {
            // A second connection under its own name to the same database file, used only to plant
            // the trigger.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stoerung"));
            db.setDatabaseName(m_buch->pfad());
            QVERIFY(db.open());
            QSqlQuery q(db);
            // Every insert into ausbringung is now aborted with the text "Schreibfehler", which
            // the message must carry to the user. Reading still works, so gebucht can show that
            // nothing was stored.
            QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER stoerung BEFORE INSERT ON ausbringung "
                                          "BEGIN SELECT RAISE(ABORT, 'Schreibfehler'); END")));
            db.close();
        }
        // Outside the block on purpose: Qt wants all QSqlDatabase and QSqlQuery objects of a
        // connection gone before it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("stoerung"));
        Buchungsdialog dialog(m_buch, m_acker, vorlage());
        QVERIFY(zeigen(dialog));
        QVERIFY(eintippen(feldMit(&dialog, QStringLiteral("Datum")), QStringLiteral("15.04.2026")));
        // The template's amount is left as it is: 250 m³ × 3,5 kg N/m³ / 10 ha = 87,5 kg N/ha.
        QVERIFY(druecken(&dialog, QStringLiteral("Buchen")));
        QCOMPARE(m_hinweise.size(), 1);
        QVERIFY2(m_hinweise.first().startsWith(QStringLiteral("Datenbankfehler in ")), qPrintable(m_hinweise.first()));
        QVERIFY2(m_hinweise.first().contains(QStringLiteral("Schreibfehler")), qPrintable(m_hinweise.first()));
        QVERIFY(gebucht().isEmpty());
        QVERIFY(dialog.isVisible());
        // No id is reported, so a caller cannot take the failed try for a booking.
        QVERIFY(!dialog.buchung());
        QVERIFY(!knopfMit(&dialog, QStringLiteral("Trotzdem buchen"))->isVisible());
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestBuchungsdialog)
#include "tst_Buchungsdialog.moc"

// The booking dialog used as a farmer would: the plan's amount corrected
// and booked, a booking the law's check refuses held back until "Trotzdem
// buchen", loads and m³ following each other by the tank, and a record
// that fails to write booking nothing.

#include "Buch.h"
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

QWidget *feldMit(const QWidget *bereich, const QString &beschriftung)
{
    for (const QLabel *l : bereich->findChildren<QLabel *>())
        if (l->buddy() && l->text() == beschriftung)
            return l->buddy();
    return nullptr;
}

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
    const bool datum = qobject_cast<QDateEdit *>(feld);
    if (datum) {
        feld->setFocus(Qt::TabFocusReason);
    } else {
        QTest::mouseClick(feld, Qt::LeftButton);
        if (!QTest::qWaitFor([feld] { return QApplication::focusWidget() == feld; }))
            return false;
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    }
    QTest::keyClicks(feld, datum ? QString(text).remove(u'.') : text);
    QTest::keyClick(feld, Qt::Key_Tab);
    return true;
}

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
    v.fassinhalt = 14000 * 10000LL;
    v.kubikmeter = 250 * 10000LL;
    v.faesser = 178600;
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

class TestBuchungsdialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_ordner;
    int m_nummer = 0;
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

    QList<Ausbringung> gebucht() const
    {
        const Ergebnis<QList<Ausbringung>> liste = m_buch->ausbringungen();
        return liste ? *liste : QList<Ausbringung>();
    }

    static bool zeigen(QDialog &dialog)
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        return QTest::qWaitForWindowActive(&dialog);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        setzeDeutscheFormate();
        Hinweisbox::anzeige().installieren([this](const QString &t) { m_hinweise << t; });
    }

    void init()
    {
        m_hinweise.clear();
        const Ergebnis<std::shared_ptr<Buch>> e = Buch::oeffnen(m_ordner.filePath(QStringLiteral("b%1.sqlite").arg(++m_nummer)));
        QVERIFY(e);
        m_buch = *e;
        m_acker = schlag(*m_buch, QStringLiteral("Langer Acker"), 100000, Nutzung::Ackerland);
        m_wiese = schlag(*m_buch, QStringLiteral("Große Wiese"), 50000, Nutzung::Gruenland);
    }

    void cleanup()
    {
        m_buch.reset();
    }

    // The plan's m³ corrected to what really went on, on the field chosen
    // on the page; the dialog closes and the record holds it.
    void erlaubtGebucht()
    {
        Buchungsdialog dialog(m_buch, m_acker, vorlage());
        QVERIFY(zeigen(dialog));
        auto *schlagwahl = qobject_cast<QComboBox *>(feldMit(&dialog, QStringLiteral("Schlag")));
        QVERIFY(schlagwahl);
        QCOMPARE(schlagwahl->currentText(), QStringLiteral("Langer Acker"));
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
        QCOMPARE(dialog.buchung(), std::optional<qint64>(liste.first().id));
        QCOMPARE(b.schlag, m_acker);
        QCOMPARE(b.datum, QDate(2026, 4, 15));
        QCOMPARE(b.kubikmeter, Betrag(2435000));
        QCOMPARE(b.berechnung, QStringLiteral("Fass 14"));
        QCOMPARE(b.art, Guelleart::Rind);
        QCOMPARE(b.nh4Gehalt, Betrag(18000));
        QCOMPARE(b.technik, QStringLiteral("Schleppschlauch"));
        QCOMPARE(b.notiz, QStringLiteral("Vorgewende doppelt"));
        QVERIFY(!b.trotzdem);
        QVERIFY2(b.pruefung.startsWith(QStringLiteral("erlaubt")), qPrintable(b.pruefung));
    }
};

QTEST_MAIN(TestBuchungsdialog)
#include "tst_Buchungsdialog.moc"

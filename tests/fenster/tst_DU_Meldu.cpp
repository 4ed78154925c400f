// The loading window on a real X display with a window manager: start-up
// never lets the event loop run, so whatever Fortschritt leaves on screen
// is all the user sees of it.
#include "DU_Meldu.h"
#include "Entwurfsmass.h"

#include "X11Anzeige.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <chrono>
#include <thread>

class tst_DU_Meldu : public QObject
{
    Q_OBJECT
    x11anzeige::Verbindung m_anzeige;

    // The loading window's inside as it is on the display this moment.
    QImage aufDemBildschirm() const
    {
        return m_anzeige.bild(QRect(m_anzeige.position(F_Meldung->winId()), F_Meldung->size()));
    }
    // The same inside as the window paints it.
    static QImage gemalt() { return F_Meldung->grab().toImage().convertToFormat(QImage::Format_RGB32); }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(m_anzeige.ok());
    }
    void cleanup()
    {
        Fortschritt(QString(), 0);
        // Frees it, as the event loop would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void textIstGemaltWennFortschrittZurueckkehrt()
    {
        QVERIFY(!F_Meldung);
        Fortschritt(QStringLiteral("VArno wird geladen"), 0);
        QVERIFY(F_Meldung);
        QVERIFY(F_Meldung->windowHandle()->isExposed());
        QCOMPARE(F_Meldung->Label1->text(), QStringLiteral("VArno wird geladen"));
        QCOMPARE(F_Meldung->Label1->font().pixelSize(), fensterschriftPx);
        const QImage gezeigt = aufDemBildschirm();
        QCOMPARE(gezeigt, gemalt());
        // Text on screen, not a blank that happens to match a blank painting.
        const QImage beschriftung = gezeigt.copy(F_Meldung->Label1->geometry());
        int schriftpunkte = 0;
        for (int y = 0; y < beschriftung.height(); ++y)
            for (int x = 0; x < beschriftung.width(); ++x)
                schriftpunkte += beschriftung.pixel(x, y) != beschriftung.pixel(0, 0);
        QVERIFY(schriftpunkte > 50);

        // A new text on the window already up is on screen at once as well.
        Fortschritt(QStringLiteral("Tabellen werden vorbereitet"), 0);
        QCOMPARE(aufDemBildschirm(), gemalt());
    }

    // A display server busy elsewhere while start-up goes on: what
    // Fortschritt painted is on screen when it returns all the same, on a
    // window already up and on one it has to create.
    void textAuchBeiBeschaeftigterAnzeige_data()
    {
        QTest::addColumn<bool>("neu");
        QTest::newRow("window already up") << false;
        QTest::newRow("window new") << true;
    }
    void textAuchBeiBeschaeftigterAnzeige()
    {
        QFETCH(bool, neu);
        Fortschritt(QStringLiteral("VArno wird geladen"), 0);
        QVERIFY(F_Meldung->windowHandle()->isExposed());
        const QRect ort(m_anzeige.position(F_Meldung->winId()), F_Meldung->size());
        const QImage vorher = m_anzeige.bild(ort);
        if (neu)
            cleanup();
        m_anzeige.sperren();
        std::thread spaeter([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            m_anzeige.freigeben();
        });
        Fortschritt(QStringLiteral("Tabellen werden vorbereitet"), 0);
        QVERIFY(F_Meldung->windowHandle()->isExposed());
        const QImage gezeigt = aufDemBildschirm();
        spaeter.join();
        QVERIFY(gezeigt != vorher);
        QCOMPARE(gezeigt, gemalt());
    }

    // Waiting for the window to appear lets no click or key through: the
    // caller is in the middle of start-up.
    void keineEingabeWaehrendDesWartens()
    {
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty())
            QSKIP("xdotool is not installed");
        QPushButton knopf(QStringLiteral("Knopf"));
        knopf.resize(200, 100);
        int gedrueckt = 0;
        connect(&knopf, &QPushButton::pressed, this, [&] { ++gedrueckt; });
        knopf.show();
        QVERIFY(QTest::qWaitForWindowExposed(&knopf));
        QTest::qWait(100); // the window manager's placement settles
        const QPoint mitte = m_anzeige.position(knopf.winId()) + knopf.rect().center();
        QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("mousemove"), QString::number(mitte.x()),
                                             QString::number(mitte.y()), QStringLiteral("click"),
                                             QStringLiteral("1")}),
                 0);
        QThread::msleep(100); // the press is waiting in Qt's queue now

        Fortschritt(QStringLiteral("VArno wird geladen"), 0);
        QVERIFY(F_Meldung->windowHandle()->isExposed());
        QCOMPARE(gedrueckt, 0);
        // It was a real press, handled as soon as the event loop runs.
        QTRY_COMPARE(gedrueckt, 1);
    }

    void rahmenMittig()
    {
        Fortschritt(QStringLiteral("VArno wird geladen"), 0);
        QCOMPARE(F_Meldung->size(), QSize(entwurfPx(683), entwurfPx(85)));
        const QRect rahmen = m_anzeige.rahmen(F_Meldung->winId());
        QVERIFY(rahmen.height() > F_Meldung->height()); // the window manager framed it
        const QPoint mitte = F_Meldung->screen()->availableGeometry().center();
        QVERIFY2((rahmen.center() - mitte).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("frame centre (%1, %2), screen centre (%3, %4)")
                                .arg(rahmen.center().x())
                                .arg(rahmen.center().y())
                                .arg(mitte.x())
                                .arg(mitte.y())));
    }
};

QTEST_MAIN(tst_DU_Meldu)
#include "tst_DU_Meldu.moc"

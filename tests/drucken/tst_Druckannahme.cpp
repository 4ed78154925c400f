// A print job against a real CUPS: a private cupsd with one queue that
// throws jobs away, taking or refusing them as cupsaccept and cupsreject
// say. Where no cupsd can be started the test is skipped.
#include "QtDruckziel.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString warteschlange = QStringLiteral("varno-test");

QString programm(const QString &name)
{
    const QString gefunden = QStandardPaths::findExecutable(name);
    return gefunden.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin"}) : gefunden;
}
} // namespace

class tst_Druckannahme : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir{QStringLiteral("/tmp/varno-cups-XXXXXX")}; // a socket path must stay short
    QProcess m_cupsd;
    QString m_socket;

    // Runs a CUPS client program against the private cupsd.
    bool cups(const QString &name, QStringList argumente)
    {
        argumente.prepend(m_socket);
        argumente.prepend(QStringLiteral("-h"));
        return QProcess::execute(programm(name), argumente) == 0;
    }

    bool schreiben(const QString &datei, const QByteArray &inhalt)
    {
        QFile f(m_dir.filePath(datei));
        return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
    }

private slots:
    void initTestCase()
    {
        for (const char *p : {"cupsd", "lpadmin", "cupsaccept", "cupsreject"})
            if (programm(p).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(p)));
        QVERIFY(m_dir.isValid());
        const QString d = m_dir.path();
        m_socket = m_dir.filePath(QStringLiteral("s"));
        for (const char *u : {"state", "cache", "spool", "tmp"})
            QVERIFY(QDir(d).mkpath(u));
        QVERIFY(schreiben("cupsd.conf", "Listen " + m_socket.toUtf8() + "\n"
                          "LogLevel warn\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n"));
        const QByteArray w = d.toUtf8();
        QVERIFY(schreiben("cups-files.conf", "ServerRoot " + w + "\nStateDir " + w + "/state\nCacheDir " + w
                          + "/cache\nRequestRoot " + w + "/spool\nTempDir " + w + "/tmp\nErrorLog " + w
                          + "/error_log\nAccessLog " + w + "/access_log\nPageLog " + w + "/page_log\nFileDevice Yes\n"));
        m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_cupsd.start(programm("cupsd"), {"-f", "-c", m_dir.filePath("cupsd.conf"), "-s", m_dir.filePath("cups-files.conf")});
        if (!m_cupsd.waitForStarted(3000))
            QSKIP("cupsd does not start");
        // Ready once it answers; a cupsd that cannot run here gives up or
        // stays silent, and the test is skipped, not failed.
        bool bereit = false;
        for (int i = 0; i < 50 && !bereit && m_cupsd.state() == QProcess::Running; ++i) {
            bereit = QFile::exists(m_socket)
                && cups("lpadmin", {"-p", warteschlange, "-E", "-v", "file:///dev/null"});
            if (!bereit)
                QTest::qWait(100);
        }
        if (!bereit)
            QSKIP("cupsd did not come up");
        // Qt's print support and Varno's questions both go to this cupsd.
        qputenv("CUPS_SERVER", m_socket.toUtf8());
    }
    void cleanupTestCase()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000))
                m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }

    void auftrag_data()
    {
        QTest::addColumn<bool>("annehmend");
        QTest::addColumn<bool>("spaeterAbgelehnt");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("taken") << true << false << QString();
        QTest::newRow("queue refusing jobs")
            << false << false << QString("Der Drucker „varno-test“ nimmt zurzeit keine Aufträge an.");
        // Taken when the job began, refused when it was handed over: CUPS's
        // own words.
        QTest::newRow("refused while printing") << true << true << QString("*");
    }
    void auftrag()
    {
        QFETCH(bool, annehmend);
        QFETCH(bool, spaeterAbgelehnt);
        QFETCH(QString, fehler);
        QVERIFY(cups(annehmend ? "cupsaccept" : "cupsreject", {warteschlange}));

        QtDruckziel ziel;
        ziel.printer().setPrinterName(warteschlange);
        QCOMPARE(ziel.printer().printerName(), warteschlange);
        ziel.beginneAuftrag();
        ziel.textAus(100, 100, QStringLiteral("Fassinhalt: 6000 Liter"));
        if (spaeterAbgelehnt)
            QVERIFY(cups("cupsreject", {warteschlange}));
        ziel.beendeAuftrag();

        if (fehler == "*") {
            QVERIFY(ziel.auftragFehlgeschlagen());
            QVERIFY2(!ziel.auftragsfehler().isEmpty(), "no reason given");
        } else {
            QCOMPARE(ziel.auftragsfehler(), fehler);
            QCOMPARE(ziel.auftragFehlgeschlagen(), !fehler.isEmpty());
        }
    }
};

QTEST_MAIN(tst_Druckannahme)
#include "tst_Druckannahme.moc"

#include "platform/Ablageorte.h"

#include "OhneRootRechte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class tst_Ablageorte : public QObject
{
    Q_OBJECT

    // Home and data folder of a user of our own, never the real one's.
    QTemporaryDir m_benutzer;
    QTemporaryDir *m_dir = nullptr;

    QString programmordner() const { return m_dir->filePath(QStringLiteral("bin")); }
    QString datenordner() const { return m_benutzer.filePath(QStringLiteral("daten/tst_Ablageorte")); }

    static void anlegen(const QString &pfad)
    {
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_benutzer.isValid());
        qputenv("HOME", m_benutzer.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_benutzer.filePath(QStringLiteral("daten")).toLocal8Bit());
        QCoreApplication::setApplicationName(QStringLiteral("tst_Ablageorte"));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), datenordner());
    }

    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(programmordner()));
    }

    void cleanup()
    {
        QFile::setPermissions(programmordner(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        delete m_dir;
        m_dir = nullptr;
        QDir(datenordner()).removeRecursively();
    }

    void eingabedatei_data()
    {
        QTest::addColumn<QString>("ordner");   // "frei", "geschuetzt", "fehlt", "datei" or "unbekannt"
        QTest::addColumn<QString>("vorhanden"); // what already lies there as VArno.DAT
        QTest::addColumn<bool>("imDatenordner");
        QTest::newRow("writable program folder") << "frei" << "" << false;
        QTest::newRow("write-protected program folder") << "geschuetzt" << "" << true;
        QTest::newRow("write-protected folder already holding VArno.DAT") << "geschuetzt" << "datei" << false;
        QTest::newRow("write-protected folder holding a folder VArno.DAT") << "geschuetzt" << "ordner" << false;
        QTest::newRow("program folder missing") << "fehlt" << "" << false;
        QTest::newRow("program path through a file") << "datei" << "" << false;
        // Never the root of the file system.
        QTest::newRow("program folder unknown") << "unbekannt" << "" << true;
    }

    void eingabedatei()
    {
        QFETCH(QString, ordner);
        QFETCH(QString, vorhanden);
        QFETCH(bool, imDatenordner);

        QString programm = programmordner();
        if (ordner == u"fehlt") {
            programm = m_dir->filePath(QStringLiteral("gibt es nicht"));
        } else if (ordner == u"datei") {
            programm = m_dir->filePath(QStringLiteral("eine Datei"));
            anlegen(programm);
        } else if (ordner == u"unbekannt") {
            programm.clear();
        }
        const QString beimProgramm = programm + QStringLiteral("/VArno.DAT");
        if (vorhanden == u"datei")
            anlegen(beimProgramm);
        else if (vorhanden == u"ordner")
            QVERIFY(QDir().mkdir(beimProgramm));

        std::optional<OhneRootRechte> ohneRoot;
        if (ordner == u"geschuetzt") {
            ohneRoot.emplace();
            if (!ohneRoot->wirksam())
                QSKIP("running as root and unable to drop the rights that bypass permission bits");
            QVERIFY(QFile::setPermissions(programm, QFile::ReadOwner | QFile::ExeOwner));
        }

        const QString gewaehlt = Ablageorte::eingabedatei(programm);
        QCOMPARE(gewaehlt, imDatenordner ? datenordner() + QStringLiteral("/VArno.DAT") : beimProgramm);
        // Asking makes nothing; only saving makes the data folder.
        QVERIFY(!QFileInfo::exists(datenordner()));
        Ablageorte::eingabeordnerAnlegen(gewaehlt);
        QCOMPARE(QFileInfo(datenordner()).isDir(), imDatenordner);
        if (ordner == u"fehlt")
            QVERIFY(!QFileInfo::exists(programm));
    }

    void dokument_data()
    {
        QTest::addColumn<QString>("beimProgramm"); // "datei", "ordner" or nothing
        QTest::addColumn<bool>("installiert");
        QTest::addColumn<bool>("vonDerInstallation");
        QTest::newRow("beside the program, also installed") << "datei" << true << false;
        QTest::newRow("beside the program only") << "datei" << false << false;
        QTest::newRow("installed only") << "" << true << true;
        QTest::newRow("folder of that name beside, installed file") << "ordner" << true << true;
        QTest::newRow("nowhere: the name beside the program") << "" << false << false;
    }

    void dokument()
    {
        QFETCH(QString, beimProgramm);
        QFETCH(bool, installiert);
        QFETCH(bool, vonDerInstallation);

        for (const QString &name : {QStringLiteral("varno.doc"), QStringLiteral("Internet.htm")}) {
            QTemporaryDir prefix;
            QVERIFY(prefix.isValid());
            const QString bin = prefix.filePath(QStringLiteral("bin"));
            const QString daten = Ablageorte::datenverzeichnis(bin);
            // The data folder lies in the same prefix, apart from the binaries.
            QVERIFY(daten.startsWith(prefix.path() + u'/'));
            QVERIFY(!daten.startsWith(bin));
            QVERIFY(QDir().mkpath(bin));
            QVERIFY(QDir().mkpath(daten));
            if (beimProgramm == u"datei")
                anlegen(bin + u'/' + name);
            else if (beimProgramm == u"ordner")
                QVERIFY(QDir(bin).mkdir(name));
            if (installiert)
                anlegen(daten + u'/' + name);

            QCOMPARE(Ablageorte::dokument(bin, name), (vonDerInstallation ? daten : bin) + u'/' + name);
        }
    }
};

QTEST_GUILESS_MAIN(tst_Ablageorte)
#include "tst_Ablageorte.moc"

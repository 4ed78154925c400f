// varno-tabelle with a field of the record, as a farmer runs it before
// going out: the field's area, land use, red area, harvest and what was
// spread on it before in the period fill the plan and the check exactly as
// the same values typed as options would, and the plan's rate goes to the
// tractor's terminal as a task file.

#include "Buch.h"
#include "Testdatenbank.h"
#include "duengung/Duengeoptionen.h"
#include "isoxml/Aufgabendatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

struct Lauf {
    int code = -1;
    QString aus;
    QString fehler;
};

Lauf starten(const QString &programm, const QStringList &argumente)
{
    QProcess p;
    p.start(programm, argumente);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QByteArray lesen(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The attributes of every element of one name in a task file.
QList<QXmlStreamAttributes> elemente(const QByteArray &xml, const QString &name)
{
    QList<QXmlStreamAttributes> liste;
    QXmlStreamReader leser(xml);
    while (!leser.atEnd())
        if (leser.readNext() == QXmlStreamReader::StartElement && leser.name() == name)
            liste << leser.attributes();
    return liste;
}

} // namespace

class TestVarnoTabelleSchlag : public QObject
{
    Q_OBJECT

    QTemporaryDir m_ordner;
    QString m_datenbank;
    int m_nummer = 0;

    Lauf tabelle(const QStringList &argumente) { return starten(QStringLiteral(VARNO_TABELLE_PROGRAMM), argumente); }
    Lauf mitSchlag(const QString &schlag, const QStringList &argumente)
    {
        return tabelle(QStringList{QStringLiteral("--schlag"), schlag, QStringLiteral("--datenbank"), m_datenbank} + argumente);
    }
    Lauf buch(const QStringList &argumente)
    {
        return starten(QStringLiteral(VARNO_BUCH_PROGRAMM), QStringList{QStringLiteral("--datenbank"), m_datenbank} + argumente);
    }
    void buchOk(const QStringList &argumente)
    {
        const Lauf l = buch(argumente);
        QVERIFY2(l.code == 0, qPrintable(argumente.join(u' ') + u'\n' + l.fehler));
    }
    // An application booked whatever the check says: the test wants it in
    // the record, not the check's verdict on it.
    void buchen(const QString &schlag, const QString &datum, const QString &m3)
    {
        buchOk({QStringLiteral("buchen"), QStringLiteral("--schlag"), schlag, QStringLiteral("--datum"), datum,
                QStringLiteral("--m3"), m3, QStringLiteral("--n"), QStringLiteral("4"), QStringLiteral("--nh4"),
                QStringLiteral("2"), QStringLiteral("--p2o5"), QStringLiteral("1,5"), QStringLiteral("--trotzdem")});
    }

    // A record with three fields: a red-area meadow with one application
    // in the autumn period and one before it, a harvested arable field
    // with one application after its harvest and one before, and a field
    // with a boundary (a hole in it) for the task.
    void beispielbuch()
    {
        m_datenbank = Testdatenbank::neu(m_ordner.path(), QStringLiteral("s%1").arg(++m_nummer));
        buchOk({QStringLiteral("schlag"), QStringLiteral("anlegen"), QStringLiteral("--name"), QStringLiteral("Wiese am Bach"),
                QStringLiteral("--ha"), QStringLiteral("5"), QStringLiteral("--nutzung"), QStringLiteral("gruenland"),
                QStringLiteral("--rotes-gebiet")});
        buchOk({QStringLiteral("schlag"), QStringLiteral("anlegen"), QStringLiteral("--name"), QStringLiteral("Acker; Süd"),
                QStringLiteral("--ha"), QStringLiteral("12,5"), QStringLiteral("--nutzung"), QStringLiteral("acker")});
        buchOk({QStringLiteral("schlag"), QStringLiteral("jahr"), QStringLiteral("--name"), QStringLiteral("Acker; Süd"),
                QStringLiteral("--jahr"), QStringLiteral("2026"), QStringLiteral("--ernte"), QStringLiteral("20.08.2026")});
        buchen(QStringLiteral("Wiese am Bach"), QStringLiteral("20.08.2026"), QStringLiteral("50"));
        buchen(QStringLiteral("Wiese am Bach"), QStringLiteral("05.09.2026"), QStringLiteral("100"));
        buchen(QStringLiteral("Acker; Süd"), QStringLiteral("10.08.2026"), QStringLiteral("200"));
        buchen(QStringLiteral("Acker; Süd"), QStringLiteral("25.08.2026"), QStringLiteral("125"));

        const Ergebnis<std::shared_ptr<Buch>> offen = Buch::oeffnen(m_datenbank);
        QVERIFY2(offen, qPrintable(offen.fehler.text));
        Schlagimport koppel;
        koppel.name = QStringLiteral("Koppel");
        koppel.flaeche = 50000; // 5 ha
        koppel.grenze = {Feldteil{{{52.121345694, 8.006776235}, {52.121345694, 8.009700000}, {52.123600000, 8.009700000},
                                   {52.123600000, 8.006776235}, {52.121345694, 8.006776235}},
                                  {{{52.1220, 8.0075}, {52.1220, 8.0080}, {52.1225, 8.0080}, {52.1220, 8.0075}}}}};
        const Ergebnis<Importbericht> e = (*offen)->schlaegeImportieren({koppel}, Vorhandene::ablehnen);
        QVERIFY2(e, qPrintable(e.fehler.text));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        beispielbuch();
    }

    // The field's run gives what the same values typed as options give,
    // byte for byte; an option typed beside --schlag wins over the field's.
    void schlagWieOptionen_data()
    {
        QTest::addColumn<QString>("schlag");
        QTest::addColumn<QStringList>("weitere");
        QTest::addColumn<QStringList>("vomSchlag");

        const QStringList tagWiese{QStringLiteral("--ziel"), QStringLiteral("20"), QStringLiteral("--datum"),
                                   QStringLiteral("15.09.2026"), QStringLiteral("--boden"), QStringLiteral("aufnahmefaehig"),
                                   QStringLiteral("--technik"), QStringLiteral("schleppschlauch")};
        // 100 m³ × 4 kg N on 5 ha since 1.9.; the August one is before the period.
        const QStringList wiese{QStringLiteral("--feld-ha"), QStringLiteral("5"), QStringLiteral("--pruefen"),
                                QStringLiteral("gruenland"), QStringLiteral("--rotes-gebiet"), QStringLiteral("--bereits-n"),
                                QStringLiteral("80"), QStringLiteral("--bereits-nh4"), QStringLiteral("40")};
        QTest::newRow("grünland im roten gebiet") << QStringLiteral("Wiese am Bach") << tagWiese << wiese;
        QTest::newRow("als csv") << QStringLiteral("Wiese am Bach") << tagWiese + QStringList{QStringLiteral("--format"), QStringLiteral("csv")}
                                 << wiese;
        // After the harvest the period begins with it: 125 m³ × 4 kg on
        // 12,5 ha, the application before the harvest not counted.
        QTest::newRow("acker nach der ernte")
            << QStringLiteral("Acker; Süd")
            << QStringList{QStringLiteral("--ziel"), QStringLiteral("15"), QStringLiteral("--datum"), QStringLiteral("01.09.2026"),
                           QStringLiteral("--kultur"), QStringLiteral("zwischenfrucht"), QStringLiteral("--boden"),
                           QStringLiteral("aufnahmefaehig"), QStringLiteral("--technik"), QStringLiteral("schleppschlauch")}
            << QStringList{QStringLiteral("--feld-ha"), QStringLiteral("12,5"), QStringLiteral("--pruefen"),
                           QStringLiteral("acker"), QStringLiteral("--geerntet"), QStringLiteral("--bereits-n"),
                           QStringLiteral("40"), QStringLiteral("--bereits-nh4"), QStringLiteral("20")};
        // Typed options count over the field's.
        QTest::newRow("gegebene optionen gelten")
            << QStringLiteral("Wiese am Bach")
            << tagWiese + QStringList{QStringLiteral("--feld-ha"), QStringLiteral("2"), QStringLiteral("--bereits-n"), QStringLiteral("10")}
            << QStringList{QStringLiteral("--feld-ha"), QStringLiteral("2"), QStringLiteral("--pruefen"), QStringLiteral("gruenland"),
                           QStringLiteral("--rotes-gebiet"), QStringLiteral("--bereits-n"), QStringLiteral("10"),
                           QStringLiteral("--bereits-nh4"), QStringLiteral("40")};
    }

    void schlagWieOptionen()
    {
        QFETCH(QString, schlag);
        QFETCH(QStringList, weitere);
        QFETCH(QStringList, vomSchlag);
        const Lauf ausSchlag = mitSchlag(schlag, weitere);
        QVERIFY2(ausSchlag.code == 0, qPrintable(ausSchlag.fehler));
        const Lauf ausOptionen = tabelle(vomSchlag + weitere);
        QCOMPARE(ausOptionen.code, 0);
        QCOMPARE(ausSchlag.aus, ausOptionen.aus);
        QCOMPARE(ausSchlag.fehler, ausOptionen.fehler);
        // The earlier applications reached the check: without them its
        // lines differ.
        if (weitere.contains(QStringLiteral("--bereits-n")))
            return;
        QStringList ohneBereits = vomSchlag;
        const qsizetype i = ohneBereits.indexOf(QStringLiteral("--bereits-n"));
        ohneBereits.remove(i, 4);
        QVERIFY(tabelle(ohneBereits + weitere).aus != ausSchlag.aus);
    }

    // The options as the table's own may be written: with "=", one dash.
    void schreibweisen()
    {
        const QStringList tag{QStringLiteral("--ziel"), QStringLiteral("20"), QStringLiteral("--datum"), QStringLiteral("15.09.2026")};
        const Lauf ueblich = mitSchlag(QStringLiteral("Wiese am Bach"), tag);
        QCOMPARE(ueblich.code, 0);
        const Lauf gleich = tabelle(tag + QStringList{QStringLiteral("--schlag=Wiese am Bach"), u"-datenbank="_s + m_datenbank});
        QCOMPARE(gleich.code, 0);
        QCOMPARE(gleich.aus, ueblich.aus);
    }

    void schlagAlsPdf()
    {
        const QString pdf = m_ordner.filePath(QStringLiteral("wiese.pdf"));
        const Lauf l = mitSchlag(QStringLiteral("Wiese am Bach"), {QStringLiteral("--ziel"), QStringLiteral("20"), QStringLiteral("--datum"),
                                                                   QStringLiteral("15.09.2026"), QStringLiteral("--pdf"), pdf});
        QVERIFY2(l.code == 0, qPrintable(l.fehler));
        QVERIFY(l.aus.isEmpty());
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished());
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const QString &teil : {QStringLiteral("5,00 ha"), QStringLiteral("rotes Gebiet, 15.09.2026"),
                                    QStringLiteral("Summe seit 1.9.: 80,00")})
            QVERIFY2(text.contains(teil), qPrintable(teil + QStringLiteral(" fehlt in:\n") + text));
    }

    void abgelehnt_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("meldung");
        const QString keinBuch = m_ordner.filePath(QStringLiteral("kein-buch.sqlite"));
        QFile f(keinBuch);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("Gülle;Menge\n") > 0);
        f.close();

        QTest::newRow("unbekannter schlag") << QStringList{QStringLiteral("--schlag"), QStringLiteral("Nirgendwo")} << 2
                                            << QStringLiteral("Einen Schlag „Nirgendwo“ gibt es nicht.");
        QTest::newRow("keine datenbank") << QStringList{QStringLiteral("--schlag"), QStringLiteral("Koppel"), QStringLiteral("--datenbank"),
                                                        keinBuch}
                                         << 1 << QStringLiteral("keine Varno-Datenbank");
        QTest::newRow("datenbank fehlt")
            << QStringList{QStringLiteral("--schlag"), QStringLiteral("Koppel"), QStringLiteral("--datenbank"),
                           m_ordner.filePath(QStringLiteral("fehlt.sqlite"))}
            << 1 << QStringLiteral("fehlt.sqlite gibt es nicht");
        QTest::newRow("isoxml ohne schlag") << QStringList{QStringLiteral("--ziel"), QStringLiteral("20"), QStringLiteral("--isoxml"),
                                                           m_ordner.path()}
                                            << 2 << QStringLiteral("Die Option --isoxml braucht --schlag NAME.");
        QTest::newRow("unbekannte version") << QStringList{QStringLiteral("--schlag"), QStringLiteral("Koppel"), QStringLiteral("--isoxml"),
                                                           m_ordner.path(), QStringLiteral("--isoxml-version"), QStringLiteral("5")}
                                            << 2 << QStringLiteral("--isoxml-version: 5");
        QTest::newRow("schlag ohne wert") << QStringList{QStringLiteral("--datenbank"), m_datenbank, QStringLiteral("--schlag")} << 2
                                          << QStringLiteral("Der Option --schlag fehlt ihr Wert.");
        QTest::newRow("ueberschreiben ohne isoxml")
            << QStringList{QStringLiteral("--schlag"), QStringLiteral("Koppel"), QStringLiteral("--ziel"), QStringLiteral("20"),
                           QStringLiteral("--ueberschreiben")}
            << 2 << QStringLiteral("Die Option --ueberschreiben gehört zu --isoxml ORDNER.");
        QTest::newRow("plan ohne ziel") << QStringList{QStringLiteral("--schlag"), QStringLiteral("Koppel")} << 2
                                        << QStringLiteral("gewünschte Ausbringmenge");
        QTest::newRow("falsche tabellenoption") << QStringList{QStringLiteral("--schlag"), QStringLiteral("Koppel"), QStringLiteral("--ziel"),
                                                               QStringLiteral("abc")}
                                                << 2 << QStringLiteral("Ungültige Eingabe für --ziel: abc");
    }

    void abgelehnt()
    {
        QFETCH(QStringList, argumente);
        QFETCH(int, code);
        QFETCH(QString, meldung);
        // Without --datenbank of their own the rows use the example record.
        const Lauf l = tabelle(argumente.contains(QStringLiteral("--datenbank"))
                                   ? argumente
                                   : argumente + QStringList{QStringLiteral("--datenbank"), m_datenbank});
        QCOMPARE(l.code, code);
        QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
        QVERIFY(l.aus.isEmpty());
    }

    void auftrag_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("weitere");
        QTest::newRow("4.3") << QStringLiteral("4") << QStringList();
        QTest::newRow("3.3") << QStringLiteral("3") << QStringList();
        // 5 ha at 25 m³/ha on whole 12-m³ tanks: 10 loads, 24,00 m³/ha;
        // what the plan spreads is what the terminal gets.
        QTest::newRow("volle fässer") << QStringLiteral("4") << QStringList{QStringLiteral("--volle-faesser"), QStringLiteral("--fassinhalt"),
                                                                             QStringLiteral("12000")};
    }

    void auftrag()
    {
        QFETCH(QString, version);
        QFETCH(QStringList, weitere);
        QTemporaryDir stick;
        QVERIFY(stick.isValid());
        const Lauf l = mitSchlag(QStringLiteral("Koppel"), QStringList{QStringLiteral("--ziel"), QStringLiteral("25"), QStringLiteral("--guelleart"),
                                                                       QStringLiteral("rind"), QStringLiteral("--isoxml"), stick.path(),
                                                                       QStringLiteral("--isoxml-version"), version, QStringLiteral("--format"),
                                                                       QStringLiteral("csv")}
                                                               + weitere);
        QVERIFY2(l.code == 0, qPrintable(l.fehler));
        // The table is printed as without the task.
        const QRegularExpression menge(QStringLiteral("^Ausbringmenge;([0-9]+),([0-9]{2});m³/ha$"), QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = menge.match(l.aus);
        QVERIFY2(m.hasMatch(), qPrintable(l.aus));
        const qint64 wert = (m.captured(1).toLongLong() * 100 + m.captured(2).toLongLong()) * 100000;
        QCOMPARE(wert, weitere.isEmpty() ? 250000000 : 240000000);

        const QByteArray xml = lesen(QDir(stick.path()).filePath(QStringLiteral("TASKDATA/TASKDATA.XML")));
        QVERIFY(!xml.isEmpty());
        const QList<QXmlStreamAttributes> wurzel = elemente(xml, QStringLiteral("ISO11783_TaskData"));
        QCOMPARE(wurzel.size(), 1);
        QCOMPARE(wurzel.first().value(QStringLiteral("VersionMajor")).toString(), version);
        const QList<QXmlStreamAttributes> pdv = elemente(xml, QStringLiteral("PDV"));
        QCOMPARE(pdv.size(), 1);
        QCOMPARE(pdv.first().value(QStringLiteral("B")).toLongLong(), wert);
        QCOMPARE(elemente(xml, QStringLiteral("PFD")).first().value(QStringLiteral("D")).toString(), QStringLiteral("50000"));
        QCOMPARE(elemente(xml, QStringLiteral("PDT")).first().value(QStringLiteral("B")).toString(), QStringLiteral("Rindergülle"));
        // The boundary as stored: the outer ring and the hole, corner by corner.
        const QList<QXmlStreamAttributes> ringe = elemente(xml, QStringLiteral("LSG"));
        QCOMPARE(ringe.size(), 2);
        QCOMPARE(ringe[0].value(QStringLiteral("A")).toString(), QStringLiteral("1"));
        QCOMPARE(ringe[1].value(QStringLiteral("A")).toString(), QStringLiteral("2"));
        const QList<QXmlStreamAttributes> punkte = elemente(xml, QStringLiteral("PNT"));
        QCOMPARE(punkte.size(), 9);
        QCOMPARE(punkte.first().value(QStringLiteral("C")).toString(), QStringLiteral("52.121345694"));
        QCOMPARE(punkte.first().value(QStringLiteral("D")).toString(), QStringLiteral("8.006776235"));
        Auftrag erwartet;
        erwartet.flaeche = 50000;
        erwartet.menge = wert / 1000;
        QCOMPARE(aufgabePruefen(xml, erwartet), QStringList());

        const QString schema = QDir(QStringLiteral(VARNO_ISOXML_SCHEMEN))
                                   .filePath(version == QStringLiteral("4") ? QStringLiteral("ISO11783_TaskFile_V4-3.xsd")
                                                                            : QStringLiteral("ISO11783_TaskFile_V3-3.xsd"));
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        if (!QFileInfo::exists(schema) || xmllint.isEmpty())
            QSKIP("no ISO 11783-10 schema beside the sources, or no xmllint");
        const Lauf pruefung = starten(xmllint, {QStringLiteral("--noout"), QStringLiteral("--schema"), schema,
                                                QDir(stick.path()).filePath(QStringLiteral("TASKDATA/TASKDATA.XML"))});
        QVERIFY2(pruefung.code == 0, qPrintable(pruefung.fehler));
    }

    // An existing task is replaced only when asked; a rate the terminal's
    // value cannot carry is refused and leaves the file as it was; nothing
    // is printed where the task failed.
    void auftragUeberschreiben()
    {
        QTemporaryDir stick;
        QVERIFY(stick.isValid());
        const QString datei = QDir(stick.path()).filePath(QStringLiteral("TASKDATA/TASKDATA.XML"));
        const auto schreiben = [&](const QString &ziel, const QStringList &weitere) {
            return mitSchlag(QStringLiteral("Koppel"),
                             QStringList{QStringLiteral("--ziel"), ziel, QStringLiteral("--isoxml"), stick.path()} + weitere);
        };
        QCOMPARE(schreiben(QStringLiteral("25"), {}).code, 0);
        const QByteArray erstes = lesen(datei);

        const Lauf nochmal = schreiben(QStringLiteral("30"), {});
        QCOMPARE(nochmal.code, 1);
        QVERIFY2(nochmal.fehler.contains(QStringLiteral("gibt es schon")) && nochmal.fehler.contains(QStringLiteral("--ueberschreiben")),
                 qPrintable(nochmal.fehler));
        QVERIFY(nochmal.aus.isEmpty());
        QCOMPARE(lesen(datei), erstes);

        const Lauf zuViel = schreiben(QStringLiteral("250"), {QStringLiteral("--ueberschreiben")});
        QCOMPARE(zuViel.code, 2);
        QVERIFY2(zuViel.fehler.contains(QStringLiteral("250,00 m³/ha sind für das Terminal zu viel: höchstens 214,74 m³/ha.")),
                 qPrintable(zuViel.fehler));
        QCOMPARE(lesen(datei), erstes);

        const Lauf ersetzt = schreiben(QStringLiteral("30"), {QStringLiteral("--ueberschreiben")});
        QVERIFY2(ersetzt.code == 0, qPrintable(ersetzt.fehler));
        QCOMPARE(elemente(lesen(datei), QStringLiteral("PDV")).first().value(QStringLiteral("B")).toLongLong(), 300000000);
    }

    // Both programs take the crops and slurry kinds from one list: each
    // word one takes, the other takes too, and both refuse the same word
    // with the same reason.
    void woerterWieTabelle_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("wort");
        for (const QString &w : Duengeoption::kulturWoerter())
            QTest::addRow("kultur %s", qPrintable(w)) << QStringLiteral("--kultur") << w;
        for (const QString &w : Duengeoption::guelleartWoerter())
            QTest::addRow("guelleart %s", qPrintable(w)) << QStringLiteral("--guelleart") << w;
        QTest::newRow("kultur mais") << QStringLiteral("--kultur") << QStringLiteral("mais");
        QTest::newRow("guelleart mist") << QStringLiteral("--guelleart") << QStringLiteral("mist");
    }

    void woerterWieTabelle()
    {
        QFETCH(QString, option);
        QFETCH(QString, wort);
        const Lauf t = tabelle({QStringLiteral("--pruefen"), QStringLiteral("acker"), QStringLiteral("--geerntet"), option, wort});
        const Lauf b = buch({QStringLiteral("buchen"), QStringLiteral("--schlag"), QStringLiteral("Acker; Süd"), QStringLiteral("--datum"),
                             QStringLiteral("02.09.2025"), QStringLiteral("--m3"), QStringLiteral("1"), QStringLiteral("--n"),
                             QStringLiteral("4"), QStringLiteral("--nh4"), QStringLiteral("2"), QStringLiteral("--p2o5"),
                             QStringLiteral("1,5"), QStringLiteral("--trotzdem"), QStringLiteral("--geerntet"), option, wort});
        const bool bekannt = wort != QStringLiteral("mais") && wort != QStringLiteral("mist");
        QCOMPARE(t.code, bekannt ? 0 : 2);
        QVERIFY2(b.code == t.code, qPrintable(b.fehler));
        if (!bekannt)
            QCOMPARE(b.fehler, t.fehler);
    }
};

QTEST_GUILESS_MAIN(TestVarnoTabelleSchlag)
#include "tst_varno_tabelle_schlag.moc"

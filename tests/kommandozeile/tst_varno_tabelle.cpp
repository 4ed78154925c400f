/*
 * Runs the built varno-tabelle with different arguments and holds its exit code, standard output,
 * standard error and written files against expected German texts, PDFs, SVGs and CSV. Most tests
 * go through starte(), which returns the result as a Lauf, and take input files from datei(),
 * which writes them into the shared folder m_dir. Expected values are either written out, computed
 * in this process with the program's own functions, or taken from a second run with equivalent
 * options. Two tests also open the window TF_Tabelle on the same record and require its CSV to
 * match. The exit codes expected throughout are 0 for a finished run, 1 for a file that cannot be
 * read or written and 2 for refused options or inputs. Tests that need outside tools such as
 * pdftotext or unshare skip themselves where these are not installed.
 */
#include "basis/DU_basis.h"
#include "Kommandozeile.h"
#include "Satzbytes.h"
#include "Fensterpruefung.h"
#include "VA_Tabelle.h"
#include "diagramm/DiagrammSvg.h"
#include "basis/Hinweisbox.h"
#include "FremderLink.h"
#include "dateien/IOFehler.h"
#include "basis/Toene.h"
#include "dateien/Berechnungsdatei.h"
#include "Dateiwahl.h"
#include "Duengepruefungsteil.h"
#include "dateien/VA_Eingabedatei.h"
#include "ausgaben/Ausgaben.h"
#include "duengung/Duengeoptionen.h"
#include "Feldplanseite.h"
#include "Tabellengitter.h"

#include <QDateEdit>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using fensterpruefung::teile;

using satzbytes::standardSatz;

// Lets a whole input record travel as a column of a test table: addColumn and QFETCH pass values
// through QVariant, which needs the type declared as a metatype. csvWieImFenster_data uses it.
Q_DECLARE_METATYPE(Eingabesatz)

// Drives the built varno-tabelle as a process, as a script would.
class tst_varno_tabelle : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // What one run left behind, both streams decoded from UTF-8. Tests look at the two streams
    // separately, because a result belongs on standard output and a message on standard error.
    struct Lauf {
        // The start value -1 matches none of the exit codes the tests expect, so a Lauf that was
        // never filled cannot pass for a finished run.
        int rc = -1;
        QString aus;
        QString fehler;
    };

    // Runs the program to its end and only then reads both streams. It returns a value, so it
    // cannot use QVERIFY, which leaves a function with a bare return; a program that does not
    // start or hangs for 60 s therefore ends the whole test binary through qFatal.
    Lauf starte(const QStringList &argumente, const QProcessEnvironment &umgebung = QProcessEnvironment::systemEnvironment())
    {
        QProcess p;
        // The given environment replaces the inherited one completely. Callers that want to change
        // one variable start from a copy of the system environment, as pdfOhneAnzeige and
        // regelnAusDemDatenordner do.
        p.setProcessEnvironment(umgebung);
        p.start(QStringLiteral(VARNO_TABELLE_PROGRAMM), argumente);
        if (!p.waitForFinished(60000))
            qFatal("varno-tabelle did not finish");
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    // Writes an input file into m_dir and returns its full path. A second call with the same name
    // replaces the content, so a later test may reuse a name such as VArno.DAT. The local QFile is
    // closed on return, which puts all bytes on disk before a program is started on the path.
    QString datei(const QString &name, const QByteArray &inhalt)
    {
        const QString pfad = m_dir.filePath(name);
        QFile f(pfad);
        // write() may store fewer bytes than asked, so its count is compared with the size; a
        // shortened input file would otherwise make a later test fail for a reason that is hard to
        // find.
        if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
            qFatal("cannot write fixture");
        return pfad;
    }

private slots:
    // Qt Test calls this once before the first test. The formats are set here because several
    // expected texts are produced in this process and have to match what the separate program
    // prints.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        setzeDeutscheFormate();
        // Later tests depend on this length: dateifehler pads records from byte 281 on, and the
        // tests of the saved wanted rate and field plan overwrite bytes at offset 181 up to the
        // end of the record.
        QCOMPARE(standardSatz().size(), 281);
    }

    // Qt Test runs these slots in the order of their declaration, and a slot ending in _data fills
    // the table for the slot of the same name, which then runs once per row. They share m_dir, so
    // files of earlier tests are still there when later ones run.
    void standardAlsText();
    void standardAlsCsv();
    void ausGespeicherterDatei();
    void ueberschreiben();
    void abgelehnt_data();
    void abgelehnt();
    void nGehaltFraglich();
    void dateifehler_data();
    void dateifehler();
    void pdf();
    void hilfe();
    void optionenAusDenZeilen_data();
    void optionenAusDenZeilen();
    void wieDasFenster();
    void keineRegulaereDatei_data();
    void keineRegulaereDatei();
    void zielmenge_data();
    void zielmenge();
    void zielmengeAusDatei();
    void feldplan_data();
    void feldplan();
    void feldplanAusDatei();
    void zielmengePdf();
    void pdfNichtGeschrieben_data();
    void pdfNichtGeschrieben();
    void pdfAufVollePlatte();
    void latin1Dateinamen();
    void pdfOhneAnzeige_data();
    void pdfOhneAnzeige();
    void kalibrieren_data();
    void kalibrieren();
    void gespeicherteBerechnung();
    void diagrammSvg();
    void diagrammImPdf();
    void diagrammMitObergrenze_data();
    void diagrammMitObergrenze();
    void diagrammAbgelehnt_data();
    void diagrammAbgelehnt();
    void duengeverordnung_data();
    void duengeverordnung();
    void gesetzesfaelle_data();
    void gesetzesfaelle();
    void regelnAusDemDatenordner();
    void duengeverordnungAbgelehnt_data();
    void duengeverordnungAbgelehnt();
    void duengeverordnungMitFeldplan();
    void fremderLink_data();
    void fremderLink();
    void alleOderKeine();
    void csvWieImFenster_data();
    void csvWieImFenster();
};

// No arguments at all must give the default table as text. The defaults can be read back from the
// figures: 4 km/h covers 233 m while the tank empties, which is 210 s, and 64,29 m³/ha over 4 m ×
// 233,33 m is a tank of 6 m³.
void tst_varno_tabelle::standardAlsText()
{
    const Lauf l = starte({});
    QCOMPARE(l.rc, 0);
    QVERIFY2(l.fehler.isEmpty(), qPrintable(l.fehler));
    const QStringList zeilen = l.aus.split(u'\n');
    QCOMPARE(zeilen[0], QString("Ausbringungsmenge in m³ Gülle/ha"));
    QCOMPARE(zeilen[1], QString("   km/h Strecke      4      5      6      8     10     12     15     18     24"));
    QCOMPARE(zeilen[2], QString("   4,00     233  64,29  51,43  42,86  32,14  25,71  21,43  17,14  14,29  10,71"));
    QCOMPARE(zeilen[18], QString("  12,00     700  21,43  17,14  14,29  10,71   8,57   7,14   5,71   4,76   3,57"));
    QCOMPARE(zeilen[19], QString());
    QCOMPARE(zeilen[20], QString("Ausbringungsmenge in kg N/ha"));
    // The nitrogen table is the first one times the default content of 3,5 kg/m³: 64,29 m³/ha
    // gives 225,00 kg N/ha.
    QCOMPARE(zeilen[22], QString("   4,00     233 225,00 180,00 150,00 112,50  90,00  75,00  60,00  50,00  37,50"));
    // The lines written out above hold a few cells to known numbers; this comparison then covers
    // every remaining character against the text the library makes for the same inputs.
    QCOMPARE(l.aus, tabelleAlsText(*TabelleBerechnen(standardEingaben())));
}

// The same table as CSV: cells separated by semicolons, without the padding of the text form, so a
// cell can be compared without counting blanks. The numbers must be those of standardAlsText.
void tst_varno_tabelle::standardAlsCsv()
{
    const Lauf l = starte({"--format", "csv"});
    QCOMPARE(l.rc, 0);
    const QStringList zeilen = l.aus.split(u'\n');
    QCOMPARE(zeilen[0], QString("Ausbringungsmenge in m³ Gülle/ha"));
    QCOMPARE(zeilen[1], QString("km/h;Strecke;4;5;6;8;10;12;15;18;24"));
    QCOMPARE(zeilen[2], QString("4,00;233;64,29;51,43;42,86;32,14;25,71;21,43;17,14;14,29;10,71"));
    // Index 13 is the twelfth speed: 4 + 11 × 0,5 = 9,50 km/h. In 210 s that is 554 m, and 6 m³ on
    // 4 m × 554,17 m are 27,07 m³/ha.
    QCOMPARE(zeilen[13], QString("9,50;554;27,07;21,65;18,05;13,53;10,83;9,02;7,22;6,02;4,51"));
    QCOMPARE(zeilen[19], QString());
    QCOMPARE(zeilen[20], QString("Ausbringungsmenge in kg N/ha"));
    QCOMPARE(zeilen[22], QString("4,00;233;225,00;180,00;150,00;112,50;90,00;75,00;60,00;50,00;37,50"));
    QCOMPARE(zeilen[23], QString("4,50;263;200,00;160,00;133,33;100,00;80,00;66,67;53,33;44,44;33,33"));
    QCOMPARE(zeilen.size(), 40); // 2 × (caption, header, 17 rows), a blank line between, a final newline
}

// A saved record holding the default values must print what a run without a file prints. That
// shows that reading the record neither changes nor drops a value.
void tst_varno_tabelle::ausGespeicherterDatei()
{
    const QString pfad = datei("standard.dat", standardSatz());
    const Lauf l = starte({"--datei", pfad, "--format", "csv"});
    QCOMPARE(l.rc, 0);
    QCOMPARE(l.aus, starte({"--format", "csv"}).aus);

    // Overrides apply after the file.
    QByteArray anders = standardSatz();
    // This run also writes the format with an equals sign, --format=csv, where the run above used
    // two arguments; both spellings must work.
    const Lauf l2 = starte({"--datei", datei("anders.dat", anders), "--bis", "5", "--format=csv"});
    QCOMPARE(l2.rc, 0);
    // An upper speed of 5 leaves three rows, 4,00, 4,50 and 5,00, at indexes 2 to 4, so the blank
    // line between the tables moves up to index 5. The other values still come from the file.
    QCOMPARE(l2.aus.split(u'\n')[4], QString("5,00;292;51,43;41,14;34,29;25,71;20,57;17,14;13,71;11,43;8,57"));
    QCOMPARE(l2.aus.split(u'\n')[5], QString());
}

// Options replace the defaults one by one. The tank content is written with a dot for thousands
// and the widths are separated by a mix of semicolons and blanks, and both must be read.
void tst_varno_tabelle::ueberschreiben()
{
    const Lauf l = starte({"--fassinhalt", "6.000,00", "--von", "1", "--bis", "100", "--stufe", "1", "--breiten",
                           "4;5 6 8 10;12 15 18 24", "--format", "csv"});
    QCOMPARE(l.rc, 0);
    const QStringList zeilen = l.aus.split(u'\n');
    QCOMPARE(zeilen[2].left(9), QString("1,00;58;2"));
    // From 1 to 100 km/h in steps of 1 there would be 100 rows, but the table stops after 51:
    // index 2 + 50 = 52 holds 51,00 km/h, which is 2975 m in 210 s, and index 53 is already the
    // blank line.
    QCOMPARE(zeilen[52].left(13), QString("51,00;2975;5,"));
    QCOMPARE(zeilen[53], QString());
}

// Calls that must be refused with exit code 2 and exactly this message. Many rows differ only in
// the value, because the wording depends on which value is wrong and in what way.
void tst_varno_tabelle::abgelehnt_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("tank 99,99 l") << QStringList{"--fassinhalt", "99,99"} << "Bitte erfassen Sie den Fassinhalt in Liter!";
    // Both values are wrong, yet only the N content is named. The row pins the order of the checks
    // and that the first failure ends them.
    QTest::newRow("step 0 after a bad N content") << QStringList{"--n-gehalt", "0", "--stufe", "0"}
                                                   << "Bitte erfassen Sie den N-gehalt der Gülle!";
    // Each value is a readable number; it is the results computed from them that no longer fit, so
    // the refusal comes from the calculation and not from reading the options.
    QTest::newRow("beyond the range") << QStringList{"--entleerungsdauer", "9999999999", "--von", "99999999999", "--bis", "9999999999"}
                                      << "Die Eingaben ergeben Werte außerhalb des Rechenbereichs!";
    QTest::newRow("unknown option") << QStringList{"--tempo", "3"} << "Unbekannte Option: --tempo (siehe --hilfe)";
    QTest::newRow("eight widths") << QStringList{"--breiten", "1 2 3 4 5 6 7 8"} << "--breiten braucht neun Arbeitsbreiten, nicht 8.";
    // A minus sign inside the text makes it no number; it must not be read as 1 or as 12.
    QTest::newRow("not a number") << QStringList{"--von", "1-2"} << "Ungültige Eingabe für --von: 1-2";
    QTest::newRow("no digit at all") << QStringList{"--fassinhalt", "abc"} << "Ungültige Eingabe für --fassinhalt: abc";
    // Unicode counts this character as a decimal digit, and QChar::isDigit accepts it. The program
    // must take only the plain digits 0 to 9 and repeat the refused text unchanged.
    QTest::newRow("Arabic-Indic digit") << QStringList{"--fassinhalt", "\u0663"} << "Ungültige Eingabe für --fassinhalt: \u0663";
    // In a list of widths the message names only the entry that cannot be read, not the whole
    // list, so the user sees which of the nine is meant.
    QTest::newRow("fullwidth digit in a width") << QStringList{"--breiten", "4 5 6 8 \uFF15 12 15 18 24"}
                                                << "Ungültige Eingabe für --breiten: \uFF15";
    QTest::newRow("a width without digits") << QStringList{"--breiten", "4 5 6 8 x 12 15 18 24"} << "Ungültige Eingabe für --breiten: x";
    // The option is the last argument, so no value can follow it. An empty value is another case
    // and is covered in keineRegulaereDatei.
    QTest::newRow("value missing") << QStringList{"--pdf"} << "Der Option --pdf fehlt ihr Wert.";
    // Any option of the field plan asks for a plan, and a plan needs a wanted rate first. The next
    // rows go on in the same way: with a rate given the area is asked for, then the width.
    QTest::newRow("field plan without a wanted rate") << QStringList{"--feld-ha", "12,5", "--feld-breite", "12"}
                                                      << "Für den Feldplan fehlt die gewünschte Ausbringmenge (--ziel).";
    QTest::newRow("field plan without an area") << QStringList{"--ziel", "20", "--feld-breite", "12"}
                                                << "Für den Feldplan fehlt die Fläche.";
    // An area of 0 is treated like one that was not given, with the same message.
    QTest::newRow("field plan of 0 ha") << QStringList{"--ziel", "20", "--feld-ha", "0"}
                                        << "Für den Feldplan fehlt die Fläche.";
    QTest::newRow("field plan with a negative width") << QStringList{"--ziel", "20", "--feld-ha", "1", "--feld-breite", "-5"}
                                                      << "Für den Feldplan fehlt die Arbeitsbreite.";
    // The sign has to be checked on its own: 8000 − (−15000) = 23000 kg is positive, so the rule
    // that full must be above empty would let this pair through.
    QTest::newRow("negative empty weight") << QStringList{"--gewicht-voll", "8000", "--gewicht-leer", "-15000"}
                                           << "Bitte geben Sie für das Gewicht leer keinen negativen Wert ein!";
    QTest::newRow("field plan with a negative Nebenzeit") << QStringList{"--ziel", "20", "--feld-ha", "1", "--nebenzeit", "-1"}
                                                          << "Bitte geben Sie für die Nebenzeit je Fass keinen negativen Wert ein!";
    QTest::newRow("field plan content not a number") << QStringList{"--ziel", "20", "--feld-ha", "1", "--nh4", "x"}
                                                     << "Ungültige Eingabe für --nh4: x";
    QTest::newRow("field plan width not a number") << QStringList{"--ziel", "20", "--feld-ha", "1", "--feld-breite", "b"}
                                                   << "Ungültige Eingabe für --feld-breite: b";
    // The default N content is 3,5 kg/m³, and 3,6 kg NH4-N would be more than the whole. The limit
    // is the N content in force and not a constant, which csvWieImFenster_data uses for its
    // refused record.
    QTest::newRow("NH4-N above the N content") << QStringList{"--ziel", "20", "--feld-ha", "1", "--nh4", "3,6"}
                                               << "Der NH4-N-Gehalt kann nicht größer sein als der N-Gehalt!";
}

// "3.7" typed for 3,7 reads 37: the window asks, the script is told on
// standard error and gets the table all the same.
void tst_varno_tabelle::nGehaltFraglich()
{
    // The question is only a note: the exit code stays 0 and standard output equals that of a run
    // with 37, so a script that reads the table is not disturbed by it.
    const Lauf l = starte({"--n-gehalt", "3.7"});
    QCOMPARE(l.rc, 0);
    QCOMPARE(l.fehler, QString("Ist der N-Gehalt von 37,00 kg/m³ richtig? Ein Punkt trennt Tausender: für 3,7 ein Komma "
                               "eingeben.\n"));
    QCOMPARE(l.aus, starte({"--n-gehalt", "37"}).aus);
    // A content of 15 leaves standard error empty, so the question is not asked of every value
    // above the default.
    const Lauf fuenfzehn = starte({"--n-gehalt", "15"});
    QCOMPARE(fuenfzehn.rc, 0);
    QVERIFY(fuenfzehn.fehler.isEmpty());
}

// Standard error is compared as a whole, so a second message or a stray line fails the row too.
// Standard output has to be empty: nothing of a table may be printed before the inputs are
// accepted.
void tst_varno_tabelle::abgelehnt()
{
    QFETCH(QStringList, argumente);
    QFETCH(QString, meldung);
    const Lauf l = starte(argumente);
    QCOMPARE(l.rc, 2);
    QCOMPARE(l.fehler, meldung + "\n");
    QVERIFY(l.aus.isEmpty());
}

// Files that are missing, too short or too long. Only the beginning of the message is given where
// the rest holds the path, because the temporary folder has another name on each run.
void tst_varno_tabelle::dateifehler_data()
{
    QTest::addColumn<QString>("name");
    // Besides -1 there is -2, which stands for the run that writes a PDF into a folder that does
    // not exist. Zero and above are real file lengths.
    QTest::addColumn<int>("groesse"); // -1: no file
    QTest::addColumn<QString>("anfang");
    QTest::newRow("missing file") << "fehlt.dat" << -1 << "Datei ";
    QTest::newRow("100-byte file") << "kurz.dat" << 100 << "Fehler beim Lesen! Datei: ";
    QTest::newRow("PDF into a missing folder") << "" << -2 << "Suchweg nicht gefunden! Datei: ";
    // A calculation is told by its ending and must be one whole record;
    // "VArno.DAT" longer than one still loads its first.
    QTest::newRow("calculation of 100 bytes") << "kurz.varno" << 100 << "Die Datei „";
    // The ending is in capitals here, so a calculation must be recognised whatever the case of its
    // ending. At 300 bytes it is longer than one record and is refused, while VArno.DAT of the
    // same length in the next row is read.
    QTest::newRow("calculation of 300 bytes") << "lang.VARNO" << 300 << "Die Datei „";
    QTest::newRow("VArno.DAT of 300 bytes loads") << "VArno.DAT" << 300 << "";
}

// One body serves three kinds of run: reading a file, reading a path where nothing exists, and
// writing a PDF to a folder that does not exist. An empty expected beginning means that the run
// succeeds.
void tst_varno_tabelle::dateifehler()
{
    QFETCH(QString, name);
    QFETCH(int, groesse);
    QFETCH(QString, anfang);
    // A length above 281 is the full record followed by filler, so 300 bytes are the record and 19
    // times x; a shorter length cuts the record. The content matters only where the file is really
    // written, which is for lengths of 0 and more.
    const QByteArray inhalt = groesse > 281 ? standardSatz() + QByteArray(groesse - 281, 'x') : standardSatz().left(groesse);
    const Lauf l = groesse == -2 ? starte({"--pdf", m_dir.filePath("fehlt/liste.pdf")})
                                 : starte({"--datei", groesse < 0 ? m_dir.filePath(name) : datei(name, inhalt)});
    // The over-long VArno.DAT must give the default table: the first 281 bytes are used and the
    // filler after them changes nothing.
    if (anfang.isEmpty()) {
        QCOMPARE(l.rc, 0);
        QCOMPARE(l.aus, starte({}).aus);
        return;
    }
    // File errors give 1, while mistakes in the call give 2, so a script can tell the two apart.
    QCOMPARE(l.rc, 1);
    QVERIFY2(l.fehler.startsWith(anfang), qPrintable(l.fehler));
    // For calculations the end of the message is checked as well: it quotes the path in German
    // quotation marks and keeps the spelling of the name, including its capitals.
    if (name.endsWith(".varno", Qt::CaseInsensitive))
        QVERIFY2(l.fehler.endsWith("/" + name + "“ ist keine Varno-Berechnung.\n"), qPrintable(l.fehler));
    QVERIFY(l.aus.isEmpty());
}

// Writes the listing as a PDF and reads it back with pdftotext, since the bytes of a PDF are no
// basis for a comparison. The option -layout keeps the cells of a table row on one line of text.
void tst_varno_tabelle::pdf()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString pfad = m_dir.filePath("liste.pdf");
    const Lauf l = starte({"--pdf", pfad, "--name", "Schweinegülle"});
    QCOMPARE(l.rc, 0);
    QVERIFY2(l.fehler.isEmpty(), qPrintable(l.fehler));
    // With --pdf alone the tables go only into the file; diagrammSvg and latin1Dateinamen show
    // that giving --format as well prints them too.
    QVERIFY(l.aus.isEmpty());
    QProcess text;
    text.start("pdftotext", {"-layout", pfad, "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString inhalt = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(inhalt.contains("Berechnung der Güllefasseinstellung für: Schweinegülle"), qPrintable(inhalt));
    QVERIFY(inhalt.contains("Fassinhalt:"));
    QVERIFY(inhalt.contains("Blatt: 1"));
    // The gaps between cells depend on the page layout and on pdftotext, so the pattern accepts
    // any run of blanks and checks only the numbers and their order.
    QVERIFY(QRegularExpression("4,00\\s+233\\s+64,29\\s+51,43").match(inhalt).hasMatch());
}

// The chart a web page gets is the window's, for the same inputs: one
// path per width, the wanted rate's line.
void tst_varno_tabelle::diagrammSvg()
{
    const QString pfad = m_dir.filePath("d.svg");
    const Lauf l = starte({"--ziel", "20", "--diagramm-svg", pfad});
    QCOMPARE(l.rc, 0);
    QVERIFY2(l.fehler.isEmpty(), qPrintable(l.fehler));
    // A chart file alone keeps standard output empty, as --pdf does. The run with --format csv
    // further down must print the tables in addition.
    QVERIFY(l.aus.isEmpty());
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray svg = f.readAll();
    Eingabesatz e = standardEingaben();
    // Amounts in the record are whole numbers with four decimals, so 200'000 is 20 m³/ha and
    // equals the --ziel 20 of the run above.
    e.Zielmenge = 200'000;
    const Tabelle t = *TabelleBerechnen(e);
    // Compared byte for byte with the drawing made here from the same inputs. The loop that
    // follows names three of its paths, so the check does not rest on the drawing function alone.
    QCOMPARE(svg, diagrammAlsSvg(diagrammBeschreiben(e, t, zielmengeBerechnen(e, t), Zieleinheit::KubikmeterJeHektar)));
    for (const char *id : {"breite-4", "breite-24", "ziel"})
        QVERIFY2(svg.contains(QByteArray("<path id=\"") + id + '"'), id);

    // Asked for the tables as well, it prints them too.
    const Lauf mitText = starte({"--diagramm-svg", pfad, "--format", "csv"});
    QCOMPARE(mitText.rc, 0);
    QVERIFY(mitText.aus.contains("4,00;233;64,29"));

    // --diagramm-ganz: the rate axis over the whole table, as with "ganzer
    // Bereich" ticked; without it the axis ends at twice the wanted rate.
    const Lauf ganz = starte({"--ziel", "20", "--diagramm-svg", pfad, "--diagramm-ganz"});
    QCOMPARE(ganz.rc, 0);
    // The program has written the file anew since it was opened. An open QFile cannot be opened
    // again, and the old handle would go on from its end, so it is closed first and reopened to
    // read the new content from the start.
    f.close();
    QVERIFY(f.open(QIODevice::ReadOnly));
    const Diagramm ganzesDiagramm
        = diagrammBeschreiben(e, t, zielmengeBerechnen(e, t), Zieleinheit::KubikmeterJeHektar, {}, true);
    QCOMPARE(f.readAll(), diagrammAlsSvg(ganzesDiagramm));
    // The largest rate in the table is 64,29 m³/ha and the axis runs on to the tick at 80; without
    // the switch it ends at 2 × 20 = 40. The two ticks prove that the switch changes the picture.
    QCOMPARE(ganzesDiagramm.y.texte.last(), QStringLiteral("80"));
    QCOMPARE(diagrammBeschreiben(e, t, zielmengeBerechnen(e, t), Zieleinheit::KubikmeterJeHektar).y.texte.last(),
             QStringLiteral("40"));
}

// With the fertiliser check the chart carries the cap that applies, in
// m³/ha from the N content, and in a closed period no cap but the title
// says so.
void tst_varno_tabelle::diagrammMitObergrenze_data()
{
    // The same grassland on two days: one with a cap in force and one inside the closed period,
    // where a line for a cap would wrongly suggest that some amount is allowed.
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("obergrenze"); // empty: no line
    QTest::addColumn<bool>("sperrfrist");
    // The cap is set in nitrogen and drawn in m³: 80 kg N/ha at 3,5 kg/m³ are 22,86 m³/ha.
    QTest::newRow("Grünland 15.9.: 80 kg N/ha") << "15.09.2026" << "Obergrenze: 22,86 m³/ha (80,00 kg N/ha)" << false;
    QTest::newRow("Grünland 5.11.: closed") << "05.11.2026" << QString() << true;
}

void tst_varno_tabelle::diagrammMitObergrenze()
{
    QFETCH(QString, datum);
    QFETCH(QString, obergrenze);
    QFETCH(bool, sperrfrist);
    const QString pfad = m_dir.filePath("g.svg");
    // The N content is given although it equals the default, because the expected 22,86 depends on
    // it.
    const Lauf l = starte({"--ziel", "20", "--n-gehalt", "3,5", "--pruefen", "gruenland", "--datum", datum,
                           "--diagramm-svg", pfad});
    QCOMPARE(l.rc, 0);
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(f.readAll());
    // Checked in both directions: the line has to be there when a cap is expected and absent when
    // none is. The word Sperrfrist below is handled in the same way.
    QCOMPARE(svg.contains(QStringLiteral("<path id=\"obergrenze\"")), !obergrenze.isEmpty());
    if (!obergrenze.isEmpty())
        QVERIFY(svg.contains(obergrenze));
    QCOMPARE(svg.contains(QStringLiteral("Sperrfrist")), sperrfrist);
}

void tst_varno_tabelle::diagrammImPdf()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // Makes a PDF with the extra options and returns its text page by page. If the run fails, its
    // error text comes back as the only entry, so the page count of 2 fails and the message can be
    // seen. The lambda returns a value and so cannot use QVERIFY.
    const auto seiten = [this](const QStringList &mehr) {
        const QString pfad = m_dir.filePath("mit.pdf");
        const Lauf l = starte(QStringList{"--pdf", pfad} + mehr);
        if (l.rc != 0)
            return QStringList{l.fehler};
        QProcess text;
        text.start("pdftotext", {"-layout", pfad, "-"});
        text.waitForFinished(30000);
        QStringList s = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
        // pdftotext ends each page with a form feed, so splitting there leaves an empty piece
        // after the last page. Without removing it each count would be one too high.
        s.removeAll(QString());
        return s;
    };
    const QStringList ohne = seiten({});
    QCOMPARE(ohne.size(), 1);
    const QStringList mit = seiten({"--diagramm"});
    // The chart takes a page of its own behind the tables, so the listing grows from one page to
    // two and the checks look at the second.
    QCOMPARE(mit.size(), 2);
    QVERIFY2(mit[1].contains("Blatt: 2") && mit[1].contains("Geschwindigkeit (km/h)") && mit[1].contains("24 m"),
             qPrintable(mit[1]));
    // The rate axis: by default up to twice the table's median rate (no
    // wanted rate given), 28,58 m³/ha here, its last tick 25; over the
    // whole table (64,29 at most) to 80.
    const QStringList ganz = seiten({"--diagramm", "--diagramm-ganz"});
    QCOMPARE(ganz.size(), 2);
    QVERIFY2(ganz[1].contains(QRegularExpression("\\b80\\b")), qPrintable(ganz[1]));
    QVERIFY2(!mit[1].contains(QRegularExpression("\\b80\\b")) && mit[1].contains(QRegularExpression("\\b25\\b")),
             qPrintable(mit[1]));
}

// Refusals of the chart options. The two switches that only change a chart need the option that
// makes one, and a missing partner is a mistake in the call, hence exit code 2.
void tst_varno_tabelle::diagrammAbgelehnt_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("--diagramm without --pdf") << QStringList{"--diagramm"} << 2
                                              << "Die Option --diagramm gilt nur zusammen mit --pdf.";
    QTest::newRow("--diagramm-ganz without a chart") << QStringList{"--diagramm-ganz"} << 2
        << "Die Option --diagramm-ganz gilt nur zusammen mit --diagramm oder --diagramm-svg.";
    QTest::newRow("no file name") << QStringList{"--diagramm-svg", ""} << 2
                                  << "Die Option --diagramm-svg braucht einen Dateinamen.";
    // A folder is a valid argument but cannot be written, so this is a file error with exit code
    // 1. The message has two lines: first the reason, then which output was not written.
    QTest::newRow("a folder") << QStringList{"--diagramm-svg", "."} << 1
                              << "Dateizugriff verweigert (.)\nDie SVG-Datei . konnte nicht geschrieben werden.";
}

void tst_varno_tabelle::diagrammAbgelehnt()
{
    QFETCH(QStringList, argumente);
    QFETCH(int, rc);
    QFETCH(QString, meldung);
    const Lauf l = starte(argumente);
    QCOMPARE(l.rc, rc);
    // trimmed() drops only the line break at the end; the one between reason and output in the
    // folder row stays and is compared.
    QCOMPARE(l.fehler.trimmed(), meldung);
    QVERIFY(l.aus.isEmpty());
}

// The German and the English spelling must both print the help on standard output with exit code
// 0, since help that was asked for is no error.
void tst_varno_tabelle::hilfe()
{
    for (const char *option : {"--hilfe", "--help"}) {
        const Lauf l = starte({option});
        QCOMPARE(l.rc, 0);
        QVERIFY(l.aus.startsWith("Aufruf: varno-tabelle"));
    }
}

// Every option of the input tables, once (the widths share one): the help
// lists it with its lines, the command line takes it, a check's or the
// calibration's value is kept under its row, and each word of a choice
// sets the record to its own code.
void tst_varno_tabelle::optionenAusDenZeilen_data()
{
    // The number of the row travels in place of the row itself, as int is a type QTest already
    // knows. The test looks the row up again with eingabeZeile.
    QTest::addColumn<int>("id");
    QStringList gesehen;
    for (std::span<const Eingabezeile> tabelle : eingabetabellen)
        for (const Eingabezeile &z : tabelle) {
            // Rows without an option exist only as fields and are left out. A name that was
            // already seen is skipped because the nine widths share one option, and it would
            // otherwise be tested once for each width.
            const QString option = eingabeText(z.option);
            if (option.isEmpty() || gesehen.contains(option))
                continue;
            gesehen << option;
            QTest::newRow(qPrintable(option)) << int(z.id);
        }
}

void tst_varno_tabelle::optionenAusDenZeilen()
{
    QFETCH(int, id);
    const Eingabezeile &z = eingabeZeile(Eingabe(id));
    const QString option = eingabeText(z.option);
    // Builds the start of the option's help line, for example two blanks and then --ziel ZAHL. The
    // closing blank ends the name, and the line break put before it in the check ties it to the
    // start of a line, so --ziel is not found inside --ziel-einheit.
    const QString hilfe = hilfetext();
    const QString kopf = QStringLiteral("  --") + option
        + (z.optionWert.empty() ? QString() : u' ' + eingabeText(z.optionWert)) + u' ';
    QVERIFY2(hilfe.contains(u'\n' + kopf), qPrintable(kopf));
    // Each line of the row's help must stand at the end of a line in the printed help. This
    // catches text that was cut, joined or wrapped differently while the help was put together.
    for (const QString &zeile : eingabeText(z.hilfe).split(u'\n'))
        QVERIFY2(hilfe.contains(zeile + u'\n'), qPrintable(zeile));

    // Picks a value the option should accept: the first word of its list, otherwise the first
    // alternative of a placeholder such as m3|n, which is m3, otherwise 1. The call is only read
    // here and not carried out.
    const QString wert = !z.woerter.empty()                     ? eingabeText(z.woerter.front())
                         : eingabeText(z.optionWert).contains(u'|') ? eingabeText(z.optionWert).section(u'|', 0, 0)
                                                                    : QStringLiteral("1");
    QStringList argumente{"varno-tabelle", "--" + option};
    if (!z.optionWert.empty())
        argumente << wert;
    Kommando k;
    QString meldung;
    QVERIFY2(kommandoLesen(argumente, k, meldung), qPrintable(meldung));
    // Options of the calibration and of the fertiliser check keep their text in a map of their
    // own, which is examined below. For the other groups the pointer stays null and it is enough
    // that the option was accepted.
    const Optionswerte *gelesen = z.hilfeteil == Hilfeteil::Kalibrierung ? &k.kalibrierung
                                  : z.hilfeteil == Hilfeteil::Duengung || z.hilfeteil == Hilfeteil::Duengeangaben
                                      ? &k.duengung
                                      : nullptr;
    if (gelesen) {
        // Exactly one entry, under the row's own number: the option must not set a neighbour as
        // well. A switch without a value is stored with an empty text, so its presence in the map
        // is what counts.
        QVERIFY(gelesen->werte.size() == 1 && gelesen->werte.contains(z.id));
        QCOMPARE(gelesen->werte.value(z.id), z.optionWert.empty() ? QString() : wert);
    }
    // varno-buch's view of the check's facts, and the calibration's list.
    const auto gleich = [&](const auto &o) {
        // An entry counts as the same only if name, placeholder and help text all agree with the
        // row. A list that drifted away from the table in one of these would be noticed.
        return o.name == option && o.wert == eingabeText(z.optionWert) && o.hilfe == eingabeText(z.hilfe);
    };
    // The expected count is 1 for an option of the matching group and 0 for the others, so a
    // missing entry, a doubled one and one from the wrong group all fail. The next check does the
    // same for the calibration's list.
    QCOMPARE(std::count_if(Duengeoption::optionen().begin(), Duengeoption::optionen().end(), gleich),
             z.hilfeteil == Hilfeteil::Duengeangaben ? 1 : 0);
    QCOMPARE(std::count_if(kalibrieroptionen().begin(), kalibrieroptionen().end(), gleich),
             z.hilfeteil == Hilfeteil::Kalibrierung ? 1 : 0);
    // A fact of the check that varno-buch passes on sets the record itself.
    if (z.hilfeteil == Hilfeteil::Duengeangaben)
        QVERIFY(z.schreiben);

    // Only a choice with a reader can be written and read back; for numbers, texts and switches
    // the test ends here.
    if (z.woerter.empty() || !z.lesen)
        return;
    for (size_t i = 0; i < z.woerter.size(); ++i) {
        // A fresh record for each word, so that a code left by the word before cannot hide that
        // this one was not written.
        Eingabesatz e;
        QVERIFY2(Duengeoption::setzen(z, e, eingabeText(z.woerter[i]), meldung), qPrintable(meldung));
        // The code of a word follows from its place in the list, counted from mindestens: where
        // that is 1, the third word must read back as 3. Moving a word within the list would
        // therefore change the meaning of records already saved.
        QCOMPARE(z.lesen(e), z.mindestens + Betrag(i));
    }
    Eingabesatz e;
    // An unknown word must be refused and leave the record as it was; the comparison with an
    // untouched record in the next line proves that nothing was half written.
    QVERIFY(!Duengeoption::setzen(z, e, QStringLiteral("unbekannt"), meldung));
    QCOMPARE(e, Eingabesatz());
}

// A file whose N content and first width have more decimals than their
// fields show: the window computes from what its fields show (3,56 and
// 12,2), and so must the tool, cell for cell.
void tst_varno_tabelle::wieDasFenster()
{
    // A copy of the fifteen default numbers, each with four implied decimals. Index 2 is the N
    // content and index 6 the first working width.
    std::array<Betrag, 15> werte = satzbytes::standardWerte;
    werte[2] = 35'555;  // 3,5555 kg N/m³
    werte[6] = 122'500; // 12,25 m
    // The name is not free: the window started below reads its saved inputs from VArno.DAT in the
    // folder named by Progpath. The call also replaces the longer file of that name that
    // dateifehler left in m_dir.
    const QString pfad = datei(QStringLiteral("VArno.DAT"), satzbytes::satz(satzbytes::standardName, werte));

    const Lauf l = starte({"--datei", pfad, "--format", "csv"});
    QCOMPARE(l.rc, 0);
    const QStringList zeilen = l.aus.split(u'\n');
    // The header shows the first width as 12, although the cells are computed with 12,2.
    QCOMPARE(zeilen[1], QString("km/h;Strecke;12;5;6;8;10;12;15;18;24"));
    // 6 m³ on 12,2 m × 233,33 m are 21,08 m³/ha. The unrounded 12,25 m would give 20,99 and the 12
    // of the header 21,43, so this cell tells which width was used.
    QVERIFY2(zeilen[2].startsWith(QStringLiteral("4,00;233;21,08;")), qPrintable(zeilen[2]));

    // Progpath is a global and must point to the folder before the window is opened, or the window
    // would not find the record written above.
    Progpath = m_dir.path();
    // No box may come up here: a message fails the test with its text, and the sound is replaced
    // by nothing. Both stand before the window, so they are destroyed after it.
    const auto keinHinweis = Hinweisbox::anzeige().ersetzen([](const QString &t) { QFAIL(qPrintable(t)); });
    const auto stumm = Toene::wiedergabe().ersetzen([](Ton) {});
    TF_Tabelle fenster;
    QVERIFY(fensterpruefung::fensterOeffnen(&fenster));
    // First make sure that the fields really show the rounded values, so that the comparison of
    // the tables below is about the case this test is for.
    QCOMPARE(teile(&fenster).tinputCur3->text().trimmed(), QStringLiteral("3,56"));
    QCOMPARE(teile(&fenster).tinputCur8->text().trimmed(), QStringLiteral("12,2"));
    QCOMPARE(tabelleAlsCsv(fenster.berechnung().ergebnis()->tabelle), l.aus);
    fenster.hide();
}

// A folder or a FIFO given as the saved-inputs file is refused at once as
// the window refuses it; an empty file name is a mistake of the call.
void tst_varno_tabelle::keineRegulaereDatei_data()
{
    // The text of each row picks the kind of path and serves as its name inside m_dir as well.
    QTest::addColumn<QString>("art");
    QTest::newRow("folder") << "ordner";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("empty name") << "leer";
}

void tst_varno_tabelle::keineRegulaereDatei()
{
    QFETCH(QString, art);
    const QString name = m_dir.filePath(art);
    // Folder and FIFO are made on the spot. The third kind needs no file, because there the name
    // itself is what is wrong.
    if (art == u"ordner")
        QVERIFY(QDir().mkdir(name));
    else if (art == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    // An empty name can arrive as an argument of its own or behind an equals sign. All three calls
    // are mistakes of the call with exit code 2, not file errors, and the message speaks of the
    // option.
    if (art == u"leer") {
        for (const QStringList &argumente : {QStringList{"--datei", ""}, QStringList{"--datei="}, QStringList{"--pdf="}}) {
            const Lauf l = starte(argumente);
            QCOMPARE(l.rc, 2);
            QVERIFY2(l.fehler.startsWith(QStringLiteral("Die Option --")), qPrintable(l.fehler));
        }
        return;
    }
    // Opening a FIFO for reading normally waits until somebody writes to it. If the program did
    // that, starte() would run into its 60 s limit, so an answer at all shows that the kind of
    // file is checked first.
    const Lauf l = starte({"--datei", name});
    QCOMPARE(l.rc, 1);
    QVERIFY2(l.fehler.startsWith(QStringLiteral("Dateizugriff verweigert (")), qPrintable(l.fehler));
    QVERIFY(l.aus.isEmpty());
}

// The block printed for a wanted rate, once as text and several times as CSV. The last entry of
// each list is empty because the output ends with a line break.
void tst_varno_tabelle::zielmenge_data()
{
    QTest::addColumn<QStringList>("argumente");
    // How a line comes about at 20 m³/ha: a tank of 6 m³ covers 0,3 ha, which at 4 m width is 750
    // m, and 750 m in 210 s are 12,86 km/h. That is above the table's 12 km/h, hence the note zu
    // schnell.
    QTest::addColumn<QStringList>("block"); // the third block, from its caption on

    // The note says where a speed lies outside the table's 4 to 12 km/h;
    // every column right-aligned to its widest cell.
    QTest::newRow("text, m³/ha") << QStringList{"--ziel", "20"}
        << QStringList{"Geschwindigkeit für 20,00 m³/ha",
                       "Arbeitsbreite (m) Geschwindigkeit (km/h) Strecke je Fass (m) kg N/ha    Hinweis",
                       "                4                  12,86                 750   70,00 zu schnell",
                       "                5                  10,29                 600   70,00           ",
                       "                6                   8,57                 500   70,00           ",
                       "                8                   6,43                 375   70,00           ",
                       "               10                   5,14                 300   70,00           ",
                       "               12                   4,29                 250   70,00           ",
                       "               15                   3,43                 200   70,00 zu langsam",
                       "               18                   2,86                 167   70,00 zu langsam",
                       "               24                   2,14                 125   70,00 zu langsam", ""};
    // 12,00 km/h is the table's own last speed: no note.
    QTest::newRow("csv, kg N/ha") << QStringList{"--ziel", "60", "--ziel-einheit", "n", "--format", "csv"}
        << QStringList{"Geschwindigkeit für 60,00 kg N/ha",
                       "Arbeitsbreite (m);Geschwindigkeit (km/h);Strecke je Fass (m);m³/ha;Hinweis",
                       "4;15,00;875;17,14;zu schnell", "5;12,00;700;17,14;", "6;10,00;583;17,14;", "8;7,50;438;17,14;",
                       "10;6,00;350;17,14;", "12;5,00;292;17,14;", "15;4,00;233;17,14;", "18;3,33;194;17,14;zu langsam",
                       "24;2,50;146;17,14;zu langsam", ""};
    // 8 m drives 0,64 km/h as shown: 37,33 m per tank, not the 37,5 of
    // 0,6428 km/h.
    QTest::newRow("csv, widths of 0 and below") << QStringList{"--ziel", "200,00", "--ziel-einheit", "m3", "--breiten",
                                                               "0 5 6 8 10 12 15 18 -24", "--format", "csv"}
        << QStringList{"Geschwindigkeit für 200,00 m³/ha",
                       "Arbeitsbreite (m);Geschwindigkeit (km/h);Strecke je Fass (m);kg N/ha;Hinweis", ";;;;",
                       "5;1,03;60;700,00;zu langsam", "6;0,86;50;700,00;zu langsam", "8;0,64;37;700,00;zu langsam",
                       "10;0,51;30;700,00;zu langsam", "12;0,43;25;700,00;zu langsam", "15;0,34;20;700,00;zu langsam",
                       "18;0,29;17;700,00;zu langsam", ";;;;", ""};
    // Widths as entered, with their decimals.
    QTest::newRow("csv, widths with decimals") << QStringList{"--ziel", "20", "--breiten", "4 5 6 7,5 10 12,5 15 18 24",
                                                              "--format", "csv"}
        << QStringList{"Geschwindigkeit für 20,00 m³/ha",
                       "Arbeitsbreite (m);Geschwindigkeit (km/h);Strecke je Fass (m);kg N/ha;Hinweis",
                       "4;12,86;750;70,00;zu schnell", "5;10,29;600;70,00;", "6;8,57;500;70,00;", "7,5;6,86;400;70,00;",
                       "10;5,14;300;70,00;", "12,5;4,11;240;70,00;", "15;3,43;200;70,00;zu langsam",
                       "18;2,86;167;70,00;zu langsam", "24;2,14;125;70,00;zu langsam", ""};
}

// Runs the row with and without the wanted rate: the first output must be the second, a blank line
// and the block. The last check sets the rate to 0; its pattern is anchored at both ends, so it
// replaces only an argument that is the rate itself and leaves the list of widths alone.
void tst_varno_tabelle::zielmenge()
{
    QFETCH(QStringList, argumente);
    QFETCH(QStringList, block);
    const Lauf mit = starte(argumente);
    QCOMPARE(mit.rc, 0);
    QVERIFY2(mit.fehler.isEmpty(), qPrintable(mit.fehler));
    // The two grids come first, exactly as without a wanted rate.
    QStringList ohneArgumente = argumente;
    // indexOf compares whole entries, so --ziel does not match --ziel-einheit. The option and its
    // value are removed together, and the unit has to go too, because it belongs to the rate.
    const qsizetype i = ohneArgumente.indexOf("--ziel");
    ohneArgumente.remove(i, 2);
    const qsizetype j = ohneArgumente.indexOf("--ziel-einheit");
    if (j >= 0)
        ohneArgumente.remove(j, 2);
    const Lauf ohne = starte(ohneArgumente);
    QVERIFY(mit.aus.startsWith(ohne.aus + "\n"));
    QCOMPARE(mit.aus.mid(ohne.aus.size() + 1).split(u'\n'), block);
    // A wanted rate of 0 is none: no third block.
    QCOMPARE(starte(QStringList(argumente).replaceInStrings(QRegularExpression("^(20|60|200,00)$"), "0")).aus, ohne.aus);
}

void tst_varno_tabelle::zielmengeAusDatei()
{
    // The wanted rate saved by the window: 60 kg N/ha behind its tag.
    QByteArray satz = standardSatz();
    // Thirteen bytes take the place of thirteen, so the record keeps its length of 281. Offset 181
    // is where the reserve bytes of the record begin.
    satz.replace(181, 13, QByteArray::fromHex("5A49454C02C027090000000000"));
    const QString mitZiel = datei("ziel.dat", satz);
    const Lauf l = starte({"--datei", mitZiel, "--format", "csv"});
    QCOMPARE(l.rc, 0);
    // The rate from the file and the same rate from the options must give the same output to the
    // last character.
    QCOMPARE(l.aus, starte({"--ziel", "60", "--ziel-einheit", "n", "--format", "csv"}).aus);
    // Options still win over the file. A unit alone converts the file's
    // rate at the N content, as the window's unit switch does: 60 kg N/ha
    // at 3,5 kg/m³ are 17,14 m³/ha, and 20 m³/ha are 70 kg N/ha.
    QCOMPARE(starte({"--datei", mitZiel, "--ziel-einheit", "m3"}).aus, starte({"--ziel", "17,14"}).aus);
    // The same place in the record again, now with the rate of 20 m³/ha, to test the conversion in
    // the other direction.
    satz.replace(181, 13, QByteArray::fromHex("5A49454C01400D030000000000"));
    const Lauf umgerechnet = starte({"--datei", datei("ziel-m3.dat", satz), "--ziel-einheit", "n"});
    QCOMPARE(umgerechnet.rc, 0);
    QVERIFY2(umgerechnet.aus.contains("Geschwindigkeit für 70,00 kg N/ha"), qPrintable(umgerechnet.aus));
    QCOMPARE(umgerechnet.aus, starte({"--ziel", "70", "--ziel-einheit", "n"}).aus);
    // The conversion uses the N content in force after all options are read: with --n-gehalt 5 the
    // 20 m³/ha become 100 kg N/ha, not the 70 that the content in the file would give.
    QCOMPARE(starte({"--datei", datei("ziel-m3.dat", satz), "--ziel-einheit", "n", "--n-gehalt", "5"}).aus,
             starte({"--ziel", "100", "--ziel-einheit", "n", "--n-gehalt", "5"}).aus);
    // A rate of 0 on the command line removes the one from the file, and the output is that of a
    // plain run.
    QCOMPARE(starte({"--datei", mitZiel, "--ziel", "0"}).aus, starte({}).aus);
    // A rate given here is in m³/ha unless its unit is given too: the
    // file's unit belongs to the file's rate alone.
    QCOMPARE(starte({"--datei", mitZiel, "--ziel", "25"}).aus, starte({"--ziel", "25"}).aus);
    QCOMPARE(starte({"--datei", mitZiel, "--ziel", "25", "--ziel-einheit", "n"}).aus,
             starte({"--ziel", "25", "--ziel-einheit", "n"}).aus);

    // Reserve bytes of another kind mean no wanted rate.
    QByteArray fremd = standardSatz();
    // Fills the whole reserve from byte 181 to the end with a rising pattern. It does not contain
    // the marks that the program looks for, so the file must count as one without extras and not
    // be refused.
    for (int k = 181; k < 281; ++k)
        fremd[k] = char(k);
    QCOMPARE(starte({"--datei", datei("fremd.dat", fremd)}).aus, starte({}).aus);

    // Mistakes in the options are refused like the others.
    const Lauf falsch = starte({"--ziel", "2-0"});
    // From here on mistakes in the options again, exit code 2 each. The message for the unit lists
    // the two words that are allowed.
    QCOMPARE(falsch.rc, 2);
    QCOMPARE(falsch.fehler, QString("Ungültige Eingabe für --ziel: 2-0\n"));
    const Lauf einheit = starte({"--ziel", "20", "--ziel-einheit", "kg"});
    QCOMPARE(einheit.rc, 2);
    QCOMPARE(einheit.fehler, QString("Unbekannte Einheit für --ziel-einheit: kg (m3 oder n)\n"));
    const QString hilfe = starte({"--hilfe"}).aus;
    QVERIFY(hilfe.contains("--ziel ZAHL"));
    QVERIFY(hilfe.contains("--ziel-einheit m3|n"));
    QVERIFY(hilfe.contains("in diese Einheit umgerechnet"));
}

// The field plan is kept in a column of its own so that the test can run each row once with and
// once without it.
void tst_varno_tabelle::feldplan_data()
{
    QTest::addColumn<QStringList>("argumente"); // without the plan
    QTest::addColumn<QStringList>("plan");      // the plan's options
    QTest::addColumn<QStringList>("block");     // the last block, from its caption on

    // 12,5 ha × 20 m³/ha are 250 m³, divided by 6 m³ 41,67 tanks, so 42 are begun. Spreading takes
    // 41,67 × 210 s, about 146 min; without a Nebenzeit the total is the same.
    QTest::newRow("text, 12,5 ha at 20 m³/ha") << QStringList{"--ziel", "20"}
        << QStringList{"--feld-ha", "12,5", "--feld-breite", "12"}
        << QStringList{"Feldplan", "Fläche               12,50 ha", "Arbeitsbreite           12 m",
                       "Ausbringmenge        20,00 m³/ha", "Geschwindigkeit       4,29 km/h",
                       "Gesamtmenge         250,00 m³", "Fässer               41,67", "Fässer (angefangen)     42",
                       "Ausbringzeit           146 min", "Gesamtzeit             146 min", "N                   875,00 kg",
                       "N je ha              70,00 kg/ha", ""};
    // Whole loads: 41,67 tanks become 42, which is 252 m³ or 20,16 m³/ha, and the speed drops to
    // 4,25 km/h to match. Ten minutes per tank add 420 to the 147 min of spreading, which makes
    // 567. The content of 3,7 given here must reach the nitrogen rows: 252 × 3,7 = 932,40 kg.
    QTest::newRow("csv, whole loads, Milchviehgülle")
        << QStringList{"--ziel", "20", "--n-gehalt", "3,7", "--format", "csv"}
        << QStringList{"--feld-ha", "12,5", "--feld-breite", "12", "--nebenzeit", "10", "--volle-faesser", "--nh4", "1,7",
                       "--p2o5", "1,5"}
        << QStringList{"Feldplan", "Fläche;12,50;ha", "Arbeitsbreite;12;m", "Ausbringmenge;20,16;m³/ha",
                       "Geschwindigkeit;4,25;km/h", "Gesamtmenge;252,00;m³", "Fässer;42,00;", "Fässer (angefangen);42;",
                       "Ausbringzeit;147;min", "Gesamtzeit;567;min", "N;932,40;kg", "N je ha;74,59;kg/ha",
                       "NH4-N;428,40;kg", "NH4-N je ha;34,27;kg/ha", "P2O5;378,00;kg", "P2O5 je ha;30,24;kg/ha", ""};
    // Any width, read as a width field reads it; the first of the nine
    // where none is given.
    QTest::newRow("csv, a width of 7,5 m") << QStringList{"--ziel", "20", "--format", "csv"}
        << QStringList{"--feld-ha", "2", "--feld-breite", "7,5", "--k2o", "4"}
        << QStringList{"Feldplan", "Fläche;2,00;ha", "Arbeitsbreite;7,5;m", "Ausbringmenge;20,00;m³/ha",
                       "Geschwindigkeit;6,86;km/h", "Gesamtmenge;40,00;m³", "Fässer;6,67;", "Fässer (angefangen);7;",
                       "Ausbringzeit;23;min", "Gesamtzeit;23;min", "N;140,00;kg", "N je ha;70,00;kg/ha", "K2O;160,00;kg",
                       "K2O je ha;80,00;kg/ha", ""};
    // Without --feld-breite the plan takes the first of the nine widths, 4 m. The speed of 12,86
    // km/h lies above the table, so the plan carries the same note as the block before it.
    QTest::newRow("csv, the first width, too fast") << QStringList{"--ziel", "20", "--format", "csv"}
        << QStringList{"--feld-ha", "1"}
        << QStringList{"Feldplan", "Fläche;1,00;ha", "Arbeitsbreite;4;m", "Ausbringmenge;20,00;m³/ha",
                       "Geschwindigkeit;12,86;km/h", "Gesamtmenge;20,00;m³", "Fässer;3,33;", "Fässer (angefangen);4;",
                       "Ausbringzeit;12;min", "Gesamtzeit;12;min", "N;70,00;kg", "N je ha;70,00;kg/ha",
                       "Hinweis;zu schnell;", ""};
    // One load of 14 m³ on 0,2 ha: the rate is no longer the one chosen.
    QTest::newRow("csv, whole loads far from the wanted rate")
        << QStringList{"--fassinhalt", "14000", "--ziel", "25", "--format", "csv"}
        << QStringList{"--feld-ha", "0,2", "--feld-breite", "12", "--volle-faesser"}
        << QStringList{"Feldplan", "Fläche;0,20;ha", "Arbeitsbreite;12;m", "Ausbringmenge;70,00;m³/ha",
                       "Geschwindigkeit;2,86;km/h", "Gesamtmenge;14,00;m³", "Fässer;1,00;", "Fässer (angefangen);1;",
                       "Ausbringzeit;4;min", "Gesamtzeit;4;min", "N;49,00;kg", "N je ha;245,00;kg/ha",
                       "Hinweis;zu langsam;",
                       "Hinweis;angepasst auf 1 Fass: 70,00 statt 25,00 m³/ha – mehr als 10 % Abweichung;", ""};
    // 0,5 ha at 20 m³/ha need 10 m³, which is 1,67 tanks. Rounded to 2 they bring 12 m³, or 24
    // m³/ha, and 20 % is above the limit of 10 %, so the plan says so in a line without a label.
    QTest::newRow("text, two loads 20 % above")
        << QStringList{"--ziel", "20"} << QStringList{"--feld-ha", "0,5", "--feld-breite", "12", "--volle-faesser"}
        << QStringList{"Feldplan", "Fläche                    0,50 ha", "Arbeitsbreite               12 m",
                       "Ausbringmenge            24,00 m³/ha", "Geschwindigkeit           3,57 km/h",
                       "Gesamtmenge              12,00 m³", "Fässer                    2,00", "Fässer (angefangen)          2",
                       "Ausbringzeit                 7 min", "Gesamtzeit                   7 min", "N                        42,00 kg",
                       "N je ha                  84,00 kg/ha", "Hinweis             zu langsam",
                       "angepasst auf 2 Fässer: 24,00 statt 20,00 m³/ha – mehr als 10 % Abweichung", ""};
}

void tst_varno_tabelle::feldplan()
{
    QFETCH(QStringList, argumente);
    QFETCH(QStringList, plan);
    QFETCH(QStringList, block);
    const Lauf mit = starte(argumente + plan);
    QCOMPARE(mit.rc, 0);
    QVERIFY2(mit.fehler.isEmpty(), qPrintable(mit.fehler));
    // Everything before the plan is as without it.
    const Lauf ohne = starte(argumente);
    // The plan may only add its block at the end. Tables and wanted rate before it must be the
    // same characters as in the run without the plan's options.
    QVERIFY(mit.aus.startsWith(ohne.aus + "\n"));
    QCOMPARE(mit.aus.mid(ohne.aus.size() + 1).split(u'\n'), block);
}

// The plan as the window saves it comes back from the record.
void tst_varno_tabelle::feldplanAusDatei()
{
    // 20 m³/ha; 12,5 ha, 10 min, the sixth width, whole loads; 1,7 and 1,5 kg/m³.
    QByteArray satz = standardSatz();
    // Three marked parts follow each other: the wanted rate with 13 bytes, the field with 23 and
    // the contents with 29. Together they are 65 bytes and end at offset 246, inside the record of
    // 281.
    const QByteArray reserve = QByteArray("ZIEL\x01", 5) + QByteArray::fromHex("400D030000000000") + QByteArray("FELD\x12", 5)
        + QByteArray::fromHex("48E8010000000000A086010000000000") + QByteArray("\x05\x01", 2) + QByteArray("NAEH\x18", 5)
        + QByteArray::fromHex("6842000000000000983A0000000000000000000000000000");
    // Replaces as many bytes as it inserts, so nothing behind the three parts moves.
    satz.replace(181, reserve.size(), reserve);
    const QString mitPlan = datei("feldplan.dat", satz);
    // The same plan written as options. The record names the sixth width, and among the default
    // widths 4, 5, 6, 8, 10, 12 that is the 12 m given here.
    const QStringList optionen{"--ziel", "20", "--feld-ha", "12,5", "--feld-breite", "12", "--nebenzeit", "10",
                               "--volle-faesser", "--nh4", "1,7", "--p2o5", "1,5", "--format", "csv"};
    const Lauf l = starte({"--datei", mitPlan, "--format", "csv"});
    QCOMPARE(l.rc, 0);
    QCOMPARE(l.aus, starte(optionen).aus);
    QVERIFY(l.aus.contains("Fässer;42,00;\n"));
    // Options win over the record's plan.
    QVERIFY(starte({"--datei", mitPlan, "--feld-ha", "25", "--format", "csv"}).aus.contains("Fläche;25,00;ha\n"));

    // The listing prints the block after the tables; without a plan there is none.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // The plan from the record has to reach the printed listing too, so the same file is run again
    // with --pdf and read back as text.
    const QString pdf = m_dir.filePath("feldplan.pdf");
    QCOMPARE(starte({"--datei", mitPlan, "--pdf", pdf}).rc, 0);
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(text.contains(QRegularExpression("Fässer \\(angefangen\\) +42\\b")), qPrintable(text));
    QVERIFY(text.contains(QRegularExpression("Ausbringmenge +20,16 m³/ha")));
}

void tst_varno_tabelle::pdfOhneAnzeige_data()
{
    // The text is the value for QT_QPA_PLATFORM; an empty one leaves the variable unset.
    QTest::addColumn<QString>("plattform");
    QTest::newRow("none set") << QString();
    QTest::newRow("xcb without a display") << QStringLiteral("xcb");
    QTest::newRow("wayland without a compositor") << QStringLiteral("wayland");
}

// A PDF needs no display, whatever platform the session asks Qt for.
void tst_varno_tabelle::pdfOhneAnzeige()
{
    QFETCH(QString, plattform);
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // Takes away what the session of the tester may provide. With a display at hand the test would
    // pass even if the program needed one.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        umgebung.remove(QString::fromLatin1(name));
    if (!plattform.isEmpty())
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), plattform);
    const QString pdf = m_dir.filePath(QStringLiteral("ohne-anzeige.pdf"));
    // The rows write to the same name. Removing the file first ensures that the bytes read at the
    // end come from this run and not from the row before.
    QFile::remove(pdf);
    const Lauf l = starte({"--pdf", pdf}, umgebung);
    QVERIFY2(l.rc == 0, qPrintable(l.fehler));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Each PDF begins with these five characters, which is enough to show that a document was
    // written without a display.
    QCOMPARE(f.read(5), QByteArray("%PDF-"));
}

// Compares two listings, one with a wanted rate and one without. The text shows the added block,
// and the list of fonts shows whether anything was set in bold, which the extracted text cannot
// tell.
void tst_varno_tabelle::zielmengePdf()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdffonts").isEmpty())
        QSKIP("pdftotext and pdffonts (poppler-utils) are not installed");
    // Runs one of the two tools on a file and returns what it printed, or nothing if it did not
    // finish. Only pdftotext gets the layout option and the dash that sends its text to standard
    // output.
    const auto lesen = [](const QString &programm, const QString &pfad) {
        QProcess p;
        p.start(programm, programm == "pdftotext" ? QStringList{"-layout", pfad, "-"} : QStringList{pfad});
        return p.waitForFinished(30000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    };
    const QString mit = m_dir.filePath("ziel.pdf");
    const QString ohne = m_dir.filePath("ohne.pdf");
    QCOMPARE(starte({"--pdf", mit, "--ziel", "20"}).rc, 0);
    QCOMPARE(starte({"--pdf", ohne}).rc, 0);

    const QString text = lesen("pdftotext", mit);
    QVERIFY2(text.contains("Geschwindigkeit für 20,00 m³/ha"), qPrintable(text));
    QVERIFY(text.contains("Blatt: 2"));
    QVERIFY(QRegularExpression("Arbeitsbreite \\(m\\)\\s+Geschwindigkeit \\(km/h\\)\\s+Strecke je Fass \\(m\\)\\s+kg N/ha\\s+Hinweis")
                .match(text)
                .hasMatch());
    // The extracted text may have a blank behind the comma, so the pattern allows for one. The
    // line break right after 70,00 means that 12 m has no note, while the line for 4 m in the next
    // check must end with zu schnell.
    QVERIFY(QRegularExpression("\\n\\s+12\\s+4,\\s?29\\s+250\\s+70,\\s?00\\n").match(text).hasMatch());
    QVERIFY(QRegularExpression("\\n\\s+4\\s+12,\\s?86\\s+750\\s+70,\\s?00\\s+zu schnell\\n").match(text).hasMatch());
    // The marked rates are set bold; without a wanted rate nothing is.
    QVERIFY(lesen("pdffonts", mit).contains("Bold"));
    // The counterpart is needed: without it, a listing set in bold throughout would pass the check
    // for the marked rates.
    QVERIFY(!lesen("pdffonts", ohne).contains("Bold"));
    QVERIFY(!lesen("pdftotext", ohne).contains("Geschwindigkeit für"));
}

// A PDF that cannot be written is never reported as written, and a file
// that is no regular file is refused at once, not waited on.
void tst_varno_tabelle::pdfNichtGeschrieben_data()
{
    // Three targets that cannot take a PDF. Opening a FIFO for writing waits for a reader, a
    // folder cannot be opened as a file, and /dev/full reports a full disk on each write.
    QTest::addColumn<QString>("art");
    QTest::newRow("FIFO without a reader") << "fifo";
    QTest::newRow("full device") << "geraet";
    QTest::newRow("folder") << "ordner";
}

void tst_varno_tabelle::pdfNichtGeschrieben()
{
    QFETCH(QString, art);
    // The name contains the kind, so the FIFO and the folder do not get in each other's way in
    // m_dir. For the device the path is replaced by the real one below.
    QString ziel = m_dir.filePath("nicht-" + art);
    if (art == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(ziel).constData(), 0600), 0);
    else if (art == u"ordner")
        QVERIFY(QDir().mkdir(ziel));
    else if (QFile::exists("/dev/full"))
        ziel = "/dev/full";
    else
        QSKIP("no /dev/full on this system");
    // Does not use starte(), as that ends the whole test binary when a run hangs. Here a run that
    // waits on the FIFO is a possible outcome and should fail just this row, after 20 s.
    QProcess p;
    p.start(QStringLiteral(VARNO_TABELLE_PROGRAMM), {"--pdf", ziel});
    QVERIFY2(p.waitForFinished(20000), "varno-tabelle waits on the target");
    QCOMPARE(p.exitCode(), 1);
    // All three targets lead to the same refusal, followed by the line that names the output. The
    // device too is refused as a file that may not be written, not as a full disk.
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
             ioFehlerMeldung(5, ziel) + QStringLiteral("\nDie PDF-Datei %1 konnte nicht geschrieben werden.\n").arg(ziel));
}

// On a file system too small for the PDF: exit 1, and the file of that
// name from before is as it was. Mounted in a namespace of its own, where
// the test may mount.
void tst_varno_tabelle::pdfAufVollePlatte()
{
    if (QStandardPaths::findExecutable("unshare").isEmpty())
        QSKIP("unshare is not installed");
    // This folder only serves as mount point; the small file system exists inside the namespace
    // and disappears when the shell ends.
    const QString ordner = m_dir.filePath("klein");
    QVERIFY(QDir().mkdir(ordner));
    QProcess p;
    // In the script $1 is the folder and $2 the program. It mounts 8 KB, stores the word alt under
    // the name of the PDF, runs the program and then prints its exit code, the file and the
    // folder's entries. If the mount is refused it leaves with 77, which the test takes as a
    // reason to skip.
    p.start("unshare", {"-rm", "sh", "-c",
                        "mount -t tmpfs -o size=8k tmpfs \"$1\" || exit 77; printf alt > \"$1/liste.pdf\"; "
                        "\"$2\" --pdf \"$1/liste.pdf\"; echo \"rc=$?\"; cat \"$1/liste.pdf\"; echo; ls -A \"$1\"",
                        "sh", ordner, QStringLiteral(VARNO_TABELLE_PROGRAMM)});
    QVERIFY(p.waitForFinished(60000));
    if (p.exitCode() == 77)
        QSKIP("no file system can be mounted here");
    // The old content must still be there, and the listing with ls -A, which shows hidden names
    // too, must hold only this file: a half-written temporary file left behind would appear here.
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("rc=1\nalt\nliste.pdf\n"));
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
             QStringLiteral("Die Diskette ist voll!\nDie PDF-Datei %1/liste.pdf konnte nicht geschrieben werden.\n")
                 .arg(ordner));
}

// File names that are no UTF-8 (Latin-1 "G\xfclle") are read and written
// under their own bytes.
void tst_varno_tabelle::latin1Dateinamen()
{
    // The folder name as raw bytes, because a name that is not valid UTF-8 can only be handed to
    // the system through the plain C calls used below.
    const QByteArray ordner = QFile::encodeName(m_dir.path());
    QByteArray satz = standardSatz();
    satz[64] = 0x04; // another tank content, so the file's table is its own
    const QString ascii = datei("ascii.dat", satz);
    // The file is created under an ASCII name and then renamed with ::rename, since a QString
    // cannot be relied on to carry the single byte FC to the file system.
    QVERIFY(QFile::copy(ascii, QFile::decodeName(ordner) + "/kopie.dat"));
    QCOMPARE(::rename((ordner + "/kopie.dat").constData(), (ordner + "/G\xFClle.dat").constData()), 0);

    const Lauf soll = starte({"--datei", ascii});
    QCOMPARE(soll.rc, 0);
    // QProcess takes its arguments as QString, so the shell has to make the name: printf turns the
    // octal \374 into the byte FC. In this call $0 is the program and $1 the folder.
    QProcess p;
    p.start("sh", {"-c", "cd \"$1\" && exec \"$0\" --datei \"$(printf 'G\\374lle.dat')\" --pdf \"$(printf 'G\\374lle.pdf')\" --format text",
                   QStringLiteral(VARNO_TABELLE_PROGRAMM), m_dir.path()});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.readAllStandardError().isEmpty(), "a message about the file");
    QCOMPARE(p.exitCode(), 0);
    // The tables must equal those from the ASCII name. As the tank content was changed, this also
    // proves that the file was read: the default table would look different.
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), soll.aus);
    // The PDF is looked up by its exact bytes. A name converted to UTF-8 on the way would exist on
    // disk but not under this path.
    struct stat st {};
    QCOMPARE(::stat((ordner + "/G\xFClle.pdf").constData(), &st), 0);
    // A size above 1000 bytes rules out an empty or barely begun document.
    QVERIFY(st.st_size > 1000);
}

// The calibration in three forms: emptying times taken with a stopwatch, weights before and after
// emptying, and the amount reached on a first field. A row states its result either as an
// equivalent call or as the block Nachrechnen.
void tst_varno_tabelle::kalibrieren_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QStringList>("wieMit");  // a run that must print the same tables; empty: none
    QTest::addColumn<QStringList>("block");   // the CSV lines after the tables' blocks
    QTest::addColumn<QString>("fehler");

    // The mean of 205, 212 and 209 s is 208,67 s, as the field shows it.
    QTest::newRow("stopwatch") << QStringList{"--messungen", "205;212;209"} << 0
                               << QStringList{"--entleerungsdauer", "208,67"} << QStringList{} << "";
    // The mean of 200, 215 and 205 is 206,67 s; the spread is the distance from lowest to highest,
    // 15 s, over that mean, 7,26 %. This is only a note: the exit code is 0 and the table is
    // printed.
    QTest::newRow("stopwatch, spread above 5 %") << QStringList{"--messungen", "200 215 205"} << 0
                                                 << QStringList{"--entleerungsdauer", "206,67"} << QStringList{}
                                                 << "Die Messungen streuen stark – bitte noch einmal messen. (Streuung 7,26 %)\n";
    // If both are given, the measured time replaces the one from the option, whatever its place in
    // the call: here the option comes first and still loses.
    QTest::newRow("stopwatch wins over the option") << QStringList{"--entleerungsdauer", "300", "--messungen", "210"} << 0
                                                    << QStringList{"--entleerungsdauer", "210"} << QStringList{} << "";
    // 8200 − 2150 = 6050 kg, divided by 1010 kg/m³, are 5,9901 m³, so the table must be that of a
    // tank of 5990,10 l.
    QTest::newRow("weighbridge") << QStringList{"--gewicht-voll", "8200", "--gewicht-leer", "2150", "--dichte", "1010"} << 0
                                 << QStringList{"--fassinhalt", "5990,10"} << QStringList{} << "";
    // Without a density the weight counts as water, 1000 kg/m³: 5900 kg are 5900 l. The dots are
    // thousands separators here as well.
    QTest::newRow("weighbridge, water") << QStringList{"--gewicht-voll", "8.200", "--gewicht-leer", "2.300"} << 0
                                        << QStringList{"--fassinhalt", "5900"} << QStringList{} << "";
    // 14 tanks of 6 m³ on 4,2 ha are 20 m³/ha, while the table gives 10,71 for 8 km/h and 12 m.
    // The emptying time is corrected in the same ratio: 210 s × 10,71 / 20 = 112,50 s.
    QTest::newRow("after the first field")
        << QStringList{"--nachrechnen", "14;4,2;8;12"} << 0 << QStringList{}
        << QStringList{"Nachrechnen", "Erreichte Menge;20,00;m³/ha", "Menge laut Tabelle;10,71;m³/ha", "Abweichung;86,67;%",
                       "Entleerungsdauer korrigiert;112,50;s"}
        << "";
    // 60 000 000 / 2 086 700 → q = 287 535; r = 107 825; (200 000 − 107 825) / 107 825 → 85,49 %;
    // 2 086 700 × 107 825 / 200 000 = 1 124 992,1.
    QTest::newRow("after the stopwatch and the field")
        << QStringList{"--nachrechnen", "14;4,2;8;12", "--messungen", "205;212;209"} << 0 << QStringList{}
        << QStringList{"Nachrechnen", "Erreichte Menge;20,00;m³/ha", "Menge laut Tabelle;10,78;m³/ha", "Abweichung;85,49;%",
                       "Entleerungsdauer korrigiert;112,50;s"}
        << "";
    // 14 × 5 990,10 l / 4,2 ha = 19,967 → 19,97 m³/ha; q = 285 243, r = 106 966;
    // 92 704 / 106 966 → 86,67 %; 2 100 000 × 106 966 / 199 670 = 1 124 999,25.
    QTest::newRow("after the weighbridge and the field")
        << QStringList{"--nachrechnen", "14;4,2;8;12", "--gewicht-voll", "8200", "--gewicht-leer", "2150", "--dichte", "1010"}
        << 0 << QStringList{}
        << QStringList{"Nachrechnen", "Erreichte Menge;19,97;m³/ha", "Menge laut Tabelle;10,70;m³/ha", "Abweichung;86,67;%",
                       "Entleerungsdauer korrigiert;112,50;s"}
        << "";

    QTest::newRow("full not above empty") << QStringList{"--gewicht-voll", "2000", "--gewicht-leer", "2150"} << 2
                                          << QStringList{} << QStringList{}
                                          << "Das Gewicht voll muss über dem Gewicht leer liegen!\n";
    QTest::newRow("density 0") << QStringList{"--gewicht-voll", "8200", "--gewicht-leer", "2150", "--dichte", "0"} << 2
                               << QStringList{} << QStringList{}
                               << "Bitte erfassen Sie die Dichte der Gülle (über 0 kg/m³)!\n";
    // One weight says nothing about the content, so the two belong together; the next row refuses
    // a density that has no weights to act on.
    QTest::newRow("one weight only") << QStringList{"--gewicht-voll", "8200"} << 2 << QStringList{} << QStringList{}
                                     << "--gewicht-voll und --gewicht-leer gehören zusammen.\n";
    QTest::newRow("density alone") << QStringList{"--dichte", "1010"} << 2 << QStringList{} << QStringList{}
                                   << "--dichte gilt nur mit --gewicht-voll und --gewicht-leer.\n";
    // Only a separator and no entry: the list can be read but is empty, which gets its own message
    // and not the one for an unreadable number.
    QTest::newRow("no time") << QStringList{"--messungen", ";"} << 2 << QStringList{} << QStringList{}
                             << "Bitte erfassen Sie mindestens eine gemessene Entleerungsdauer!\n";
    QTest::newRow("time no number") << QStringList{"--messungen", "205;abc"} << 2 << QStringList{} << QStringList{}
                                    << "Ungültige Eingabe für --messungen: abc\n";
    QTest::newRow("three values") << QStringList{"--nachrechnen", "14;4,2;8"} << 2 << QStringList{} << QStringList{}
                                  << "--nachrechnen braucht vier Werte (Fässer;Hektar;km/h;Arbeitsbreite), nicht 3.\n";
    // The four values are there and can be read, but a width of 0 would leave no area to compute
    // with. The message is worded for the window's choice of width and used here unchanged.
    QTest::newRow("no width") << QStringList{"--nachrechnen", "14;4,2;8;0"} << 2 << QStringList{} << QStringList{}
                              << "Bitte wählen Sie die gefahrene Arbeitsbreite!\n";
    QTest::newRow("no area") << QStringList{"--nachrechnen", "14;0;8;12"} << 2 << QStringList{} << QStringList{}
                             << "Bitte erfassen Sie die Fläche des Feldes in ha!\n";
}

void tst_varno_tabelle::kalibrieren()
{
    QFETCH(QStringList, argumente);
    QFETCH(int, rc);
    QFETCH(QStringList, wieMit);
    QFETCH(QStringList, block);
    QFETCH(QString, fehler);

    // Each row is run as CSV, so the block can be compared cell by cell; the run as text follows
    // further down.
    const Lauf l = starte(argumente + QStringList{"--format", "csv"});
    // Standard error is compared before the exit code, because a run with a note ends with 0 as
    // well and its text has to be right too.
    QCOMPARE(l.fehler, fehler);
    QCOMPARE(l.rc, rc);
    if (rc != 0) {
        QVERIFY(l.aus.isEmpty());
        return;
    }
    // For rows that only change an input, the whole output has to be the same as with that input
    // given directly. No block follows in that case, so the test ends here.
    if (!wieMit.isEmpty()) {
        const Lauf gleich = starte(wieMit + QStringList{"--format", "csv"});
        QCOMPARE(gleich.rc, 0);
        QCOMPARE(l.aus, gleich.aus);
        return;
    }
    // The block follows the tables after a blank line.
    const QStringList zeilen = l.aus.split(u'\n');
    // The output ends with a line break, so the last piece is empty and the block begins size − 1
    // lines before it. Counting from the end keeps the check independent of the number of table
    // rows.
    QCOMPARE(zeilen.mid(zeilen.size() - block.size() - 1), block + QStringList{""});
    QCOMPARE(zeilen[zeilen.size() - block.size() - 2], QString());
    // As text, the same block, its values in one column.
    const Lauf text = starte(argumente);
    QCOMPARE(text.rc, 0);
    const QStringList textzeilen = text.aus.split(u'\n');
    const qsizetype titel = textzeilen.indexOf("Nachrechnen");
    // In the text form the block has as many lines as in the CSV form and is also the last thing
    // printed.
    QCOMPARE(titel, textzeilen.size() - block.size() - 1);
    for (qsizetype k = 1; k < block.size(); ++k) {
        const QStringList teile = block[k].split(u';');
        // simplified() reduces the padding to single blanks, which leaves label, colon, value and
        // unit to compare without regard to the columns.
        QCOMPARE(textzeilen[titel + k].simplified(), teile[0] + ": " + teile[1] + ' ' + teile[2]);
        // Start of the value plus its length is its right edge. It must be column 39 in each line,
        // so values of different length such as 20,00 and 112,50 stand flush right.
        QCOMPARE(textzeilen[titel + k].indexOf(teile[1] + ' ' + teile[2]) + teile[1].size(), qsizetype(39));
    }
}

// A saved calculation is a saved-inputs record: the program reads it like
// any other, and a calculation saved by the window prints its table.
void tst_varno_tabelle::gespeicherteBerechnung()
{
    std::array<Betrag, 15> werte = satzbytes::standardWerte;
    // 180'000'000 with four decimals are 18 000 l, the value the comparison run passes as
    // --fassinhalt.
    werte[0] = 180'000'000;
    // The file name has blanks and a character outside ASCII and is passed as Unicode, whereas the
    // name inside the record is stored in single bytes, hence \xB3 for the raised 3.
    const QString pfad = datei("Fass 18 m³.varno", satzbytes::satz("Fass 18 m\xB3", werte));
    const Lauf l = starte({"--datei", pfad, "--format", "csv"});
    QCOMPARE(l.rc, 0);
    QCOMPARE(l.aus, starte({"--fassinhalt", "18000", "--format", "csv"}).aus);
}

// The block "Düngeverordnung" after the tables, as a script reads it; the
// tables before it are those without the check.
void tst_varno_tabelle::duengeverordnung_data()
{
    // Each list holds the beginning of the block; the notes on the rules that follow it are
    // checked in general terms by the test. Rows that leave out contents or technique get a line
    // naming what is missing.
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QStringList>("block");

    // Without the NH4-N and phosphate contents, and on grassland from
    // 1.2.2025 without a technique, a kept cap is no "erlaubt".
    const QString fehlen = "Fehlende Angaben;NH4-N-Gehalt fehlt (§ 3 Abs. 4), Phosphatgehalt fehlt (§ 3 Abs. 4)";
    // The cap is kept, 70 of 80 kg N/ha, but three facts are unknown. The result is therefore
    // nicht prüfbar, although the line on the cap says ja.
    QTest::newRow("Grünland 15.9. eingehalten")
        << QStringList{"--ziel", "20", "--pruefen", "gruenland", "--datum", "15.09.2026", "--format", "csv"}
        << QStringList{"Düngeverordnung", "Ergebnis;nicht prüfbar;", fehlen + ", Ausbringtechnik fehlt;", "Sperrfrist;nein;",
                       "Obergrenze N;80,00;kg/ha", "Obergrenze NH4-N;keine Obergrenze;", "N je ha;70,00;kg/ha",
                       "Obergrenze eingehalten;ja;",
                       "nicht prüfbar: NH4-N-Gehalt fehlt (§ 3 Abs. 4), Phosphatgehalt fehlt (§ 3 Abs. 4), "
                       "Ausbringtechnik fehlt",
                       "Summe seit 1.9.: 0,00 + 70,00 = 70,00 kg N/ha, Obergrenze für den Zeitraum 80,00 (Grünland ab "
                       "1.9., § 6 Abs. 11)"};
    // The red area lowers the cap to 60. The credited nitrogen for cattle slurry is 42, which is
    // 60 % of 70 and below the cap, yet the answer is no: the cap is held against the full 70.
    QTest::newRow("rotes Gebiet überschritten, Rindergülle")
        << QStringList{"--ziel", "20", "--pruefen", "gruenland", "--rotes-gebiet", "--datum", "15.09.2026",
                       "--guelleart", "rind", "--format", "csv"}
        << QStringList{"Düngeverordnung", "Ergebnis;nicht erlaubt;", fehlen + ", Ausbringtechnik fehlt;",
                       "Sperrfrist;nein;", "Obergrenze N;60,00;kg/ha", "Obergrenze NH4-N;keine Obergrenze;",
                       "N je ha;70,00;kg/ha", "Anrechenbarer N je ha;42,00;kg/ha", "Obergrenze eingehalten;nein;",
                       "nicht erlaubt"};
    // Without a wanted rate there is no amount to judge, so the rows for N and for keeping the cap
    // are absent. The caps stay empty in a closed period, which differs from keine Obergrenze in
    // the rows above.
    QTest::newRow("5.11. Sperrfrist, ohne Zielmenge")
        << QStringList{"--pruefen", "gruenland", "--datum", "05.11.2026", "--format", "csv"}
        << QStringList{"Düngeverordnung", "Ergebnis;nicht erlaubt;", fehlen + ", Ausbringtechnik fehlt;",
                       "Sperrfrist;ja;", "Obergrenze N;;", "Obergrenze NH4-N;;", "nicht erlaubt",
                       "Sperrfrist für Grünland vom 1.11. bis 31.1.: Ausbringen nicht erlaubt"};
    // Unlike the row before, an amount is given: 15 × 3,5 = 52,50 kg N/ha. In a closed period any
    // amount is too much, so the cap counts as not kept although none is shown.
    QTest::newRow("Acker nach der Ernte, Wintergerste im roten Gebiet gesperrt")
        << QStringList{"--ziel", "15", "--pruefen", "acker", "--geerntet", "--kultur", "wintergerste", "--rotes-gebiet",
                       "--datum", "20.09.2026", "--format", "csv"}
        << QStringList{"Düngeverordnung", "Ergebnis;nicht erlaubt;", fehlen + ";", "Sperrfrist;ja;", "Obergrenze N;;",
                       "Obergrenze NH4-N;;", "N je ha;52,50;kg/ha", "Obergrenze eingehalten;nein;", "nicht erlaubt"};
    // With all facts given the line for missing ones disappears and the result is erlaubt. Both
    // caps are kept: 52,50 of 60 kg N and 15 × 1,5 = 22,50 of 30 kg NH4-N.
    QTest::newRow("Acker nach der Ernte, Raps mit Nmin, alles bekannt")
        << QStringList{"--ziel", "15", "--feld-ha", "1", "--nh4", "1,5", "--p2o5", "1,5", "--pruefen", "acker", "--geerntet", "--kultur",
                       "winterraps", "--rotes-gebiet", "--nmin-bis-45", "--boden", "aufnahmefaehig", "--technik",
                       "schleppschlauch", "--datum", "20.09.2026", "--format", "csv"}
        << QStringList{"Düngeverordnung", "Ergebnis;erlaubt;", "Sperrfrist;nein;", "Obergrenze N;60,00;kg/ha",
                       "Obergrenze NH4-N;30,00;kg/ha", "N je ha;52,50;kg/ha", "NH4-N je ha;22,50;kg/ha",
                       "Obergrenze eingehalten;ja;", "erlaubt"};
    QTest::newRow("Text mit Ergebnis und Hinweis")
        << QStringList{"--ziel", "20", "--pruefen", "gruenland", "--rotes-gebiet", "--datum", "15.09.2026",
                       "--region", "Bund (DüV)", "--technik", "schleppschuh"}
        // Labels left-aligned, values right-aligned to the widest of each.
        << QStringList{"Düngeverordnung",
                       "Ergebnis                                                                    nicht erlaubt",
                       "Fehlende Angaben       NH4-N-Gehalt fehlt (§ 3 Abs. 4), Phosphatgehalt fehlt (§ 3 Abs. 4)",
                       "Sperrfrist                                                                           nein",
                       "Obergrenze N                                                                        60,00 kg/ha",
                       "Obergrenze NH4-N                                                         keine Obergrenze",
                       "N je ha                                                                             70,00 kg/ha",
                       "Obergrenze eingehalten                                                               nein",
                       "nicht erlaubt",
                       "Summe seit 1.9.: 0,00 + 70,00 = 70,00 kg N/ha überschreitet die Obergrenze für den Zeitraum "
                       "60,00 um 10,00 (Grünland ab 1.9., rotes Gebiet, § 13a Abs. 2 Nr. 6)"};
}

// Removes the options of the check from the call and runs it again: the output with the check must
// be that output, a blank line and the block. The rest of the block is checked for the notes that
// stand in each answer.
void tst_varno_tabelle::duengeverordnung()
{
    QFETCH(QStringList, argumente);
    QFETCH(QStringList, block);
    const Lauf mit = starte(argumente);
    QCOMPARE(mit.rc, 0);
    QVERIFY2(mit.fehler.isEmpty(), qPrintable(mit.fehler));
    QStringList ohneArgumente;
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        const QString &a = argumente[i];
        // Each option that takes a value must be named in one of these branches, so that its value
        // is stepped over. A switch such as --rotes-gebiet falls through and is dropped; a loose
        // word that remains means an option is not listed here, and the row fails.
        if (a == "--ziel" || a == "--format") {
            ohneArgumente << a << argumente[i + 1];
            ++i;
        } else if (a == "--pruefen" || a == "--datum" || a == "--kultur" || a == "--guelleart" || a == "--region"
                   || a == "--boden" || a == "--technik") {
            ++i;
        } else if (a == "--nh4" || a == "--p2o5" || a == "--feld-ha") {
            // Area and contents belong to the field plan, and its block stands before that of the
            // check. They stay in the second call, so both outputs contain the plan.
            ohneArgumente << a << argumente[i + 1];
            ++i;
        } else if (!a.startsWith("--")) {
            QFAIL("unexpected argument");
        }
    }
    const Lauf ohne = starte(ohneArgumente);
    QVERIFY(mit.aus.startsWith(ohne.aus + "\n"));
    // The rows and the result lines, then the rules' notes and the
    // "ohne Gewähr" line last.
    const QStringList zeilen = mit.aus.mid(ohne.aus.size() + 1).split(u'\n');
    // Only as many lines as the row gives are compared. The minimum guards first(), which must not
    // be asked for more lines than there are if the output is too short.
    QCOMPARE(zeilen.first(std::min(zeilen.size(), block.size())), block);
    QVERIFY(zeilen.filter("(§ 5 Abs. 1 DüV)").size() == 1);
    // The line before the last piece is the last one printed, since the final line break leaves an
    // empty piece behind it.
    QVERIFY(zeilen.at(zeilen.size() - 2).contains("Angaben ohne Gewähr; maßgeblich sind die Düngeverordnung"));
    QCOMPARE(zeilen.last(), QString());
}

// Dated cases through the command line, every fact given unless the row
// leaves one out: the answer the law gives.
void tst_varno_tabelle::gesetzesfaelle_data()
{
    // Each row gives the result and one line that must appear with it. The line matters as much as
    // the answer, because a refusal for a different reason would give the same result.
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QString>("ergebnis");
    QTest::addColumn<QString>("zeile");

    // The facts common to most rows. A row may append an option that is already in here, such as
    // --ziel, --boden or --technik; the later one counts.
    const QStringList alles{"--ziel", "20", "--feld-ha", "1", "--nh4", "1,5", "--p2o5", "1,2", "--boden", "aufnahmefaehig",
                            "--technik", "schleppschlauch", "--format", "csv"};
    // The nitrogen spread earlier in the period is added: 40 + 70 = 110 exceeds 80 by 30. The next
    // row has 5 instead of 40 and stays below with 75.
    QTest::newRow("Grünland 40 bereits + 70 über 80")
        << alles + QStringList{"--pruefen", "gruenland", "--datum", "15.09.2026", "--bereits-n", "40"} << "nicht erlaubt"
        << "Summe seit 1.9.: 40,00 + 70,00 = 110,00 kg N/ha überschreitet die Obergrenze für den Zeitraum 80,00 um 30,00 "
           "(Grünland ab 1.9., § 6 Abs. 11)";
    QTest::newRow("Grünland 5 bereits + 70")
        << alles + QStringList{"--pruefen", "gruenland", "--datum", "15.09.2026", "--bereits-n", "5"} << "erlaubt"
        << "Summe seit 1.9.: 5,00 + 70,00 = 75,00 kg N/ha, Obergrenze für den Zeitraum 80,00 (Grünland ab 1.9., § 6 Abs. 11)";
    // The appended --ziel 10 replaces the 20: 10 m³/ha × 1,5 kg/m³ are 15 kg NH4-N/ha, and with
    // the 5 from before 20, below the cap of 30.
    QTest::newRow("nach der Ernte NH4-N mit dem bereits Ausgebrachten unter 30")
        << alles + QStringList{"--pruefen", "acker", "--geerntet", "--kultur", "feldfutter", "--datum", "20.08.2026",
                               "--bereits-nh4", "5", "--ziel", "10"}
        << "erlaubt"
        << "Summe seit der Ernte: 5,00 + 15,00 = 20,00 kg NH4-N/ha, Obergrenze für den Zeitraum 30,00 (Ackerland nach "
           "der Ernte, bis 1.10., § 6 Abs. 9)";
    QTest::newRow("gefrorener Boden")
        << alles + QStringList{"--pruefen", "acker", "--datum", "15.03.2026", "--boden", "gefroren"} << "nicht erlaubt"
        << "Boden gefroren: Ausbringen nicht erlaubt (§ 5 Abs. 1)";
    // At 4 m the field is within the 5 m that are closed on a slope; neither the day nor the
    // amount plays a part in this answer.
    QTest::newRow("Hang 10 % bei 4 m")
        << alles + QStringList{"--pruefen", "acker", "--datum", "15.03.2026", "--abstand-gewaesser", "4",
                               "--hang-am-gewaesser"}
        << "nicht erlaubt"
        << "Hangneigung ab 10 % zum Gewässer: innerhalb von 5 m Ausbringen nicht erlaubt (§ 5 Abs. 3)";
    QTest::newRow("Breitverteiler auf Grünland 2025")
        << alles + QStringList{"--pruefen", "gruenland", "--datum", "15.06.2025", "--technik", "breitverteiler"}
        << "nicht erlaubt"
        << "Breitverteiler auf Grünland und mehrschnittigem Feldfutterbau nicht erlaubt: nur streifenförmig aufbringen "
           "oder direkt einbringen (§ 6 Abs. 3; Ausnahmen kann die zuständige Stelle genehmigen)";
    QTest::newRow("unbestellt: einarbeiten")
        << alles + QStringList{"--pruefen", "acker", "--datum", "15.03.2026"} << "erlaubt"
        << "einarbeiten innerhalb einer Stunde (§ 6 Abs. 1)";
    // Vegetables have no closed period for nitrogen in the answer expected here; it is the
    // phosphate content of 1,2 from the common facts that leads to the refusal.
    QTest::newRow("Gemüse 1.12.: Phosphat")
        << alles + QStringList{"--pruefen", "acker", "--kultur", "gemuese", "--datum", "01.12.2026"} << "nicht erlaubt"
        << "Sperrfrist für phosphathaltige Düngemittel vom 1.12. bis 15.1.: Ausbringen nicht erlaubt (§ 6 Abs. 8 Satz 3)";
    QTest::newRow("rotes Gebiet Sommerkultur ohne Zwischenfrucht")
        << alles + QStringList{"--pruefen", "acker", "--rotes-gebiet", "--sommerkultur", "--datum", "15.03.2026"}
        << "nicht erlaubt"
        << "Im roten Gebiet zu einer Kultur, die nach dem 1.2. gesät oder gepflanzt wird, nur nach einer Zwischenfrucht im "
           "Herbst, die nicht vor dem 15.1. umgebrochen wurde: Ausbringen nicht erlaubt (§ 13a Abs. 2 Nr. 7)";
    // The row above with a catch crop over winter: this one fact turns the answer. --bestellt is
    // given too, so that the field does not count as bare ground.
    QTest::newRow("rotes Gebiet Sommerkultur mit Zwischenfrucht")
        << alles + QStringList{"--pruefen", "acker", "--rotes-gebiet", "--sommerkultur", "--zwischenfrucht-ueber-winter",
                               "--bestellt", "--datum", "15.03.2026"}
        << "erlaubt" << "Keine Obergrenze in diesem Zeitraum";
    // In February a harvest can only be that of the year before. Its closed period ended on 31.1.,
    // so 10.2. is open, and the answer says how it understood the word.
    QTest::newRow("geerntet im Februar")
        << alles + QStringList{"--pruefen", "acker", "--geerntet", "--datum", "10.02.2026", "--ausnahme-nr7"} << "erlaubt"
        << "„geerntet“ gilt hier als Ernte des Vorjahres; deren Sperrfrist lief bis 31.1.";
    // Built without the common facts because one of them is the soil, and an option in a list
    // cannot be taken back by appending another.
    QTest::newRow("ohne Boden nicht prüfbar")
        << QStringList{"--ziel", "20", "--feld-ha", "1", "--nh4", "1,5", "--p2o5", "1,2", "--format", "csv", "--pruefen",
                       "acker", "--datum", "15.03.2026"}
        << "nicht prüfbar" << "Zustand des Bodens angeben";
}

void tst_varno_tabelle::gesetzesfaelle()
{
    QFETCH(QStringList, argumente);
    QFETCH(QString, ergebnis);
    QFETCH(QString, zeile);
    const Lauf l = starte(argumente);
    QCOMPARE(l.rc, 0);
    QVERIFY2(l.fehler.isEmpty(), qPrintable(l.fehler));
    const QStringList zeilen = l.aus.split(u'\n');
    QVERIFY2(zeilen.contains("Ergebnis;" + ergebnis + ";"), qPrintable(l.aus.right(1500)));
    // A line that contains a semicolon is put in quotation marks in the CSV, as with the broadcast
    // spreader on grassland, so both forms are accepted.
    QVERIFY2(zeilen.contains(zeile) || zeilen.contains('"' + zeile + '"'), qPrintable(l.aus.right(1500)));
}

// The user's copy of the rules is read from the window's data folder; a
// copy that shortens a closed period is refused by name.
void tst_varno_tabelle::regelnAusDemDatenordner()
{
    // A data folder of its own, handed over as XDG_DATA_HOME, so that neither a copy of the rules
    // the tester has nor that folder itself is involved.
    QTemporaryDir daten;
    QVERIFY(daten.isValid());
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert("XDG_DATA_HOME", daten.path());
    QFile installiert(QStringLiteral(VARNO_QUELLDATEN "/duengeverordnung.json"));
    QVERIFY(installiert.open(QIODevice::ReadOnly));
    // The copies are made from the installed rules by exchanging one period, so everything else in
    // them stays valid and only the period can be the reason for the result.
    const QByteArray bund = installiert.readAll();
    QVERIFY(QDir().mkpath(daten.filePath("Varno")));
    const QString kopie = daten.filePath("Varno/duengeverordnung.json");
    // 5.11. is chosen because it lies inside the installed period from 1.11. on and before the
    // 15.11. at which both changed copies begin.
    const QStringList argumente{"--pruefen", "gruenland", "--datum", "05.11.2026", "--format", "csv"};
    // Writes the user's copy anew. The file is closed at the end of the lambda, so the program
    // started next reads the full content.
    const auto schreiben = [&](const QByteArray &inhalt) {
        QFile f(kopie);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
    };
    // Moved by two weeks, as a Land may: 5.11. is open.
    QByteArray verschoben = bund;
    verschoben.replace("\"von\": \"1.11.\", \"bis\": \"31.1.\"", "\"von\": \"15.11.\", \"bis\": \"14.2.\"");
    // Makes sure that the text was found in the rules. If their spelling changed, replace() would
    // do nothing and the run below would only test the installed period.
    QVERIFY(verschoben != bund);
    schreiben(verschoben);
    Lauf l = starte(argumente, umgebung);
    QCOMPARE(l.rc, 0);
    QVERIFY2(l.fehler.isEmpty(), qPrintable(l.fehler));
    QVERIFY(l.aus.contains("\nSperrfrist;nein;\n"));
    // Shortened: refused, naming the file; the installed rules close 5.11.
    QByteArray verkuerzt = bund;
    // From 1.11. to 31.1. are 92 days, and the moved period above has 92 as well; here the start
    // moves but the end does not, which leaves 78.
    verkuerzt.replace("\"von\": \"1.11.\", \"bis\": \"31.1.\"", "\"von\": \"15.11.\", \"bis\": \"31.1.\"");
    schreiben(verkuerzt);
    l = starte(argumente, umgebung);
    // A refused copy does not stop the run: it is reported on standard error, the exit code stays
    // 0 and the answer comes from the installed rules.
    QCOMPARE(l.rc, 0);
    QVERIFY2(l.fehler.contains(kopie), qPrintable(l.fehler));
    QVERIFY(l.aus.contains("\nSperrfrist;ja;\n"));
}

// Mistakes in the options of the check, exit code 2 each. Where a fixed list of words is allowed,
// the message lists them, so adding a word also changes the text expected here.
void tst_varno_tabelle::duengeverordnungAbgelehnt_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("without --pruefen") << QStringList{"--geerntet"}
                                       << "Die Optionen zur Düngeverordnung brauchen --pruefen acker|gruenland.";
    QTest::newRow("unknown land use") << QStringList{"--pruefen", "wald"}
                                      << "Unbekannter Wert für --pruefen: wald (acker, gruenland)";
    QTest::newRow("unknown crop") << QStringList{"--pruefen", "acker", "--kultur", "mais"}
        << "Unbekannter Wert für --kultur: mais (zwischenfrucht, zwischenfrucht-futter, winterraps, feldfutter, "
           "wintergerste, gemuese)";
    QTest::newRow("unknown soil") << QStringList{"--pruefen", "acker", "--boden", "matschig"}
        << "Unbekannter Wert für --boden: matschig (aufnahmefaehig, ueberschwemmt, wassergesaettigt, gefroren, "
           "schneebedeckt)";
    // The distance is a whole number of metres up to 254, so a decimal comma is refused and not
    // rounded.
    QTest::newRow("distance not whole metres") << QStringList{"--pruefen", "acker", "--abstand-gewaesser", "2,5"}
        << "Ungültige Eingabe für --abstand-gewaesser: 2,5 (ganze Meter, 0 bis 254)";
    QTest::newRow("negative earlier N") << QStringList{"--pruefen", "acker", "--bereits-n", "-5"}
        << "Ungültige Eingabe für --bereits-n: -5 (kg/ha, 0 bis 10000)";
    QTest::newRow("technique without --pruefen") << QStringList{"--technik", "injektor"}
        << "Die Optionen zur Düngeverordnung brauchen --pruefen acker|gruenland.";
    // The text has the right form, but February has no 31st. The day must exist in the calendar
    // and not just match the pattern.
    QTest::newRow("no such day") << QStringList{"--pruefen", "acker", "--datum", "31.02.2026"}
                                 << "Ungültiges Datum für --datum: 31.02.2026 (TT.MM.JJJJ)";
    QTest::newRow("unknown region") << QStringList{"--pruefen", "acker", "--region", "Atlantis"}
                                    << "Unbekannte Region: Atlantis (Bund (DüV))";
}

// As with the other refusals, the message is compared as a whole and nothing may be on standard
// output, so a script never gets a table without the check it asked for.
void tst_varno_tabelle::duengeverordnungAbgelehnt()
{
    QFETCH(QStringList, argumente);
    QFETCH(QString, meldung);
    const Lauf l = starte(argumente);
    QCOMPARE(l.rc, 2);
    QCOMPARE(l.fehler, meldung + "\n");
    QVERIFY(l.aus.isEmpty());
}

// With a field plan the check takes the plan's rate (here adjusted to
// whole tanks) and the NH4-N of the plan's content, and the plan's block
// gets the credited N behind its nutrients.
void tst_varno_tabelle::duengeverordnungMitFeldplan()
{
    // With whole tanks the rate becomes 20,16 m³/ha, which gives 70,56 kg N/ha, 34,27 kg NH4-N/ha
    // at 1,7 kg/m³ and a credited 42,34. The first two exceed the caps of 60 and 30, so the answer
    // is no.
    const Lauf l = starte({"--ziel", "20", "--feld-ha", "12,5", "--feld-breite", "12", "--volle-faesser", "--nh4", "1,7",
                           "--pruefen", "acker", "--geerntet", "--kultur", "feldfutter", "--datum", "20.08.2026",
                           "--guelleart", "rind", "--format", "csv"});
    QCOMPARE(l.rc, 0);
    QVERIFY2(l.fehler.isEmpty(), qPrintable(l.fehler));
    const QStringList zeilen = l.aus.split(u'\n');
    const qsizetype plan = zeilen.indexOf("Feldplan");
    QVERIFY(plan > 0);
    // mid() with a length of 1 is used in place of an index: if the block is shorter than
    // expected, the result is an empty list and the check fails without reading past the end.
    QCOMPARE(zeilen.mid(plan + 3, 1), QStringList{"Ausbringmenge;20,16;m³/ha"});
    // Seventeen lines in one piece: the last five rows of the plan, the blank line and the eleven
    // of the check. The credited N therefore appears twice, behind the plan's nutrients and again
    // in the check.
    QCOMPARE(zeilen.mid(plan + 10, 17),
             (QStringList{"N;882,00;kg", "N je ha;70,56;kg/ha", "NH4-N;428,40;kg", "NH4-N je ha;34,27;kg/ha",
                          "Anrechenbarer N je ha;42,34;kg/ha", "", "Düngeverordnung", "Ergebnis;nicht erlaubt;",
                          "Fehlende Angaben;Phosphatgehalt fehlt (§ 3 Abs. 4);", "Sperrfrist;nein;",
                          "Obergrenze N;60,00;kg/ha", "Obergrenze NH4-N;30,00;kg/ha", "N je ha;70,56;kg/ha",
                          "NH4-N je ha;34,27;kg/ha", "Anrechenbarer N je ha;42,34;kg/ha",
                          "Obergrenze eingehalten;nein;", "nicht erlaubt"}));
}

// Another user's link in a shared sticky folder is not followed: the run
// refuses as for any file it may not write, and the link's target stays.
void tst_varno_tabelle::fremderLink_data()
{
    // Both outputs are tried, as each is written by an option of its own.
    QTest::addColumn<QString>("option");
    QTest::newRow("SVG") << "--diagramm-svg";
    QTest::newRow("PDF") << "--pdf";
}

void tst_varno_tabelle::fremderLink()
{
    QFETCH(QString, option);
    // Preparing another user's link needs rights that a normal test run may not have; in that case
    // the test is skipped with the reason given by the helper.
    if (!fremderLink::moeglich())
        QSKIP(fremderLink::ohneRoot);
    // mid(2) drops the two dashes, so each option gets its own target file and its own shared
    // folder, and the rows do not meet.
    const QString ziel = datei("bashrc-" + option.mid(2), "eigen");
    const QString link = fremderLink::anlegen(m_dir.filePath("geteilt-" + option.mid(2)), "ausgabe", ziel);
    QVERIFY(!link.isEmpty());

    const Lauf l = starte({"--ziel", "20", option, link});
    QCOMPARE(l.rc, 1);
    // Only the first line is compared, because the second names either the SVG or the PDF file.
    QVERIFY2(l.fehler.startsWith(ioFehlerMeldung(5, link) + "\n"), qPrintable(l.fehler));
    QFile f(ziel);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The exit code alone would not show whether the target was emptied before the refusal, so its
    // content is read as well.
    QCOMPARE(f.readAll(), QByteArray("eigen"));
}

// A run that fails on one output writes none: the PDF asked for with an
// SVG that cannot be written is not made, an older one stays.
void tst_varno_tabelle::alleOderKeine()
{
    // The PDF exists beforehand with known content, so it can be seen afterwards whether the
    // failed run touched it.
    const QString pdf = datei("alle.pdf", "alt");
    // The folder fehlt must not exist in m_dir; dateifehler relies on this as well, so no test may
    // create it.
    const QString svg = m_dir.filePath("fehlt/alle.svg");
    const Lauf l = starte({"--ziel", "20", "--pdf", pdf, "--diagramm-svg", svg});
    QCOMPARE(l.rc, 1);
    QCOMPARE(l.fehler, ioFehlerMeldung(3, svg) + QStringLiteral("\nDie SVG-Datei %1 konnte nicht geschrieben werden.\n").arg(svg));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("alt"));
    // Looks for a temporary file next to the PDF. Its name would begin with a dot, and entryList
    // leaves such files out unless Hidden is asked for.
    QCOMPARE(QDir(m_dir.path()).entryList({".alle.pdf.*"}, QDir::Files | QDir::Hidden), QStringList());

    // Both written when both can be.
    const QString svgDa = m_dir.filePath("alle.svg");
    QCOMPARE(starte({"--ziel", "20", "--pdf", pdf, "--diagramm-svg", svgDa}).rc, 0);
    // The old content, alt, is 3 bytes long; a larger file shows that it was really replaced.
    QVERIFY(QFile(pdf).size() > 3);
    QVERIFY(QFile(svgDa).size() > 0);
}

// Provides main() with the application object that the tests with a window need. It may stand
// before the last functions, because the class above already declares them.
QTEST_MAIN(tst_varno_tabelle)
// "Als CSV speichern …" in the window and --format csv write the same
// file for the same inputs: a saved calculation opened in both, the day of
// the check given to both.
void tst_varno_tabelle::csvWieImFenster_data()
{
    // The record itself is the test data here, as it is saved to a file that both sides read. An
    // invalid date means that the command gets no --datum and the window's date field is left
    // alone.
    QTest::addColumn<Eingabesatz>("satz");
    QTest::addColumn<QDate>("tag");

    const Eingabesatz standard = standardEingaben();
    QTest::newRow("default") << standard << QDate();
    Eingabesatz kubik = standard;
    kubik.Zielmenge = 200'000; // 20 m³/ha
    // The flags beginning with mit say that an optional part of the record is in use. The value is
    // set together with its flag, here as later for field, contents and check.
    kubik.mitZiel = true;
    QTest::newRow("wanted rate in m³/ha") << kubik << QDate();
    Eingabesatz stickstoff = kubik;
    // 70 kg N/ha at the default 3,5 kg/m³ are the same 20 m³/ha as in the row before; what differs
    // is the unit, and with it the caption and one column of the block.
    stickstoff.Zielmenge = 700'000; // 70 kg N/ha
    stickstoff.ZielEinheit = Zieleinheit::KgNJeHektar;
    QTest::newRow("wanted rate in kg N/ha") << stickstoff << QDate();
    Eingabesatz plan = kubik;
    plan.mitFeld = true;
    plan.FeldFlaeche = 125'000; // 12,5 ha
    plan.VolleFaesser = true;
    plan.mitNaehr = true;
    plan.NH4N = 17'000; // 1,7 kg/m³
    QTest::newRow("field plan on whole tanks") << plan << QDate();
    Eingabesatz sperrfrist = kubik;
    sperrfrist.mitDuengung = true;
    sperrfrist.Duengung.pruefen = true;
    sperrfrist.Duengung.nutzung = Nutzung::Gruenland;
    QTest::newRow("check on, closed period") << sperrfrist << QDate(2026, 11, 5);
    Eingabesatz ueber = sperrfrist;
    // The same grassland as in the row before, now in the red area and on a day outside the closed
    // period, so that the cap of 60 applies and the 70 kg N/ha exceed it.
    ueber.Duengung.rotesGebiet = true;
    QTest::newRow("check on, over the cap") << ueber << QDate(2026, 9, 15);
    Eingabesatz planUeber = plan;
    planUeber.mitDuengung = true;
    planUeber.Duengung = ueber.Duengung;
    planUeber.Duengung.guelleart = Guelleart::Rind;
    QTest::newRow("check on, field plan over the cap") << planUeber << QDate(2026, 9, 15);
    Eingabesatz breiten = kubik;
    // Widths with one and with two decimals, such as 12,25, 12,34 and 18,33 m. Window and command
    // have to treat the digits that a field does not show in the same way.
    breiten.Arbeitsbreite = {122'500, 75'000, 123'400, 80'000, 100'000, 125'000, 150'000, 183'300, 240'000};
    QTest::newRow("widths with decimals") << breiten << QDate();
    Eingabesatz abgelehnt = plan;
    // One kg/m³ more NH4-N than N. The row must lead into the branch of the test where both sides
    // refuse the input.
    abgelehnt.NH4N = abgelehnt.NGehalt + 10'000; // more NH4-N than N
    QTest::newRow("refused input") << abgelehnt << QDate();
}

// Saves the record as a calculation, runs the command line on it inside this process, then opens
// the same file in the window and compares. Both read the record back from disk, so values lost in
// saving would affect both alike.
void tst_varno_tabelle::csvWieImFenster()
{
    QFETCH(Eingabesatz, satz);
    QFETCH(QDate, tag);
    // A folder of its own for each row: the window needs the file name VArno.DAT, and QFile::copy
    // does not replace a file that exists.
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString berechnung = ordner.filePath("fall.varno");
    // Saving writes over the bytes last read; none of an earlier row's.
    eingabepufferLeeren();
    QVERIFY(berechnungSpeichern(berechnung, satz));

    // The first entry stands for the name of the program, as in a real call; kommandoLesen expects
    // the options after it.
    QStringList argumente{"varno-tabelle", "--datei", berechnung, "--format", "csv"};
    if (tag.isValid())
        argumente << "--datum" << tag.toString("dd.MM.yyyy");
    Kommando k;
    QString meldung;
    QVERIFY2(kommandoLesen(argumente, k, meldung), qPrintable(meldung));
    QByteArray ausgabe, fehlerausgabe;
    // Asks the check of the field plan itself what to expect, so the row for the refused input
    // needs no message of its own, and the other rows are known to be accepted.
    const std::optional<Feldplanfehler> ablehnung = feldplanPruefen(feldplaneingabenAus(satz));
    {
        // The streams live in a block of their own: a QTextStream passes on its buffer at the
        // latest when it is destroyed, and the two byte arrays are read right after the block.
        QTextStream aus(&ausgabe), fehler(&fehlerausgabe);
        aus.setEncoding(QStringConverter::Utf8);
        fehler.setEncoding(QStringConverter::Utf8);
        QCOMPARE(kommandoAusfuehren(k, aus, fehler), ablehnung ? 2 : 0);
    }
    // Here the window is opened only to compare the refusal, so nothing is saved. The branch ends
    // with a return because there is no CSV to look at.
    if (ablehnung) {
        // Both refuse with the same words, and neither shows a result.
        QCOMPARE(QString::fromUtf8(fehlerausgabe), ablehnung->meldung + u'\n');
        QVERIFY(ausgabe.isEmpty());
        Progpath = ordner.path();
        QVERIFY(QFile::copy(berechnung, ordner.filePath("VArno.DAT")));
        QStringList gesagt;
        // Collects the messages in place of showing them. The comparison with a list of one entry
        // below also requires that the message comes once and not twice.
        const auto hinweise = Hinweisbox::anzeige().ersetzen([&](const QString &t) { gesagt << t; });
        const auto stumm = Toene::wiedergabe().ersetzen([](Ton) {});
        TF_Tabelle fenster;
        QVERIFY(fensterpruefung::fensterOeffnen(&fenster));
        QCOMPARE(gesagt, QStringList{ablehnung->meldung});
        // No result may be held after a refusal; csvSpeichern and the grids would otherwise still
        // have something to work with.
        QVERIFY(!fenster.berechnung().ergebnis());
        fenster.hide();
        return;
    }
    QVERIFY2(fehlerausgabe.isEmpty(), fehlerausgabe.constData());
    // The blocks must be there exactly when the record asks for them. Otherwise two outputs that
    // both lack a block would count as equal further down.
    QCOMPARE(ausgabe.contains("\nDüngeverordnung\n"), satz.Duengung.pruefen);
    QCOMPARE(ausgabe.contains("\nFeldplan\n"), satz.mitFeld);

    // The window opens the same record as its saved inputs.
    Progpath = ordner.path();
    QVERIFY(QFile::copy(berechnung, ordner.filePath("VArno.DAT")));
    const auto keinHinweis = Hinweisbox::anzeige().ersetzen([](const QString &t) { QFAIL(qPrintable(t)); });
    const auto stumm = Toene::wiedergabe().ersetzen([](Ton) {});
    const QString csv = ordner.filePath("fenster.csv");
    // Takes the place of the file dialog and answers with a fixed path, so csvSpeichern runs
    // through without anyone choosing a name.
    const auto antwort = Dateiwahl::dialog().ersetzen(
        [&](QWidget *, const QString &, const QString &, const QString &) { return csv; });
    TF_Tabelle fenster;
    QVERIFY(fensterpruefung::fensterOeffnen(&fenster));
    // The day is entered after opening because it is not taken from the record in this test; the
    // command received the same day through --datum.
    if (tag.isValid())
        teile(&fenster).duengepruefung->datumFeld()->setDate(tag);
    fenster.csvSpeichern();
    // "Tabelle kopieren" of every grid and the listing carry the file's
    // cells, line for line.
    const QStringList csvZeilen = QString::fromUtf8(ausgabe).split(u'\n');
    // Returns the first line of the text that the CSV lacks, or an empty text if all are there.
    // Copied tables separate their cells with tabs and the file with semicolons, so the tabs are
    // exchanged before the search.
    const auto zeilenDa = [&](const QString &text) {
        for (const QString &zeile : text.split(u'\n', Qt::SkipEmptyParts))
            if (!csvZeilen.contains(QString(zeile).replace(u'\t', u';')))
                return zeile;
        return QString();
    };
    // The two tables exist for each record; the grids for the wanted rate and the field plan are
    // added only if the window has such a result.
    QList<Tabellengitter *> gitter{teile(&fenster).StringGrid1, teile(&fenster).StringGrid2};
    if (fenster.zielmenge())
        gitter << teile(&fenster).zielmengenGitter;
    if (fenster.gesetzterFeldplan())
        gitter << teile(&fenster).feldplanSeite->feldplanGitter();
    for (const Tabellengitter *g : gitter) {
        // The plan's grid heads its columns where the file names its block.
        QString text = g->tabellentext();
        // Cuts off the first line of the plan's grid, its column heads, which have no counterpart
        // in the CSV.
        if (g == teile(&fenster).feldplanSeite->feldplanGitter())
            text = text.section(u'\n', 1);
        const QString fehlt = zeilenDa(text);
        QVERIFY2(fehlt.isEmpty(), qPrintable(fehlt));
    }
    const Listeninhalt liste = listeninhaltFuer(fenster.berechnung(), QDateTime::currentDateTime());
    QStringList listenzeilen;
    // The single header row is wrapped in a list so that it can pass through the same loop as the
    // rows of the two tables.
    const QList<QStringList> kopf{liste.kopfzeile};
    for (const QList<QStringList> *zeilen : {&kopf, &liste.zeilenGuelle, &liste.zeilenStickstoff})
        for (const QStringList &zeile : *zeilen) {
            QStringList zellen;
            // The cells of the listing may be padded for printing, while the CSV has none of that,
            // so the blanks at both ends are removed before the comparison.
            for (const QString &zelle : zeile)
                zellen << zelle.trimmed();
            listenzeilen << zellen.join(u'\t');
        }
    // One header plus the rows of both tables without their own heads. With 17 speeds a grid has
    // 18 rows, which makes 1 + 36 − 2 = 35. The count is needed because zeilenDa would not notice
    // rows that are absent.
    QCOMPARE(listenzeilen.size(), 1 + 2 * teile(&fenster).StringGrid1->rowCount() - 2);
    const QString fehlt = zeilenDa(listenzeilen.join(u'\n'));
    QVERIFY2(fehlt.isEmpty(), qPrintable(fehlt));
    fenster.hide();
    QFile datei(csv);
    QVERIFY(datei.open(QIODevice::ReadOnly));
    // The last and strictest check: the file written by the window equals the output of the
    // command byte for byte, including encoding, line breaks and the end of the file.
    QCOMPARE(datei.readAll(), ausgabe);
}

#include "tst_varno_tabelle.moc"

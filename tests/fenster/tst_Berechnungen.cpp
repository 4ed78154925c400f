// Saved calculations in the table window: "Speichern unter …" and
// "Öffnen …" with the file dialog and the question answered as a farmer
// would, files checked byte by byte, and the files that go wrong.

#include "Fensterpruefung.h"
#include "OhneRootRechte.h"
#include "Satzbytes.h"

#include "dateien/Ablageorte.h"
#include "dateien/Berechnungsdatei.h"
#include "Duengepruefungsteil.h"
#include "Feldplanseite.h"
#include "basis/DU_basis.h"
#include "Dateiwahl.h"
#include "dateien/IOFehler.h"
#include "Rueckfrage.h"
#include "dateien/Satzdatei.h"
#include "dateien/VA_Eingabedatei.h"
#include "betrag/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace fensterpruefung;
using satzbytes::satz;
using satzbytes::standardName;
using satzbytes::standardWerte;

Q_DECLARE_METATYPE(Rueckfrage::Antwort)

namespace {

QByteArray dateiInhalt(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

void dateiSchreiben(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(inhalt), inhalt.size());
}

// A record whose reserve holds the wanted rate, blocks of other features
// and bytes nobody knows, all of which must go from file to file.
QByteArray satzMitBloecken(const QByteArray &name, std::array<Betrag, 15> werte)
{
    QByteArray s = satz(name, werte);
    const QByteArray reserve = QByteArray("ZIEL\x01", 5) + QByteArray::fromHex("40420F0000000000") // 100,00 m³/ha
        + QByteArray("FELD\x06", 5) + QByteArray("\x01\x02\x03\x04\x05\x06", 6)
        + QByteArray("NAEH\x03", 5) + QByteArray("\x07\x08\x09", 3)
        + QByteArray("DUEV\x02", 5) + QByteArray("\x0A\x0B", 2)
        + QByteArray("xyz\xFF\xFE", 5);
    s.replace(181, reserve.size(), reserve);
    return s;
}

// A record of the default inputs under `name` whose reserve begins with
// `bloecke`, zero behind them.
QByteArray satzMitReserve(const QByteArray &name, const QByteArray &bloecke)
{
    QByteArray s = satz(name, standardWerte);
    s.replace(181, bloecke.size(), bloecke);
    return s;
}

QByteArray betrag(Betrag b)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian<qint64>(b, bytes.data());
    return bytes;
}

QByteArray zielBlock(Betrag menge)
{
    return QByteArray("ZIEL\x01", 5) + betrag(menge);
}

// "DUEV": the switches, land use, crop and slurry kind, then the region.
QByteArray duevBlock(const QByteArray &kopf, const QByteArray &region)
{
    return QByteArray("DUEV\x1c", 5) + kopf + region.leftJustified(24, '\0', true);
}

} // namespace

class tst_Berechnungen : public QObject
{
    Q_OBJECT
    std::unique_ptr<fensterpruefung::Tabellenfenster> m_t;
    TF_Tabelle *m_f = nullptr;
    // What the next file dialog answers, and what it was shown.
    QString m_gewaehlt;
    QString m_dialogVorschlag;
    const Dateiwahl::Dialog::Ersatz m_speichern{
        Dateiwahl::dialog(), [this](QWidget *, const QString &, const QString &vorschlag, const QString &filter) {
            m_dialogVorschlag = vorschlag;
            return filter.contains("*.varno") ? std::exchange(m_gewaehlt, QString()) : QString();
        }};
    const Dateiwahl::Dialog::Ersatz m_oeffnen{
        Dateiwahl::oeffnenDialog(), [this](QWidget *, const QString &, const QString &ordner, const QString &filter) {
            m_dialogVorschlag = ordner;
            return filter.contains("*.varno") ? std::exchange(m_gewaehlt, QString()) : QString();
        }};

    QString ordner() const { return berechnungsordner(); }
    QString pfad(const QString &name) const { return QDir(ordner()).filePath(name + ".varno"); }

    void eintippen(QLineEdit *feld, const QString &text)
    {
        QVERIFY(m_t->eintippen(feld, text, Qt::Key_Tab));
    }
    void speichernUnter(const QString &datei)
    {
        m_gewaehlt = datei;
        QTest::mouseClick(teile(m_f).speichernKnopf, Qt::LeftButton);
    }
    void oeffnen(const QString &datei)
    {
        m_gewaehlt = datei;
        QTest::mouseClick(teile(m_f).oeffnenKnopf, Qt::LeftButton);
    }
    QString titel(const QString &name) const
    {
        return QStringLiteral("Tabelle für die Güllefasseinstellung") + (name.isEmpty() ? QString() : " – " + name);
    }

private slots:
    void initTestCase() { setzeDeutscheFormate(); }
    void init()
    {
        // No code of an earlier test's file left for this one.
        Satzdatei::ergebnisNehmen();
        const QString fehler = fensterpruefung::fensterFuerTest(m_t, m_f);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }
    void cleanup()
    {
        QFile::setPermissions(ordner(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        fensterpruefung::fensterNachTest(m_t, m_f);
    }

    void zweiFaesser();
    void reserveBloeckeBleiben();
    void fragenBeimSchliessen_data();
    void fragenBeimSchliessen();
    void schlechteDatei_data();
    void schlechteDatei();
    void nichtSchreibbar();
    void nichtsVonDerVorigen();
    void unveraendertBleibtDerBlock_data();
    void unveraendertBleibtDerBlock();
    void feldplanOhnePlatz();
};

// Two tankers saved and switched between, as a contractor does.
void tst_Berechnungen::zweiFaesser()
{
    QCOMPARE(m_f->windowTitle(), titel(""));
    eintippen(teile(m_f).Edit1, "Fass 18 m³");
    eintippen(teile(m_f).tinputCur1, "18000");
    speichernUnter(pfad("Fass 18 m³"));
    // The dialog suggested the calculation's name in "Berechnungen".
    QCOMPARE(m_dialogVorschlag, pfad("Fass 18 m³"));
    QVERIFY(QFileInfo(ordner()).isDir());
    QVERIFY(m_t->hinweise.isEmpty());
    std::array<Betrag, 15> werte18 = standardWerte;
    werte18[0] = 180'000'000;
    QCOMPARE(dateiInhalt(pfad("Fass 18 m³")), satz(Windows1252::kodieren(u"Fass 18 m³"), werte18));
    QCOMPARE(m_f->windowTitle(), titel("Fass 18 m³"));

    // The second one typed over the first and saved under a name without
    // its ending, which is added.
    eintippen(teile(m_f).Edit1, "Fass 12 m³");
    eintippen(teile(m_f).tinputCur1, "12000");
    eintippen(teile(m_f).tinputCur2, "150");
    speichernUnter(QDir(ordner()).filePath("Fass 12 m³"));
    // The name was changed: the dialog suggests the new one.
    QCOMPARE(m_dialogVorschlag, pfad("Fass 12 m³"));
    QVERIFY(m_t->fragen.isEmpty());
    QCOMPARE(m_f->windowTitle(), titel("Fass 12 m³"));
    std::array<Betrag, 15> werte12 = standardWerte;
    werte12[0] = 120'000'000;
    werte12[1] = 1'500'000;
    QCOMPARE(dateiInhalt(pfad("Fass 12 m³")), satz(Windows1252::kodieren(u"Fass 12 m³"), werte12));
    QCOMPARE(dateiInhalt(pfad("Fass 18 m³")), satz(Windows1252::kodieren(u"Fass 18 m³"), werte18));

    // Unchanged since saving: opening the other asks nothing.
    oeffnen(pfad("Fass 18 m³"));
    QVERIFY(m_t->fragen.isEmpty());
    QCOMPARE(m_dialogVorschlag, ordner());
    QCOMPARE(m_f->windowTitle(), titel("Fass 18 m³"));
    QCOMPARE(teile(m_f).Edit1->text(), QString("Fass 18 m³"));
    QCOMPARE(teile(m_f).tinputCur1->text().trimmed(), QString("18.000,00"));
    QCOMPARE(teile(m_f).tinputCur2->text().trimmed(), QString("210,00"));
    QString abweichung = gridsAbweichung(m_f);
    QVERIFY2(abweichung.isEmpty(), qPrintable(abweichung));

    // Changed, and the changes let go.
    eintippen(teile(m_f).tinputCur2, "180");
    m_t->antwort = Rueckfrage::Antwort::Nein;
    oeffnen(pfad("Fass 12 m³"));
    QCOMPARE(m_t->fragen, QStringList{"Änderungen an „Fass 18 m³“ speichern?"});
    QCOMPARE(m_f->windowTitle(), titel("Fass 12 m³"));
    QCOMPARE(teile(m_f).tinputCur1->text().trimmed(), QString("12.000,00"));
    QCOMPARE(teile(m_f).tinputCur2->text().trimmed(), QString("150,00"));
    abweichung = gridsAbweichung(m_f);
    QVERIFY2(abweichung.isEmpty(), qPrintable(abweichung));
    QCOMPARE(dateiInhalt(pfad("Fass 18 m³")), satz(Windows1252::kodieren(u"Fass 18 m³"), werte18));

    // Changed, and kept: "Ja" saves before the other opens.
    eintippen(teile(m_f).tinputCur3, "4");
    m_t->antwort = Rueckfrage::Antwort::Ja;
    oeffnen(pfad("Fass 18 m³"));
    QCOMPARE(m_t->fragen.size(), 2);
    QCOMPARE(m_t->fragen.last(), QString("Änderungen an „Fass 12 m³“ speichern?"));
    werte12[2] = 40'000;
    QCOMPARE(dateiInhalt(pfad("Fass 12 m³")), satz(Windows1252::kodieren(u"Fass 12 m³"), werte12));
    QCOMPARE(m_f->windowTitle(), titel("Fass 18 m³"));

    // "Abbrechen" keeps the file open and what is on screen.
    eintippen(teile(m_f).tinputCur3, "5");
    m_t->antwort = Rueckfrage::Antwort::Abbrechen;
    oeffnen(pfad("Fass 12 m³"));
    QCOMPARE(m_t->fragen.size(), 3);
    QCOMPARE(m_f->windowTitle(), titel("Fass 18 m³"));
    QCOMPARE(teile(m_f).tinputCur3->text().trimmed(), QString("5,00"));
    QVERIFY(m_t->hinweise.isEmpty());
}

void tst_Berechnungen::reserveBloeckeBleiben()
{
    QVERIFY(QDir().mkpath(ordner()));
    const QByteArray gespeichert = satzMitBloecken("Fass mit Feldplan", standardWerte);
    dateiSchreiben(pfad("Feldplan"), gespeichert);
    oeffnen(pfad("Feldplan"));
    QVERIFY2(m_t->hinweise.isEmpty(), qPrintable(m_t->hinweise.join('/')));
    QCOMPARE(teile(m_f).Edit1->text(), QString("Fass mit Feldplan"));
    QCOMPARE(teile(m_f).zielmengenFeld->text().trimmed(), QString("100,00"));

    // Saved under another name, the record goes out byte for byte.
    speichernUnter(pfad("Kopie"));
    QCOMPARE(dateiInhalt(pfad("Kopie")), gespeichert);
    // A change rewrites the amounts, and every block stays.
    eintippen(teile(m_f).tinputCur1, "9000");
    speichernUnter(pfad("Kopie"));
    std::array<Betrag, 15> werte = standardWerte;
    werte[0] = 90'000'000;
    QCOMPARE(dateiInhalt(pfad("Kopie")), satzMitBloecken("Fass mit Feldplan", werte));

    // Closing saves "VArno.DAT" as ever: the same record.
    QTest::mouseClick(teile(m_f).BitBtn1, Qt::LeftButton);
    QVERIFY(m_t->fragen.isEmpty());
    QCOMPARE(dateiInhalt(eingabeDateiname()), satzMitBloecken("Fass mit Feldplan", werte));
}

void tst_Berechnungen::fragenBeimSchliessen_data()
{
    QTest::addColumn<Rueckfrage::Antwort>("antwort");
    QTest::addColumn<bool>("geschlossen");
    QTest::addColumn<Betrag>("inDerDatei");

    QTest::newRow("Ja saves and closes") << Rueckfrage::Antwort::Ja << true << Betrag(70'000'000);
    QTest::newRow("Nein closes") << Rueckfrage::Antwort::Nein << true << Betrag(60'000'000);
    QTest::newRow("Abbrechen stays open") << Rueckfrage::Antwort::Abbrechen << false << Betrag(60'000'000);
}

void tst_Berechnungen::fragenBeimSchliessen()
{
    QFETCH(Rueckfrage::Antwort, antwort);
    QFETCH(bool, geschlossen);
    QFETCH(Betrag, inDerDatei);

    speichernUnter(pfad("Fass"));
    // Unchanged: no question.
    QTest::mouseClick(teile(m_f).BitBtn1, Qt::LeftButton);
    QVERIFY(!m_f->isVisible());
    QVERIFY(m_t->fragen.isEmpty());
    QVERIFY(fensterOeffnen(m_f));
    QCOMPARE(m_f->windowTitle(), titel("Fass"));

    eintippen(teile(m_f).tinputCur1, "7000");
    m_t->antwort = antwort;
    // The window's close box goes the same way as "Ende".
    m_f->close();
    QCOMPARE(m_t->fragen, QStringList{"Änderungen an „Fass“ speichern?"});
    QCOMPARE(!m_f->isVisible(), geschlossen);
    std::array<Betrag, 15> werte = standardWerte;
    werte[0] = inDerDatei;
    QCOMPARE(dateiInhalt(pfad("Fass")), satz("Rinderg\xFClle", werte));
    // "VArno.DAT" keeps what the window left: the changes, unless "Nein"
    // dropped them or the window stays open.
    QCOMPARE(dateiInhalt(eingabeDateiname()), satz("Rinderg\xFClle", werte));
    QVERIFY(m_t->hinweise.isEmpty());
    if (!geschlossen)
        return;

    // Opened again, the window shows what the file holds and has nothing
    // to ask.
    QVERIFY(fensterOeffnen(m_f));
    QCOMPARE(m_f->windowTitle(), titel("Fass"));
    QCOMPARE(feldwert(teile(m_f).tinputCur1), inDerDatei);
    QTest::mouseClick(teile(m_f).BitBtn1, Qt::LeftButton);
    QVERIFY(!m_f->isVisible());
    QCOMPARE(m_t->fragen.size(), 1);
    QCOMPARE(dateiInhalt(pfad("Fass")), satz("Rinderg\xFClle", werte));
}

void tst_Berechnungen::schlechteDatei_data()
{
    QTest::addColumn<QByteArray>("inhalt"); // null: no such file
    QTest::addColumn<int>("code");          // 0: no calculation

    const QByteArray gut = satz("Fass", standardWerte);
    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    while (pdf.size() < 68 * 1024)
        pdf += "0000000010 00000 n \n";
    QByteArray text = "Liebe Nachbarn, am Samstag wird die Gülle gefahren. ";
    text = text.repeated(6).left(281);
    QByteArray zufall(281, '\0');
    QRandomGenerator zahlen(30);
    for (char &c : zufall)
        c = char(zahlen.bounded(256));
    QByteArray zuHoch = gut;
    zuHoch.replace(61, 8, QByteArray::fromHex("00407A10F35A0000")); // 10 000 000 000 l
    QTest::newRow("100 bytes") << QByteArray(100, 'x') << 0;
    QTest::newRow("empty file") << QByteArray("") << 0;
    QTest::newRow("PDF") << pdf << 0;
    QTest::newRow("text of one record's length") << text << 0;
    QTest::newRow("random bytes") << zufall << 0;
    QTest::newRow("name length 61") << satz("Fass", standardWerte, 61) << 0;
    QTest::newRow("an amount beyond its field") << zuHoch << 0;
    QTest::newRow("a record and one byte more") << gut + 'x' << 0;
    QTest::newRow("gone") << QByteArray() << 2;
}

void tst_Berechnungen::schlechteDatei()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(int, code);

    speichernUnter(pfad("Gut"));
    const QByteArray gut = dateiInhalt(pfad("Gut"));
    const Fensterstand vorher = stand(m_f);
    const QString schlecht = pfad("Schlecht");
    if (!inhalt.isNull())
        dateiSchreiben(schlecht, inhalt);
    oeffnen(schlecht);
    // Nothing on screen changes, and the file open before stays the one
    // open; a file message keeps the end of the path.
    const QString meldung = code ? ioFehlerMeldungMitPfadende(code, schlecht) : keineBerechnungMeldung(schlecht);
    QCOMPARE(m_t->hinweise, QStringList{meldung});
    QVERIFY(meldung.endsWith(code ? "/Berechnungen/Schlecht.varno nicht gefunden" : "/Schlecht.varno“ ist keine Varno-Berechnung."));
    QCOMPARE(stand(m_f), vorher);
    QCOMPARE(m_f->windowTitle(), titel("Gut"));
    QCOMPARE(m_f->berechnungsdatei(), pfad("Gut"));
    if (inhalt.isEmpty())
        return;

    // Nor is it written over by saving under its name, or by closing
    // after a change.
    speichernUnter(schlecht);
    QCOMPARE(m_t->hinweise, (QStringList{meldung, meldung}));
    QCOMPARE(m_f->berechnungsdatei(), pfad("Gut"));
    eintippen(teile(m_f).tinputCur1, "7000");
    m_t->antwort = Rueckfrage::Antwort::Ja;
    QTest::mouseClick(teile(m_f).BitBtn1, Qt::LeftButton);
    QVERIFY(!m_f->isVisible());
    QCOMPARE(dateiInhalt(schlecht), inhalt);
    QVERIFY(dateiInhalt(pfad("Gut")) != gut);
}

void tst_Berechnungen::nichtSchreibbar()
{
    eintippen(teile(m_f).Edit1, "Fass");
    speichernUnter(pfad("Fass"));
    const QByteArray vorher = dateiInhalt(pfad("Fass"));
    QCOMPARE(vorher.size(), 281);
    eintippen(teile(m_f).tinputCur1, "7000");
    QCOMPARE(::chmod(QFile::encodeName(ordner()).constData(), 0500), 0);
    OhneRootRechte ohneRoot;
    if (!ohneRoot.wirksam())
        QSKIP("running as root and unable to drop the rights that bypass permission bits");

    // A new file in a folder that takes none: said in German, no file.
    speichernUnter(pfad("Neu"));
    QCOMPARE(m_t->hinweise, QStringList{ioFehlerMeldungMitPfadende(5, pfad("Neu"))});
    QVERIFY(!QFile::exists(pfad("Neu")));
    QCOMPARE(m_f->windowTitle(), titel("Fass"));

    // Saving the open one on closing fails the same way: the old file
    // stays whole, and the window stays open with the changes on screen.
    m_t->antwort = Rueckfrage::Antwort::Ja;
    QTest::mouseClick(teile(m_f).BitBtn1, Qt::LeftButton);
    QCOMPARE(m_t->hinweise.size(), 2);
    QCOMPARE(m_t->hinweise.last(), ioFehlerMeldungMitPfadende(5, pfad("Fass")));
    QVERIFY(m_f->isVisible());
    QCOMPARE(dateiInhalt(pfad("Fass")), vorher);
    QCOMPARE(teile(m_f).tinputCur1->text().trimmed(), QString("7.000,00"));
    QCOMPARE(QDir(ordner()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Fass.varno"});
}

// One calculation's settings must not leak into the next: A uses every
// feature, B only a wanted rate.
void tst_Berechnungen::nichtsVonDerVorigen()
{
    QVERIFY(QDir().mkpath(ordner()));
    const QByteArray feld = QByteArray("FELD\x12", 5) + betrag(125'000) + betrag(100'000) + QByteArray("\x05\x01", 2);
    const QByteArray naehr = QByteArray("NAEH\x18", 5) + betrag(20'000) + betrag(15'000) + betrag(40'000);
    // Checked, grassland, red area, slope.
    const QByteArray duev = duevBlock(QByteArray("\x15\x02\x00\x00", 4), "Bund (D\xc3\xbcV)");
    const QByteArray a = satzMitReserve("A", zielBlock(1'000'000) + feld + naehr + duev);
    const QByteArray b = satzMitReserve("B", zielBlock(200'000));
    dateiSchreiben(pfad("A"), a);
    dateiSchreiben(pfad("B"), b);

    oeffnen(pfad("A"));
    QVERIFY(teile(m_f).duengepruefung->pruefenFeld()->isChecked());
    oeffnen(pfad("B"));
    QVERIFY2(m_t->hinweise.isEmpty(), qPrintable(m_t->hinweise.join('/')));
    QCOMPARE(m_f->windowTitle(), titel("B"));
    const Duengeeinstellungen d = teile(m_f).duengepruefung->einstellungen();
    QVERIFY(!d.pruefen);
    QVERIFY(!d.rotesGebiet);
    QCOMPARE(d.hangneigung, Hangneigung::Unter5);
    QCOMPARE(d.nutzung, Nutzung::Ackerland);
    QVERIFY(m_f->ueberGrenze().isEmpty());
    QCOMPARE(feldwert(teile(m_f).feldplanSeite->flaecheFeld()), 0);
    QCOMPARE(feldwert(teile(m_f).feldplanSeite->nh4nFeld()), 0);
    QVERIFY(!teile(m_f).feldplanSeite->volleFaesserBox()->isChecked());
    QVERIFY(!m_f->gesetzterFeldplan());

    // B's copy holds B's record and nothing of A; so does the window's
    // own file on closing.
    speichernUnter(pfad("B Kopie"));
    QCOMPARE(dateiInhalt(pfad("B Kopie")).toHex(' '), b.toHex(' '));
    QTest::mouseClick(teile(m_f).BitBtn1, Qt::LeftButton);
    QVERIFY(m_t->fragen.isEmpty());
    QCOMPARE(dateiInhalt(eingabeDateiname()).toHex(' '), b.toHex(' '));

    // And back: A comes whole again.
    QVERIFY(fensterOeffnen(m_f));
    oeffnen(pfad("A"));
    QVERIFY(teile(m_f).duengepruefung->pruefenFeld()->isChecked());
    speichernUnter(pfad("A Kopie"));
    QCOMPARE(dateiInhalt(pfad("A Kopie")).toHex(' '), a.toHex(' '));
}

// A "DUEV" block the window cannot show as it stands (a region its rules
// do not hold, codes of a newer Varno) survives opening and closing byte
// for byte; a setting the farmer changes is the only one written.
void tst_Berechnungen::unveraendertBleibtDerBlock_data()
{
    QTest::addColumn<QByteArray>("kopf");
    QTest::addColumn<QByteArray>("region");
    QTest::addColumn<bool>("kaputteRegeln"); // the user's rules file unusable
    QTest::addColumn<bool>("rotKlicken");    // the farmer ticks or unticks "rotes Gebiet"

    const QByteArray gruenland("\x01\x02\x00\x00", 4);
    QTest::newRow("region of a broken rules file") << gruenland << QByteArray("Testland") << true << false;
    QTest::newRow("unknown region") << gruenland << QByteArray("Mars") << false << false;
    QTest::newRow("codes this version does not know")
        << QByteArray("\x81\x07\x09\xC8", 4) << QByteArray("Bund (D\xc3\xbcV)\0xyz", 14) << false << false;
    QTest::newRow("red area ticked, the region stays") << gruenland << QByteArray("Mars") << false << true;
    QTest::newRow("red area ticked, unknown codes stay")
        << QByteArray("\x81\x07\x09\xC8", 4) << QByteArray("Testland") << true << true;
}

void tst_Berechnungen::unveraendertBleibtDerBlock()
{
    QFETCH(QByteArray, kopf);
    QFETCH(QByteArray, region);
    QFETCH(bool, kaputteRegeln);
    QFETCH(bool, rotKlicken);

    if (kaputteRegeln) {
        QVERIFY(QDir().mkpath(Ablageorte::benutzerdatenordner()));
        dateiSchreiben(Ablageorte::benutzerdatenordner() + "/duengeverordnung.json", "{ \"regionen\": [");
    }
    const QByteArray gespeichert = satzMitReserve(standardName, zielBlock(200'000) + duevBlock(kopf, region));
    dateiSchreiben(eingabeDateiname(), gespeichert);
    // A window of its own, which reads the rules anew and the record on
    // opening.
    QVERIFY(m_t->neuOeffnen());
    m_f = m_t->fenster();
    QCOMPARE(m_t->hinweise.size(), kaputteRegeln ? 1 : 0);
    QVERIFY(teile(m_f).duengepruefung->pruefenFeld()->isChecked());

    QByteArray soll = gespeichert;
    if (rotKlicken) {
        teile(m_f).PageControl1->setCurrentWidget(teile(m_f).feldplanSeite);
        QCheckBox *rot = teile(m_f).duengepruefung->rotesGebietFeld();
        QTRY_VERIFY(rot->isVisible());
        QTest::mouseClick(rot, Qt::LeftButton, {}, QPoint(8, rot->height() / 2));
        QVERIFY(rot->isChecked());
        soll[181 + 13 + 5] = char(soll[181 + 13 + 5] | 0x04); // behind ZIEL, DUEV's tag and length
        // A setting changed: the older block grows by no distance to water
        // and its byte of bits (the slope box as its class), into the
        // reserve's last zero bytes.
        soll[181 + 13 + 4] = 0x1e;
        const char bits = (soll[181 + 13 + 5] & 0x10) ? 0x10 : 0x00;
        soll.insert(181 + 13 + 5 + 28, QByteArray("\xff", 1) + QByteArray(1, bits));
        soll.chop(2);
    }
    QTest::mouseClick(teile(m_f).BitBtn1, Qt::LeftButton);
    QVERIFY(!m_f->isVisible());
    QCOMPARE(dateiInhalt(eingabeDateiname()).toHex(' '), soll.toHex(' '));
    QCOMPARE(m_t->hinweise.size(), kaputteRegeln ? 1 : 0);
}

// A newer Varno's "FELD" block of another length leaves no room for the
// plan typed in: said once, and the block stays.
void tst_Berechnungen::feldplanOhnePlatz()
{
    QVERIFY(QDir().mkpath(ordner()));
    const QByteArray neuer = QByteArray("FELD\x14", 5) + QByteArray::fromHex("0102030405060708090A0B0C0D0E0F1011121314");
    const QByteArray gespeichert = satzMitReserve("Neu", zielBlock(200'000) + neuer);
    dateiSchreiben(pfad("Neu"), gespeichert);
    oeffnen(pfad("Neu"));
    QVERIFY(m_t->hinweise.isEmpty());

    teile(m_f).PageControl1->setCurrentWidget(teile(m_f).feldplanSeite);
    eintippen(teile(m_f).feldplanSeite->flaecheFeld(), "12,5");
    QVERIFY(m_f->gesetzterFeldplan());
    m_t->antwort = Rueckfrage::Antwort::Ja;
    speichernUnter(pfad("Kopie"));
    const QString meldung = "Der Feldplan kann in dieser Datei nicht gespeichert werden: Der Platz dafür ist von "
                            "Angaben belegt, die diese Varno-Version nicht kennt.";
    QCOMPARE(m_t->hinweise, QStringList{meldung});
    QCOMPARE(dateiInhalt(pfad("Kopie")).mid(181).toHex(' '), gespeichert.mid(181).toHex(' '));
    // Closing saves again without a second word.
    QTest::mouseClick(teile(m_f).BitBtn1, Qt::LeftButton);
    QVERIFY(!m_f->isVisible());
    QCOMPARE(m_t->hinweise, QStringList{meldung});
    QCOMPARE(dateiInhalt(eingabeDateiname()).mid(181).toHex(' '), gespeichert.mid(181).toHex(' '));
}

QTEST_MAIN(tst_Berechnungen)
#include "tst_Berechnungen.moc"

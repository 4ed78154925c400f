#include "isoxml/Aufgabendatei.h"

#include "dateien/IOFehler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The terminal's texts hold 32 characters; XML has no room for control
// characters.
QString terminalText(const QString &text, const QString &ersatz)
{
    QString sauber;
    int zeichen = 0;
    for (qsizetype i = 0; i < text.size() && zeichen < 32; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            sauber += c;
            sauber += text[++i];
        } else if (c.isSurrogate() || c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)
                   || c.unicode() >= 0xFFFE) {
            sauber += u' ';
        } else {
            sauber += c;
        }
        ++zeichen;
    }
    sauber = sauber.trimmed();
    return sauber.isEmpty() ? ersatz : sauber;
}

QString grad(double wert)
{
    return QString::number(wert, 'f', 9);
}

void ringSchreiben(QXmlStreamWriter &xml, const Ring &ring, const char *art)
{
    xml.writeStartElement("LSG"_L1);
    xml.writeAttribute("A"_L1, QLatin1StringView(art));
    for (const Geopunkt &p : ring) {
        xml.writeEmptyElement("PNT"_L1);
        xml.writeAttribute("A"_L1, "2"_L1);
        xml.writeAttribute("C"_L1, grad(p.breite));
        xml.writeAttribute("D"_L1, grad(p.laenge));
    }
    xml.writeEndElement();
}

QString mengeText(Betrag menge)
{
    // Wide enough for any rate: a narrow width turns the number into its
    // scientific form ("2,5E2").
    return BetragAlsText(20, 2, menge).trimmed();
}

// The task's value for a rate: mm³/m² at 0,01, so 1 m³/ha is 10 000 000.
qint64 prozesswert(Betrag menge)
{
    return menge * 1000;
}

QString schonDa(const QString &pfad)
{
    return meldungMitPfad(u"Die Datei "_s, pfad, u" gibt es schon."_s);
}

QString schreibfehler(const QString &pfad, int fehlernummer)
{
    const int code = fehlernummer == ENOSPC ? 112 : (fehlernummer == EACCES || fehlernummer == EROFS) ? 5 : 101;
    return ioFehlerMeldungMitPfadende(code, pfad);
}

} // namespace

QByteArray aufgabeAlsXml(const Auftrag &auftrag, Aufgabenversion version, QString &meldung)
{
    if (auftrag.menge <= 0) {
        meldung = u"Für den Auftrag fehlt die Menge je Hektar."_s;
        return {};
    }
    if (auftrag.menge > hoechsteAufgabenmenge) {
        meldung = u"%1 m³/ha sind für das Terminal zu viel: höchstens %2 m³/ha."_s.arg(
            mengeText(auftrag.menge), mengeText(hoechsteAufgabenmenge));
        return {};
    }
    if (auftrag.flaeche < 0 || auftrag.flaeche > 4294967294LL) {
        meldung = u"Die Fläche des Schlags lässt sich dem Terminal nicht übergeben."_s;
        return {};
    }
    const bool v4 = version == Aufgabenversion::V4_3;
    const bool mitBetrieb = !auftrag.betrieb.trimmed().isEmpty();

    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("ISO11783_TaskData"_L1);
    xml.writeAttribute("VersionMajor"_L1, v4 ? "4"_L1 : "3"_L1);
    xml.writeAttribute("VersionMinor"_L1, "3"_L1);
    xml.writeAttribute("ManagementSoftwareManufacturer"_L1, "Varno"_L1);
    xml.writeAttribute("ManagementSoftwareVersion"_L1, QStringLiteral(VARNO_VERSION));
    xml.writeAttribute("DataTransferOrigin"_L1, "1"_L1);

    if (mitBetrieb) {
        xml.writeEmptyElement("FRM"_L1);
        xml.writeAttribute("A"_L1, "FRM1"_L1);
        xml.writeAttribute("B"_L1, terminalText(auftrag.betrieb, u"Betrieb"_s));
    }

    xml.writeStartElement("PFD"_L1);
    xml.writeAttribute("A"_L1, "PFD1"_L1);
    xml.writeAttribute("C"_L1, terminalText(auftrag.schlag, u"Schlag"_s));
    xml.writeAttribute("D"_L1, QString::number(auftrag.flaeche));
    if (mitBetrieb)
        xml.writeAttribute("F"_L1, "FRM1"_L1);
    for (const Feldteil &teil : auftrag.grenze) {
        xml.writeStartElement("PLN"_L1);
        xml.writeAttribute("A"_L1, "1"_L1);
        ringSchreiben(xml, teil.aussen, "1");
        for (const Ring &loch : teil.loecher)
            ringSchreiben(xml, loch, "2");
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeEmptyElement("PDT"_L1);
    xml.writeAttribute("A"_L1, "PDT1"_L1);
    xml.writeAttribute("B"_L1, terminalText(auftrag.produkt, u"Gülle"_s));

    xml.writeEmptyElement("VPN"_L1);
    xml.writeAttribute("A"_L1, "VPN1"_L1);
    xml.writeAttribute("B"_L1, "0"_L1);
    xml.writeAttribute("C"_L1, "0.0000001"_L1);
    xml.writeAttribute("D"_L1, "2"_L1);
    xml.writeAttribute("E"_L1, u"m³/ha"_s);

    xml.writeStartElement("TSK"_L1);
    xml.writeAttribute("A"_L1, "TSK1"_L1);
    xml.writeAttribute("B"_L1, terminalText(auftrag.schlag, u"Schlag"_s));
    if (mitBetrieb)
        xml.writeAttribute("D"_L1, "FRM1"_L1);
    xml.writeAttribute("E"_L1, "PFD1"_L1);
    xml.writeAttribute("G"_L1, "1"_L1);
    xml.writeAttribute("H"_L1, "1"_L1);
    xml.writeStartElement("TZN"_L1);
    xml.writeAttribute("A"_L1, "1"_L1);
    xml.writeEmptyElement("PDV"_L1);
    xml.writeAttribute("A"_L1, "0001"_L1);
    xml.writeAttribute("B"_L1, QString::number(prozesswert(auftrag.menge)));
    xml.writeAttribute("C"_L1, "PDT1"_L1);
    xml.writeAttribute("E"_L1, "VPN1"_L1);
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

QStringList aufgabePruefen(const QByteArray &xml, const Auftrag &auftrag)
{
    // Which attributes of which element name an object, and which refer to one.
    static const QHash<QString, QString> kennungen{
        {u"FRM"_s, u"A"_s}, {u"PFD"_s, u"A"_s}, {u"PDT"_s, u"A"_s}, {u"VPN"_s, u"A"_s}, {u"TSK"_s, u"A"_s},
        {u"CTR"_s, u"A"_s}, {u"DVC"_s, u"A"_s}, {u"WKR"_s, u"A"_s}, {u"PGP"_s, u"A"_s}, {u"CTP"_s, u"A"_s}};
    static const QHash<QString, QStringList> verweise{
        {u"FRM"_s, {u"I"_s}},
        {u"PFD"_s, {u"E"_s, u"F"_s, u"G"_s, u"H"_s, u"I"_s}},
        {u"PDT"_s, {u"C"_s, u"D"_s}},
        {u"TSK"_s, {u"C"_s, u"D"_s, u"E"_s, u"F"_s}},
        {u"PDV"_s, {u"C"_s, u"D"_s, u"E"_s}}};

    QStringList fehler;
    QSet<QString> vorhanden;
    QList<QString> gesucht;
    QList<qint64> flaechen;
    QList<qint64> werte;
    QXmlStreamReader leser(xml);
    while (!leser.atEnd()) {
        if (leser.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = leser.name().toString();
        const QXmlStreamAttributes attribute = leser.attributes();
        if (kennungen.contains(name))
            vorhanden.insert(attribute.value(kennungen[name]).toString());
        for (const QString &attribut : verweise.value(name)) {
            if (attribute.hasAttribute(attribut))
                gesucht.append(attribute.value(attribut).toString());
        }
        if (name == "PFD"_L1)
            flaechen.append(attribute.value("D"_L1).toLongLong());
        if (name == "PDV"_L1 && attribute.value("A"_L1) == "0001"_L1)
            werte.append(attribute.value("B"_L1).toLongLong());
    }
    if (leser.hasError()) {
        fehler.append(u"Die Auftragsdatei ist kein gültiges XML: %1"_s.arg(leser.errorString()));
        return fehler;
    }
    for (const QString &ziel : std::as_const(gesucht)) {
        if (!vorhanden.contains(ziel))
            fehler.append(u"Der Verweis „%1“ führt ins Leere."_s.arg(ziel));
    }
    if (flaechen.size() != 1)
        fehler.append(u"Die Auftragsdatei beschreibt nicht genau einen Schlag."_s);
    else if (std::llabs(flaechen.first() - auftrag.flaeche) > 1)
        fehler.append(u"Die Fläche in der Auftragsdatei (%1 m²) ist nicht die des Schlags (%2 m²)."_s.arg(
            flaechen.first()).arg(auftrag.flaeche));
    if (werte.size() != 1)
        fehler.append(u"Die Auftragsdatei enthält nicht genau eine Menge."_s);
    else if (werte.first() != prozesswert(auftrag.menge))
        fehler.append(u"Die Menge in der Auftragsdatei (%1) ist nicht %2 m³/ha."_s.arg(werte.first()).arg(
            mengeText(auftrag.menge)));
    return fehler;
}

Aufgabenergebnis aufgabeSchreiben(const QString &ordner, const Auftrag &auftrag, bool ueberschreiben,
                                  Aufgabenversion version)
{
    Aufgabenergebnis ergebnis;
    const QString verzeichnis = QDir(ordner).filePath(u"TASKDATA"_s);
    ergebnis.datei = QDir(verzeichnis).filePath(u"TASKDATA.XML"_s);

    const QByteArray text = aufgabeAlsXml(auftrag, version, ergebnis.meldung);
    if (text.isEmpty()) {
        ergebnis.fehler = Aufgabenfehler::ungueltig;
        return ergebnis;
    }
    const QStringList maengel = aufgabePruefen(text, auftrag);
    if (!maengel.isEmpty()) {
        ergebnis.fehler = Aufgabenfehler::ungueltig;
        ergebnis.meldung = maengel.join(u' ');
        return ergebnis;
    }
    if (!ueberschreiben && QFileInfo::exists(ergebnis.datei)) {
        ergebnis.fehler = Aufgabenfehler::vorhanden;
        ergebnis.meldung = schonDa(ergebnis.datei);
        return ergebnis;
    }
    // The stick's folder itself is not made: a mistyped or unmounted one
    // would put the task on the computer's own disk.
    if (!QFileInfo(ordner).isDir()) {
        ergebnis.fehler = Aufgabenfehler::schreibfehler;
        ergebnis.meldung = meldungMitPfad(u"Den Ordner "_s, ordner, u" gibt es nicht."_s);
        return ergebnis;
    }
    errno = 0;
    if (!QDir().mkpath(verzeichnis)) {
        ergebnis.fehler = Aufgabenfehler::schreibfehler;
        ergebnis.meldung = schreibfehler(verzeichnis, errno);
        return ergebnis;
    }

    if (ueberschreiben) {
        QSaveFile datei(ergebnis.datei);
        errno = 0;
        if (!datei.open(QIODevice::WriteOnly) || datei.write(text) != text.size() || !datei.commit()) {
            ergebnis.fehler = Aufgabenfehler::schreibfehler;
            ergebnis.meldung = schreibfehler(ergebnis.datei, errno);
        }
        return ergebnis;
    }
    // Written beside the target and then renamed, which fails rather than
    // replace a file that appeared meanwhile. The renamed file is no longer
    // the temporary one's to remove.
    QTemporaryFile datei(QDir(verzeichnis).filePath(u"TASKDATA.XML.XXXXXX"_s));
    errno = 0;
    bool gut = datei.open() && datei.write(text) == text.size() && datei.flush() && ::fsync(datei.handle()) == 0;
    int nummer = errno;
    if (gut) {
        datei.setAutoRemove(false);
        const QString vorlaeufig = datei.fileName();
        if (!datei.rename(ergebnis.datei)) {
            nummer = errno;
            QFile::remove(vorlaeufig);
            if (QFileInfo::exists(ergebnis.datei)) {
                ergebnis.fehler = Aufgabenfehler::vorhanden;
                ergebnis.meldung = schonDa(ergebnis.datei);
                return ergebnis;
            }
            gut = false;
        }
    }
    if (!gut) {
        ergebnis.fehler = Aufgabenfehler::schreibfehler;
        ergebnis.meldung = schreibfehler(ergebnis.datei, nummer);
    }
    return ergebnis;
}

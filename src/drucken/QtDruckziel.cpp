#include "QtDruckziel.h"

#include "Druckannahme.h"
#include "IOFehler.h"
#include "Satzdatei.h"

#include <QFontMetrics>
#include <QFile>
#include <QPageLayout>

#include <sys/mman.h>
#include <unistd.h>

QFont listenschrift()
{
    QFont schrift(QStringLiteral("DejaVu Sans Mono"));
    schrift.setStyleHint(QFont::Monospace);
    schrift.setFixedPitch(true);
    return schrift;
}

QPen stift(const QColor &farbe, int breite, const QVector<double> &muster, double strecke)
{
    QPen p(farbe, breite);
    if (!muster.isEmpty()) {
        p.setDashPattern(QList<qreal>(muster.begin(), muster.end()));
        p.setDashOffset(strecke / std::max(1, breite));
        // Dashes end flat, so their lengths are what the pattern says.
        p.setCapStyle(Qt::FlatCap);
    }
    return p;
}

QtDruckziel::QtDruckziel() = default;

QtDruckziel::QtDruckziel(const QString &pdfDatei) : m_ohneDialog(true)
{
    drucker().setOutputFormat(QPrinter::PdfFormat);
    drucker().setOutputFileName(pdfDatei);
    drucker().setPageSize(QPageSize(QPageSize::A4));
}

QtDruckziel::~QtDruckziel()
{
    if (m_maler && m_maler->isActive())
        m_maler->end();
    if (m_pdfSpeicher >= 0)
        ::close(m_pdfSpeicher);
}

QtDruckziel::DialogAntwort &QtDruckziel::dialogAntwort()
{
    static DialogAntwort naht([](QtDruckziel &ziel) {
        if (ziel.m_ohneDialog)
            return true;
        return ziel.m_dialog && ziel.m_dialog(ziel.drucker());
    });
    return naht;
}

bool QtDruckziel::dialogBestaetigt()
{
    return dialogAntwort()(*this);
}

void QtDruckziel::setHochformat()
{
    drucker().setPageOrientation(QPageLayout::Portrait);
}

void QtDruckziel::setAuftragstitel(const QString &titel)
{
    m_auftragstitel = titel;
    if (m_drucker)
        m_drucker->setDocName(titel);
}

// Building a QPrinter loads the system's print support (CUPS with its
// libraries) and asks the print server for its printers: a job's or the
// print dialog's few milliseconds, which start-up need not wait for.
QPrinter &QtDruckziel::drucker() const
{
    if (!m_drucker) {
        m_drucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (m_auftragstitel)
            m_drucker->setDocName(*m_auftragstitel);
    }
    return *m_drucker;
}

// The painter's origin is the top-left corner of the printable area, so the
// page is the paint rectangle, in device pixels at the printer's resolution.
int QtDruckziel::seitenbreite() const
{
    return drucker().pageLayout().paintRectPixels(drucker().resolution()).width();
}

int QtDruckziel::seitenhoehe() const
{
    return drucker().pageLayout().paintRectPixels(drucker().resolution()).height();
}

bool QtDruckziel::seiteGewaehlt() const
{
    if (drucker().printRange() != QPrinter::PageRange || drucker().fromPage() <= 0)
        return true;
    return m_seite >= drucker().fromPage() && m_seite <= std::max(drucker().fromPage(), drucker().toPage());
}

void QtDruckziel::beginneAuftrag()
{
    m_fehlgeschlagen = false;
    m_auftragLaeuft = true;
    m_seite = 1;
    m_blattBenutzt = false;
    m_auftragsfehler.clear();
    m_cupsGefragt = false;
    // Qt would open the chosen file itself and follow any link there; it
    // writes into memory instead, and the file is replaced only at the end.
    if (!m_ohneDialog && drucker().outputFormat() == QPrinter::PdfFormat && !drucker().outputFileName().isEmpty()) {
        m_pdfSpeicher = ::memfd_create("varno-druck.pdf", MFD_CLOEXEC);
        if (m_pdfSpeicher < 0) {
            m_fehlgeschlagen = true;
            m_auftragsfehler
                = QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(drucker().outputFileName());
            return;
        }
        m_pdfDatei = drucker().outputFileName();
        drucker().setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(m_pdfSpeicher));
    }
    // A queue that refuses jobs is not sent one: nothing is drawn, and the
    // caller learns why.
    if (drucker().outputFormat() == QPrinter::NativeFormat) {
        m_cupsGefragt = druckannahme::vorher(drucker().printerName(), m_auftragsfehler);
        if (!m_auftragsfehler.isEmpty()) {
            m_fehlgeschlagen = true;
            return;
        }
    }
    // With every page chosen the job starts at once, as a printer expects.
    if (seiteGewaehlt())
        zeichnen();
}

bool QtDruckziel::zeichnen()
{
    if (!m_auftragLaeuft || m_fehlgeschlagen || !seiteGewaehlt())
        return false;
    if (!m_maler) {
        m_maler = std::make_unique<QPainter>();
        if (!m_maler->begin(&drucker())) {
            m_fehlgeschlagen = true;
            m_auftragsfehler = drucker().outputFormat() == QPrinter::PdfFormat
                ? QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(drucker().outputFileName())
                : QStringLiteral("Der Drucker kann den Auftrag nicht beginnen.");
            m_maler.reset();
            return false;
        }
        m_maler->setBackgroundMode(Qt::TransparentMode);
        m_maler->setBrush(m_pinselfarbe);
        stiftAnwenden();
        schriftAnwenden();
    }
    m_blattBenutzt = true;
    return m_maler->isActive();
}

void QtDruckziel::neueSeite()
{
    if (!m_auftragLaeuft)
        return;
    ++m_seite;
    // A page left out of the range takes no sheet: the next chosen page
    // goes onto the sheet that is still empty.
    if (m_maler && m_maler->isActive() && m_blattBenutzt && seiteGewaehlt()) {
        if (!drucker().newPage())
            m_fehlgeschlagen = true;
        m_blattBenutzt = false;
    }
}

void QtDruckziel::beendeAuftrag()
{
    const bool gesendet = m_maler && m_maler->isActive();
    if (gesendet)
        m_maler->end();
    m_maler.reset();
    m_auftragLaeuft = false;
    // Ending the painter is where Qt hands the job to CUPS.
    if (gesendet && m_cupsGefragt) {
        if (const std::optional<QString> grund = druckannahme::nach()) {
            m_fehlgeschlagen = true;
            m_auftragsfehler = *grund;
        }
    }
    if (m_pdfSpeicher >= 0) {
        const QString speicher = drucker().outputFileName();
        drucker().setOutputFileName(m_pdfDatei);
        QFile pdf(speicher);
        if (gesendet && !m_fehlgeschlagen) {
            const QByteArray inhalt = pdf.open(QIODevice::ReadOnly) ? pdf.readAll() : QByteArray();
            if (inhalt.isEmpty() || Satzdatei::alleErsetzen({{m_pdfDatei, inhalt}}) >= 0) {
                m_fehlgeschlagen = true;
                const int code = Satzdatei::ergebnisNehmen();
                m_auftragsfehler = code ? ioFehlerMeldung(code, m_pdfDatei)
                                        : QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(m_pdfDatei);
            }
        }
        ::close(m_pdfSpeicher);
        m_pdfSpeicher = -1;
    }
}

void QtDruckziel::setPinselfarbe(const QColor &farbe)
{
    m_pinselfarbe = farbe;
    if (m_maler && m_maler->isActive())
        m_maler->setBrush(farbe);
}

void QtDruckziel::setStiftfarbe(const QColor &farbe)
{
    m_stiftfarbe = farbe;
    stiftAnwenden();
}

void QtDruckziel::setStiftbreite(int breite)
{
    m_stiftbreite = breite;
    stiftAnwenden();
}

void QtDruckziel::setStrichmuster(const QVector<double> &muster)
{
    m_strichmuster = muster;
    stiftAnwenden();
}

void QtDruckziel::rechteckFuellen(int x, int y, int breite, int hoehe)
{
    if (zeichnen())
        m_maler->fillRect(QRect(x, y, breite, hoehe), m_pinselfarbe);
}

void QtDruckziel::setSchriftgroesse(int punkte)
{
    if (punkte > 0)
        m_schrift.setPointSize(punkte);
    schriftAnwenden();
}

void QtDruckziel::setFett(bool fett)
{
    m_schrift.setBold(fett);
    schriftAnwenden();
}

void QtDruckziel::stiftAnwenden()
{
    if (m_maler && m_maler->isActive())
        m_maler->setPen(stift(m_stiftfarbe, m_stiftbreite, m_strichmuster));
}

void QtDruckziel::schriftAnwenden()
{
    if (m_maler && m_maler->isActive()) {
        m_maler->setFont(m_schrift);
        m_oberlaenge = m_maler->fontMetrics().ascent();
    }
}

void QtDruckziel::textAus(int x, int y, const QString &text)
{
    // Right-aligned cells send their padding one blank at a time; on a
    // transparent background a blank paints nothing, so it is not sent on
    // to the PDF or printer driver at all.
    if (text.trimmed().isEmpty() || !zeichnen())
        return;
    m_maler->drawText(x, y + m_oberlaenge, text);
}

int QtDruckziel::textbreite(const QString &text)
{
    if (m_maler && m_maler->isActive())
        return m_maler->fontMetrics().horizontalAdvance(text);
    return QFontMetrics(m_schrift, &drucker()).horizontalAdvance(text);
}

void QtDruckziel::bewegeZu(int x, int y)
{
    m_stift = QPoint(x, y);
    m_strecke = 0;
}

void QtDruckziel::linieZu(int x, int y)
{
    const QPoint ziel(x, y);
    if (zeichnen()) {
        if (!m_strichmuster.isEmpty())
            m_maler->setPen(stift(m_stiftfarbe, m_stiftbreite, m_strichmuster, m_strecke));
        m_maler->drawLine(m_stift, ziel);
    }
    m_strecke += QLineF(m_stift, ziel).length();
    m_stift = ziel;
}

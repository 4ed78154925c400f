#include "print/QtDruckziel.h"

#include <QFontMetrics>
#include <QPageLayout>

namespace {
std::optional<bool> naechsteAntwort;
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
}

void QtDruckziel::setNaechsteAntwort(bool bestaetigt)
{
    naechsteAntwort = bestaetigt;
}

bool QtDruckziel::dialogBestaetigt()
{
    if (naechsteAntwort) {
        const bool antwort = *naechsteAntwort;
        naechsteAntwort.reset();
        return antwort;
    }
    if (m_ohneDialog)
        return true;
    return m_dialog && m_dialog(drucker());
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

void QtDruckziel::beginneAuftrag()
{
    m_maler = std::make_unique<QPainter>();
    m_fehlgeschlagen = !m_maler->begin(&drucker());
    if (m_fehlgeschlagen)
        return;
    m_maler->setBackgroundMode(Qt::TransparentMode);
    m_maler->setBrush(m_pinselfarbe);
    stiftAnwenden();
    schriftAnwenden();
}

void QtDruckziel::neueSeite()
{
    if (m_maler && m_maler->isActive() && !drucker().newPage())
        m_fehlgeschlagen = true;
}

void QtDruckziel::beendeAuftrag()
{
    if (m_maler && m_maler->isActive())
        m_maler->end();
    m_maler.reset();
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
        m_maler->setPen(QPen(m_stiftfarbe, m_stiftbreite));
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
    if (!m_maler || !m_maler->isActive())
        return;
    // Right-aligned cells send their padding one blank at a time; on a
    // transparent background a blank paints nothing, so it is not sent on
    // to the PDF or printer driver at all.
    if (text.trimmed().isEmpty())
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
}

void QtDruckziel::linieZu(int x, int y)
{
    const QPoint ziel(x, y);
    if (m_maler && m_maler->isActive())
        m_maler->drawLine(m_stift, ziel);
    m_stift = ziel;
}

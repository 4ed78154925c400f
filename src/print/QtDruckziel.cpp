#include "print/QtDruckziel.h"

#include <QFontMetrics>
#include <QPageLayout>

namespace {
std::optional<bool> naechsteAntwort;
}

QtDruckziel::QtDruckziel() = default;

QtDruckziel::QtDruckziel(const QString &pdfDatei) : m_ohneDialog(true)
{
    m_drucker.setOutputFormat(QPrinter::PdfFormat);
    m_drucker.setOutputFileName(pdfDatei);
    m_drucker.setPageSize(QPageSize(QPageSize::A4));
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
    return m_dialog && m_dialog(m_drucker);
}

void QtDruckziel::setHochformat()
{
    m_drucker.setPageOrientation(QPageLayout::Portrait);
}

void QtDruckziel::setAuftragstitel(const QString &titel)
{
    m_drucker.setDocName(titel);
}

// The painter's origin is the top-left corner of the printable area, so the
// page is the paint rectangle, in device pixels at the printer's resolution.
int QtDruckziel::seitenbreite() const
{
    return m_drucker.pageLayout().paintRectPixels(m_drucker.resolution()).width();
}

int QtDruckziel::seitenhoehe() const
{
    return m_drucker.pageLayout().paintRectPixels(m_drucker.resolution()).height();
}

void QtDruckziel::beginneAuftrag()
{
    m_maler = std::make_unique<QPainter>();
    m_fehlgeschlagen = !m_maler->begin(&m_drucker);
    if (m_fehlgeschlagen)
        return;
    m_maler->setBackgroundMode(Qt::TransparentMode);
    m_maler->setBrush(m_pinselfarbe);
    stiftAnwenden();
    schriftAnwenden();
}

void QtDruckziel::neueSeite()
{
    if (m_maler && m_maler->isActive() && !m_drucker.newPage())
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
    return QFontMetrics(m_schrift, &m_drucker).horizontalAdvance(text);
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

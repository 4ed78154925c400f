#include "Malziel.h"

#include "QtDruckziel.h"

Malziel::Malziel(QPainter &maler)
    : m_maler(&maler), m_schrift(maler.font()), m_oberlaenge(maler.fontMetrics().ascent())
{
    stiftAnwenden();
}

Malziel::Malziel(const QFont &schrift, int stiftbreite) : m_stiftbreite(stiftbreite), m_schrift(schrift) {}

int Malziel::seitenbreite() const
{
    const QPainter *maler = offenerMaler();
    return maler && maler->device() ? maler->device()->width() : 0;
}

int Malziel::seitenhoehe() const
{
    const QPainter *maler = offenerMaler();
    return maler && maler->device() ? maler->device()->height() : 0;
}

void Malziel::einstellungenAnwenden()
{
    if (QPainter *maler = offenerMaler())
        maler->setBrush(m_pinselfarbe);
    stiftAnwenden();
    schriftAnwenden();
}

void Malziel::setPinselfarbe(const QColor &farbe)
{
    m_pinselfarbe = farbe;
    if (QPainter *maler = offenerMaler())
        maler->setBrush(farbe);
}

void Malziel::setStiftfarbe(const QColor &farbe)
{
    m_stiftfarbe = farbe;
    stiftAnwenden();
}

void Malziel::setStiftbreite(int breite)
{
    m_stiftbreite = breite;
    stiftAnwenden();
}

void Malziel::setStrichmuster(const QVector<double> &muster)
{
    m_strichmuster = muster;
    stiftAnwenden();
}

void Malziel::stiftAnwenden()
{
    if (QPainter *maler = offenerMaler())
        maler->setPen(stift(m_stiftfarbe, m_stiftbreite, m_strichmuster));
}

void Malziel::schriftAnwenden()
{
    if (QPainter *maler = offenerMaler()) {
        maler->setFont(m_schrift);
        m_oberlaenge = maler->fontMetrics().ascent();
    }
}

void Malziel::rechteckFuellen(int x, int y, int breite, int hoehe)
{
    if (QPainter *maler = malerZumZeichnen())
        maler->fillRect(QRect(x, y, breite, hoehe), maler->brush());
}

void Malziel::setSchriftgroesse(int punkte)
{
    if (punkte > 0)
        m_schrift.setPointSize(punkte);
    schriftAnwenden();
}

void Malziel::setFett(bool fett)
{
    m_schrift.setBold(fett);
    schriftAnwenden();
}

void Malziel::textAus(int x, int y, const QString &text)
{
    // Right-aligned cells send their padding one blank at a time; on a
    // transparent background a blank paints nothing, so it is not sent on
    // to the PDF or printer driver at all.
    if (text.trimmed().isEmpty())
        return;
    if (QPainter *maler = malerZumZeichnen())
        maler->drawText(x, y + m_oberlaenge, text);
}

int Malziel::textbreite(const QString &text)
{
    const QPainter *maler = offenerMaler();
    return maler ? maler->fontMetrics().horizontalAdvance(text) : QFontMetrics(m_schrift).horizontalAdvance(text);
}

void Malziel::bewegeZu(int x, int y)
{
    m_stift = QPoint(x, y);
    m_strecke = 0;
}

void Malziel::linieZu(int x, int y)
{
    const QPoint ziel(x, y);
    if (QPainter *maler = malerZumZeichnen()) {
        if (!m_strichmuster.isEmpty())
            maler->setPen(stift(m_stiftfarbe, m_stiftbreite, m_strichmuster, m_strecke));
        maler->drawLine(m_stift, ziel);
    }
    m_strecke += QLineF(m_stift, ziel).length();
    m_stift = ziel;
}

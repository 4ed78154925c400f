#include "Malziel.h"

#include "QtDruckziel.h"

Malziel::Malziel(QPainter &maler) : m_maler(maler)
{
    stiftAnwenden();
}

int Malziel::seitenbreite() const
{
    return m_maler.device() ? m_maler.device()->width() : 0;
}

int Malziel::seitenhoehe() const
{
    return m_maler.device() ? m_maler.device()->height() : 0;
}

void Malziel::setPinselfarbe(const QColor &farbe)
{
    m_maler.setBrush(farbe);
}

void Malziel::setStiftfarbe(const QColor &farbe)
{
    m_farbe = farbe;
    stiftAnwenden();
}

void Malziel::setStiftbreite(int breite)
{
    m_breite = breite;
    stiftAnwenden();
}

void Malziel::setStrichmuster(const QVector<double> &muster)
{
    m_muster = muster;
    stiftAnwenden();
}

void Malziel::stiftAnwenden()
{
    m_maler.setPen(stift(m_farbe, m_breite, m_muster));
}

void Malziel::rechteckFuellen(int x, int y, int breite, int hoehe)
{
    m_maler.fillRect(QRect(x, y, breite, hoehe), m_maler.brush());
}

void Malziel::setSchriftgroesse(int punkte)
{
    QFont f = m_maler.font();
    if (punkte > 0)
        f.setPointSize(punkte);
    m_maler.setFont(f);
}

void Malziel::setFett(bool fett)
{
    QFont f = m_maler.font();
    f.setBold(fett);
    m_maler.setFont(f);
}

void Malziel::textAus(int x, int y, const QString &text)
{
    m_maler.drawText(x, y + m_maler.fontMetrics().ascent(), text);
}

int Malziel::textbreite(const QString &text)
{
    return m_maler.fontMetrics().horizontalAdvance(text);
}

void Malziel::bewegeZu(int x, int y)
{
    m_stift = QPoint(x, y);
    m_strecke = 0;
}

void Malziel::linieZu(int x, int y)
{
    const QPoint ziel(x, y);
    if (!m_muster.isEmpty())
        m_maler.setPen(stift(m_farbe, m_breite, m_muster, m_strecke));
    m_maler.drawLine(m_stift, ziel);
    m_strecke += QLineF(m_stift, ziel).length();
    m_stift = ziel;
}

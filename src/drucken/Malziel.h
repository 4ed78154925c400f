#pragma once
// Drawing on a QPainter: on screen on one that is already painting (a
// widget, an image), so what is drawn for paper is drawn on screen by the
// same code; the printer (QtDruckziel) draws through it on the painter it
// opens for each page. The canvas keeps its colours, pen and font itself,
// so they last while no painter is open.

#include "Druckziel.h"

#include <QFont>
#include <QPainter>

class Malziel : public virtual Zeichenflaeche
{
public:
    // With the painter's font and a solid black pen one unit wide.
    explicit Malziel(QPainter &maler);

    int seitenbreite() const override;
    int seitenhoehe() const override;
    void setPinselfarbe(const QColor &farbe) override;
    void setStiftfarbe(const QColor &farbe) override;
    void setStiftbreite(int breite) override;
    void setStrichmuster(const QVector<double> &muster) override;
    void rechteckFuellen(int x, int y, int breite, int hoehe) override;
    void setSchriftgroesse(int punkte) override;
    void setFett(bool fett) override;
    void textAus(int x, int y, const QString &text) override;
    int textbreite(const QString &text) override;
    void bewegeZu(int x, int y) override;
    void linieZu(int x, int y) override;

protected:
    // For a canvas whose painter is opened later, page by page.
    Malziel(const QFont &schrift, int stiftbreite);

    // The painter open now, or null; asking opens nothing.
    virtual QPainter *offenerMaler() const { return m_maler; }
    // The painter to draw with, opened where that is how a page begins;
    // null where nothing can be drawn.
    virtual QPainter *malerZumZeichnen() { return m_maler; }
    // Puts the brush, pen and font onto a painter just opened.
    void einstellungenAnwenden();
    const QFont &schrift() const { return m_schrift; }

private:
    void stiftAnwenden();
    void schriftAnwenden();

    QPainter *m_maler = nullptr;
    QColor m_pinselfarbe = Qt::white;
    QColor m_stiftfarbe = Qt::black;
    int m_stiftbreite = 1;
    QVector<double> m_strichmuster;
    QFont m_schrift;
    // Asked once per font instead of once per character of a listing.
    int m_oberlaenge = 0;
    QPoint m_stift;
    // How far the pen has drawn since it was last moved: a dashed curve
    // drawn as many short lines goes on with its pattern from line to line.
    double m_strecke = 0;
};

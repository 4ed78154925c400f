#pragma once
// One of the table window's first two pages: the table of rates per width
// in m³ slurry or in kg N per ha, with the stale notice above the grid and
// the legends of its marks below. The page draws what its calculation
// holds, redrawn on its signals: the rows when computed, the cells near
// the wanted rate in amber and those over the fertiliser cap in red, and
// the greyed texts while the results are stale. No figure is ever read
// back from a cell.

#include "tabelle/Tabellenrechnung.h"

#include <QList>
#include <QPoint>
#include <QSet>
#include <QWidget>

class Berechnung;
class QLabel;
class Tabellengitter;

class Tabellenseite : public QWidget
{
    Q_OBJECT
public:
    // The rows of the table the page shows (Tabelle::mengen or
    // Tabelle::stickstoff).
    using Zeilen = QVector<Tabellenzeile> Tabelle::*;
    Tabellenseite(Zeilen zeilen, QWidget *parent = nullptr);

    // The calculation shown from now on.
    void setBerechnung(Berechnung *berechnung);

    Tabellengitter *gitter() const { return m_gitter; }
    // The cells over the cap, (column, row), as marked now.
    const QSet<QPoint> &ueberGrenze() const { return m_ueber; }

    // The cap's legend and marks as the check's results give them or,
    // before the first computation, its settings alone.
    void pruefungZeigen();

private:
    void tabelleZeigen();
    void markieren();
    void veraltetZeigen(bool veraltet);

    Zeilen m_zeilen;
    Berechnung *m_berechnung = nullptr;
    Tabellengitter *m_gitter;
    QLabel *m_veraltet, *m_legende, *m_grenzLegende;
    // The cells marked now, (column, row).
    QList<QPoint> m_markiert;
    QSet<QPoint> m_ueber;
};

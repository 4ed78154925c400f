#pragma once
// What the table window's pages show of its Berechnung: both grids filled
// from its results, the marks of the wanted rate and of the cap in them,
// the stale greying of every page, and the wanted rate's and the check's
// lines under and beside the grids. The window keeps the fields, buttons
// and dialogs; all this does is draw what the Berechnung holds, so no
// figure is ever read back from a cell.

#include "berechnung/Berechnung.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <array>

class Diagrammseite;
class Feldplanseite;
class Kalibrierseite;
class QLabel;
class QWidget;
class Tabellengitter;
class Zielmengenseite;

class Berechnungsanzeige : public QObject
{
    Q_OBJECT
public:
    // The controls the results go to, in page order.
    struct Seiten {
        std::array<Tabellengitter *, 2> gitter{};
        // Under the two grids: the wanted rate's legend, the cap's legend.
        std::array<QLabel *, 2> legenden{}, grenzLegenden{};
        // Above each page's grid while its table is stale.
        std::array<QLabel *, 4> veraltetHinweise{};
        Zielmengenseite *zielmengenSeite = nullptr;
        Feldplanseite *feldplanSeite = nullptr;
        Kalibrierseite *kalibrierSeite = nullptr;
        Diagrammseite *diagrammSeite = nullptr;
    };

    // Follows the Berechnung's staleness by itself; the window says when
    // new results or new check results are to be drawn, as it has fields
    // of its own to bring in line in between.
    Berechnungsanzeige(Berechnung &berechnung, const Seiten &seiten, QObject *parent = nullptr);

    // One of the two table pages built inside `seite`: the stale notice
    // above the grid, the grid, the legends under it.
    static Tabellengitter *tabellenseiteAufbauen(QWidget *seite, QLabel *&hinweis, QLabel *&legende,
                                                 QLabel *&grenzLegende);

    // The new tables into both grids, the wanted rate's page, the chart,
    // the plan page's widths and the calibration's table.
    void tabellenZeigen();
    // The plan, the check's lines on both pages, the cap's legend, the
    // chart's limits and the marks, as the Berechnung's results (or, before
    // the first computation, its settings alone) give them.
    void pruefungZeigen();
    void veraltetZeigen(bool veraltet);
    bool veraltet() const { return m_veraltet; }
    // The cells over the cap, (column, row) in both grids.
    const QSet<QPoint> &ueberGrenze() const { return m_ueber; }

private:
    void markieren();

    Berechnung &m_berechnung;
    Seiten m_seiten;
    // The cells marked now, (column, row) in both grids.
    QList<QPoint> m_markiert;
    QSet<QPoint> m_ueber;
    bool m_veraltet = false;
};

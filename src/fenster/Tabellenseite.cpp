#include "Tabellenseite.h"

#include "Seitenzeilen.h"
#include "Tabellengitter.h"
#include "berechnung/Berechnung.h"

#include <QBrush>
#include <QLabel>
#include <QTableWidgetItem>
#include <QVBoxLayout>

namespace {

const QString legendeText = QStringLiteral("Fett: Zeile am nächsten an der gewünschten Ausbringmenge");

// The speed a width needs stands out from the rest of its column: black
// on amber whatever the desktop's colours, so a dark palette cannot put
// its light text on the amber.
const QColor markierfarbe(255, 222, 120);
const QColor markierschrift(Qt::black);
// A rate over the fertiliser cap: red on a hatched ground, plain to tell
// from the amber of the wanted rate; a cell that is both keeps the amber
// and gets the red in bold.
const QColor grenzschrift(200, 0, 0);
const QBrush grenzgrund(QColor(235, 140, 140), Qt::BDiagPattern);

} // namespace

Tabellenseite::Tabellenseite(Zeilen zeilen, QWidget *parent)
    : QWidget(parent)
    , m_zeilen(zeilen)
{
    m_gitter = Tabellengitter::imEntwurf(this, 5, tabellenSpalten, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_veraltet = veraltetHinweis(this);
    m_veraltet->setObjectName(QStringLiteral("veraltetHinweis"));
    m_legende = seitenzeile(this, legendeText);
    m_legende->setObjectName(QStringLiteral("legende"));
    layout->addWidget(m_veraltet);
    layout->addWidget(m_gitter, 1);
    layout->addWidget(m_legende);
    m_grenzLegende = seitenzeile(this, QString());
    m_grenzLegende->setObjectName(QStringLiteral("grenzLegende"));
    layout->addWidget(m_grenzLegende);
    m_gitter->zellenLeeren();
}

void Tabellenseite::setBerechnung(Berechnung *berechnung)
{
    m_berechnung = berechnung;
    connect(berechnung, &Berechnung::berechnet, this, [this] {
        tabelleZeigen();
        pruefungZeigen();
    });
    connect(berechnung, &Berechnung::geprueft, this, &Tabellenseite::pruefungZeigen);
    connect(berechnung, &Berechnung::veraltetGeaendert, this, &Tabellenseite::veraltetZeigen);
    if (berechnung->ergebnis()) {
        tabelleZeigen();
        pruefungZeigen();
    }
    veraltetZeigen(berechnung->veraltet());
}

void Tabellenseite::tabelleZeigen()
{
    const Ergebnis &g = *m_berechnung->ergebnis();
    const QVector<Tabellenzeile> zeilen = sichtbareZeilen(g.tabelle.*m_zeilen);
    // One repaint of the window follows the fill; a repaint per cell
    // would only slow the refill down.
    m_gitter->setUpdatesEnabled(false);
    m_gitter->setRowCount(2);
    for (int c = 0; c < tabellenSpalten; ++c)
        m_gitter->zelleSetzen(c, 0, g.tabelle.kopf[size_t(c)]);
    for (int i = 1; i <= zeilen.size(); ++i) {
        if (m_gitter->rowCount() < i + 1)
            m_gitter->setRowCount(i + 1);
        for (int c = 0; c < tabellenSpalten; ++c)
            m_gitter->zelleSetzen(c, i, zeilen[i - 1][size_t(c)]);
    }
    m_gitter->setUpdatesEnabled(true);
    m_legende->setVisible(g.ziel.has_value());
}

void Tabellenseite::pruefungZeigen()
{
    const QString legende = grenzLegendeFuer(*m_berechnung);
    m_grenzLegende->setText(legende);
    m_grenzLegende->setVisible(!legende.isEmpty());
    markieren();
}

void Tabellenseite::markieren()
{
    const std::optional<Ergebnis> &ergebnis = m_berechnung->ergebnis();
    const QList<QPoint> neu = ergebnis ? ergebnis->passend.values() : QList<QPoint>();
    const QSet<QPoint> ueber = ergebnis ? ergebnis->ueberGrenze : QSet<QPoint>();
    // Only marks that change are touched: every change of a cell repaints
    // it in each view of the grid, and a refill mostly keeps the marks.
    QFont fett = m_gitter->font();
    fett.setBold(true);
    QSet<QPoint> betroffen = ueber + m_ueber;
    for (const QPoint &p : std::as_const(m_markiert))
        betroffen.insert(p);
    for (const QPoint &p : std::as_const(neu))
        betroffen.insert(p);
    const auto setzen = [](QTableWidgetItem *item, int rolle, const QVariant &wert) {
        if (item->data(rolle) != wert)
            item->setData(rolle, wert);
    };
    for (const QPoint &p : std::as_const(betroffen)) {
        QTableWidgetItem *item = m_gitter->item(p.y(), p.x());
        if (!item)
            continue;
        const bool ziel = neu.contains(p);
        const bool grenze = ueber.contains(p);
        setzen(item, Qt::BackgroundRole, ziel ? QVariant(QBrush(markierfarbe)) : grenze ? QVariant(grenzgrund) : QVariant());
        setzen(item, Qt::ForegroundRole, grenze ? QVariant(QBrush(grenzschrift))
                                         : ziel ? QVariant(QBrush(markierschrift)) : QVariant());
        setzen(item, Qt::FontRole, ziel ? QVariant(fett) : QVariant());
    }
    m_markiert = neu;
    m_ueber = ueber;
}

void Tabellenseite::veraltetZeigen(bool veraltet)
{
    m_veraltet->setVisible(veraltet);
    m_gitter->setVeraltet(veraltet);
}

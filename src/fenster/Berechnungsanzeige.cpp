#include "Berechnungsanzeige.h"

#include "Diagrammseite.h"
#include "Feldplanseite.h"
#include "Kalibrierseite.h"
#include "Seitenzeilen.h"
#include "Tabellengitter.h"
#include "Zielmengenseite.h"
#include "ausgaben/Ausgaben.h"
#include "duengung/Duengepruefung.h"
#include "tabelle/Tabellenrechnung.h"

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

void gridFuellen(Tabellengitter *gitter, const Tabellenzeile &kopf, const QVector<Tabellenzeile> &zeilen)
{
    // One repaint of the window follows the fill; a repaint per cell
    // would only slow the refill down.
    gitter->setUpdatesEnabled(false);
    gitter->setRowCount(2);
    for (int c = 0; c < tabellenSpalten; ++c)
        gitter->zelleSetzen(c, 0, kopf[size_t(c)]);
    for (int i = 1; i <= zeilen.size(); ++i) {
        if (gitter->rowCount() < i + 1)
            gitter->setRowCount(i + 1);
        for (int c = 0; c < tabellenSpalten; ++c)
            gitter->zelleSetzen(c, i, zeilen[i - 1][size_t(c)]);
    }
    gitter->setUpdatesEnabled(true);
}

} // namespace

Berechnungsanzeige::Berechnungsanzeige(Berechnung &berechnung, const Seiten &seiten, QObject *parent)
    : QObject(parent)
    , m_berechnung(berechnung)
    , m_seiten(seiten)
{
    connect(&m_berechnung, &Berechnung::veraltetGeaendert, this, &Berechnungsanzeige::veraltetZeigen);
}

Tabellengitter *Berechnungsanzeige::tabellenseiteAufbauen(QWidget *seite, QLabel *&hinweis, QLabel *&legende,
                                                          QLabel *&grenzLegende)
{
    auto *g = Tabellengitter::imEntwurf(seite, 5, tabellenSpalten, 2);
    auto *layout = new QVBoxLayout(seite);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    hinweis = veraltetHinweis(seite);
    hinweis->setObjectName(QStringLiteral("veraltetHinweis"));
    legende = seitenzeile(seite, legendeText);
    legende->setObjectName(QStringLiteral("legende"));
    layout->addWidget(hinweis);
    layout->addWidget(g, 1);
    layout->addWidget(legende);
    grenzLegende = seitenzeile(seite, QString());
    grenzLegende->setObjectName(QStringLiteral("grenzLegende"));
    layout->addWidget(grenzLegende);
    return g;
}

void Berechnungsanzeige::tabellenZeigen()
{
    const Ergebnis &g = *m_berechnung.ergebnis();
    gridFuellen(m_seiten.gitter[0], g.tabelle.kopf, sichtbareZeilen(g.tabelle.mengen));
    gridFuellen(m_seiten.gitter[1], g.tabelle.kopf, sichtbareZeilen(g.tabelle.stickstoff));
    m_seiten.zielmengenSeite->zeigen(g.ziel);
    m_seiten.diagrammSeite->zeigen(g.eingaben, g.tabelle, g.ziel);
    for (QLabel *l : m_seiten.legenden)
        l->setVisible(g.ziel.has_value());
    // The plan's page offers the widths computed with and names the unit
    // and the preset they belong to; the plan itself comes with the check.
    Feldplanseite *plan = m_seiten.feldplanSeite;
    plan->breitenSetzen(g.eingaben.Arbeitsbreite);
    plan->setZieleinheit(g.eingaben.ZielEinheit);
    plan->richtwertAbgleichen(g.eingaben);
    m_berechnung.setGehaltQuelle(plan->gehaltQuelle());
    m_seiten.kalibrierSeite->tabelleGerechnet(g.eingaben);
}

void Berechnungsanzeige::pruefungZeigen()
{
    QStringList zielZeilen, planZeilen;
    QString legende;
    const std::optional<Ergebnis> &g = m_berechnung.ergebnis();
    const Duengeeinstellungen &e = m_berechnung.eingaben().Duengung;
    // The plan carries the credited N while the check is on.
    if (g)
        m_seiten.feldplanSeite->zeigen(g->feldplan);
    if (g && g->duengung) {
        // The "Zielmenge" page checks the wanted rate, the "Feldplan" page
        // the rate its plan spreads (on whole tanks the adjusted one).
        zielZeilen = g->duengung->ziel.pruefung.zeilen + hinweiszeilen(m_berechnung.regeln());
        planZeilen = g->duengung->plan.pruefung.zeilen + hinweiszeilen(m_berechnung.regeln());
        legende = grenzLegende(g->duengung->lage);
    } else if (e.pruefen && !g) {
        const Duengeregeln &regeln = m_berechnung.regeln();
        zielZeilen = planZeilen = duengeblock(regeln, e, std::nullopt, 0, 0, 0).pruefung.zeilen + hinweiszeilen(regeln);
        legende = grenzLegende(duengelage(regeln, e));
    }
    m_seiten.zielmengenSeite->duengeErgebnisZeigen(zielZeilen);
    m_seiten.feldplanSeite->duengeErgebnisZeigen(planZeilen);
    for (QLabel *l : m_seiten.grenzLegenden) {
        l->setText(legende);
        l->setVisible(!legende.isEmpty());
    }
    m_seiten.diagrammSeite->grenzenGeaendert();
    markieren();
}

void Berechnungsanzeige::markieren()
{
    const std::optional<Ergebnis> &ergebnis = m_berechnung.ergebnis();
    const QList<QPoint> neu = ergebnis ? ergebnis->passend.values() : QList<QPoint>();
    const QSet<QPoint> ueber = ergebnis ? ergebnis->ueberGrenze : QSet<QPoint>();
    // Only marks that change are touched: every change of a cell repaints
    // it in each view of its grid, and a refill mostly keeps the marks.
    QFont fett = m_seiten.gitter[0]->font();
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
    for (Tabellengitter *g : m_seiten.gitter) {
        for (const QPoint &p : std::as_const(betroffen)) {
            QTableWidgetItem *item = g->item(p.y(), p.x());
            if (!item)
                continue;
            const bool ziel = neu.contains(p);
            const bool grenze = ueber.contains(p);
            setzen(item, Qt::BackgroundRole, ziel ? QVariant(QBrush(markierfarbe))
                                             : grenze ? QVariant(grenzgrund) : QVariant());
            setzen(item, Qt::ForegroundRole, grenze ? QVariant(QBrush(grenzschrift))
                                             : ziel ? QVariant(QBrush(markierschrift)) : QVariant());
            setzen(item, Qt::FontRole, ziel ? QVariant(fett) : QVariant());
        }
    }
    m_markiert = neu;
    m_ueber = ueber;
}

void Berechnungsanzeige::veraltetZeigen(bool veraltet)
{
    if (veraltet == m_veraltet)
        return;
    m_veraltet = veraltet;
    for (QLabel *l : m_seiten.veraltetHinweise)
        l->setVisible(veraltet);
    for (Tabellengitter *g : {m_seiten.gitter[0], m_seiten.gitter[1], m_seiten.zielmengenSeite->zielmengenGitter(),
                              m_seiten.feldplanSeite->feldplanGitter()})
        g->setVeraltet(veraltet);
    m_seiten.kalibrierSeite->setVeraltet(veraltet);
    m_seiten.diagrammSeite->setVeraltet(veraltet);
}

/*
 * Turns a computed table into a chart in two steps, marking and describing. New tables, caps,
 * units or ranges only set a flag and ask for a repaint; the description is worked out when
 * diagramm() is next called, by the paint or by another caller, and then kept. The stale state
 * takes a path of its own, since it changes how the chart is painted but not what it describes.
 */
#include "Diagrammseite.h"

#include "Diagrammzeichnung.h"
#include "berechnung/Berechnung.h"
#include "Entwurfsmass.h"
#include "Malziel.h"
#include "Seitenzeilen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace {

// Paints the page's chart on a white ground, as the farmer will see it on
// paper, greyed while the table is stale.
class Diagrammflaeche : public QWidget
{
public:
    explicit Diagrammflaeche(Diagrammseite *seite) : QWidget(seite), m_seite(seite)
    {
        setAutoFillBackground(false);
        // Qt no longer clears the ground before a paint, so paintEvent must fill the whole
        // rectangle itself, even when there is no chart.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter maler(this);
        maler.fillRect(rect(), Qt::white);
        const std::optional<Diagramm> &d = m_seite->diagramm();
        if (!d)
            return;
        maler.setRenderHint(QPainter::Antialiasing);
        // Set after the white fill, so only the chart fades and the ground stays white.
        if (m_seite->istVeraltet())
            maler.setOpacity(0.35);
        maler.setFont(font());
        Malziel ziel(maler);
        const int rand = entwurfPx(8);
        diagrammZeichnen(ziel, *d, rect().adjusted(rand, rand, -rand, -rand), maler.fontMetrics().height(), true, 1);
    }

private:
    Diagrammseite *m_seite;
};

} // namespace

Diagrammseite::Diagrammseite(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, entwurfPx(8), 0, 0);
    auto *zeile = new QHBoxLayout;
    zeile->setContentsMargins(entwurfPx(8), 0, entwurfPx(8), 0);
    zeile->addWidget(new QLabel(QStringLiteral("Ausbringmenge in"), this));
    m_einheitWahl = new QComboBox(this);
    // The order counts: einheit() takes index 1 for kg N and anything else for m³.
    m_einheitWahl->addItems({zieleinheitText(Zieleinheit::KubikmeterJeHektar), zieleinheitText(Zieleinheit::KgNJeHektar)});
    m_einheitWahl->setFixedHeight(entwurfPx(24));
    zeile->addWidget(m_einheitWahl);
    zeile->addSpacing(entwurfPx(24));
    // The rates a farmer picks from fill the chart; ticked, it spans the
    // whole table, on paper as well.
    m_ganzerBereich = new QCheckBox(QStringLiteral("ganzer Bereich"), this);
    zeile->addWidget(m_ganzerBereich);
    zeile->addSpacing(entwurfPx(24));
    // Not saved: each opening of the window prints the list alone until
    // the farmer asks for the chart.
    m_mitdrucken = new QCheckBox(QStringLiteral("Diagramm mitdrucken"), this);
    zeile->addWidget(m_mitdrucken);
    zeile->addStretch(1);
    layout->addLayout(zeile);
    layout->addSpacing(entwurfPx(4));
    // The leading :: is needed, as the member of the same name would hide the free function here.
    m_veraltet = ::veraltetHinweis(this);
    layout->addWidget(m_veraltet);
    m_flaeche = new Diagrammflaeche(this);
    layout->addWidget(m_flaeche, 1);

    connect(m_einheitWahl, &QComboBox::currentIndexChanged, this, &Diagrammseite::beschreiben);
    connect(m_ganzerBereich, &QCheckBox::toggled, this, &Diagrammseite::beschreiben);
}

Zieleinheit Diagrammseite::einheit() const
{
    return m_einheitWahl->currentIndex() == 1 ? Zieleinheit::KgNJeHektar : Zieleinheit::KubikmeterJeHektar;
}

bool Diagrammseite::mitdrucken() const
{
    return m_mitdrucken->isChecked();
}

void Diagrammseite::setBerechnung(Berechnung *berechnung)
{
    // Every change of the check's settings reaches the chart at once, as
    // it reaches the grids' marks.
    m_grenzen = [berechnung](const Eingabesatz &satz, Zieleinheit gezeigt) {
        return berechnung->diagrammgrenzen(satz, gezeigt);
    };
    const auto tabelleZeigen = [this, berechnung] {
        const Ergebnis &g = *berechnung->ergebnis();
        zeigen(g.eingaben, g.tabelle, g.ziel);
    };
    connect(berechnung, &Berechnung::berechnet, this, tabelleZeigen);
    connect(berechnung, &Berechnung::geprueft, this, &Diagrammseite::grenzenGeaendert);
    connect(berechnung, &Berechnung::veraltetGeaendert, this, &Diagrammseite::setVeraltet);
    // A result computed before the connection sends no signal any more, so it is fetched here
    // once.
    if (berechnung->ergebnis())
        tabelleZeigen();
    setVeraltet(berechnung->veraltet());
}

void Diagrammseite::setGrenzen(Grenzen grenzen)
{
    // Replaces the function setBerechnung put in; a later setBerechnung replaces this one in turn.
    m_grenzen = std::move(grenzen);
    beschreiben();
}

void Diagrammseite::zeigen(const Eingabesatz &e, const Tabelle &tabelle, const std::optional<Zieltabelle> &ziel)
{
    m_stand = Stand{e, tabelle, ziel};
    beschreiben();
}

void Diagrammseite::beschreiben()
{
    // Keeps the flag unset until there is a table, which is why diagramm() may use m_stand
    // unchecked.
    if (!m_stand)
        return;
    m_neuBeschreiben = true;
    m_flaeche->update();
}

const std::optional<Diagramm> &Diagrammseite::diagramm() const
{
    // The flag is cleared as it is read: a new table and a change of unit before one paint cost
    // one description, not two.
    if (std::exchange(m_neuBeschreiben, false)) {
        const Diagrammgrenzen grenzen = m_grenzen ? m_grenzen(m_stand->e, einheit()) : Diagrammgrenzen{};
        m_diagramm = diagrammBeschreiben(m_stand->e, m_stand->tabelle, m_stand->ziel, einheit(), grenzen,
                                         m_ganzerBereich->isChecked());
    }
    return m_diagramm;
}

void Diagrammseite::setVeraltet(bool veraltet)
{
    // A repaint is enough here, so the description stays as it is.
    if (veraltet == m_istVeraltet)
        return;
    m_istVeraltet = veraltet;
    m_veraltet->setVisible(veraltet);
    m_flaeche->update();
}

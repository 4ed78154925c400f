#include "Zielmengenseite.h"

#include "berechnung/Berechnung.h"
#include "duengung/Duengepruefung.h"
#include "Entwurfsmass.h"
#include "Tabellengitter.h"
#include "ausgaben/Tabellentext.h"
#include "eingaben/Eingabetabelle.h"
#include "inputCur.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

Zielmengenseite::Zielmengenseite(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, entwurfPx(8), 0, 0);
    auto *zeile = new QHBoxLayout;
    zeile->setContentsMargins(entwurfPx(8), 0, 0, 0);
    auto *beschriftung = new QLabel(eingabeText(zielEingabe.beschriftung), this);
    zeile->addWidget(beschriftung);
    m_feld = eingabefeld(this, zielEingabe);
    beschriftung->setBuddy(m_feld);
    m_feld->setFixedHeight(entwurfPx(24));
    zeile->addWidget(m_feld);
    m_einheitWahl = new QComboBox(this);
    m_einheitWahl->addItems({zieleinheitText(Zieleinheit::KubikmeterJeHektar), zieleinheitText(Zieleinheit::KgNJeHektar)});
    m_einheitWahl->setFixedHeight(entwurfPx(24));
    auswahlGanzZeigen(m_einheitWahl);
    zeile->addWidget(m_einheitWahl);
    zeile->addStretch(1);
    layout->addLayout(zeile);
    layout->addSpacing(entwurfPx(4));
    m_veraltet = ::veraltetHinweis(this);
    layout->addWidget(m_veraltet);
    m_ueberschrift = seitenzeile(this, QString());
    layout->addWidget(m_ueberschrift);
    m_duengeErgebnis = duengeErgebniszeile(this);
    layout->addWidget(m_duengeErgebnis);
    m_ohneGewaehr = ohneGewaehrZeile(this);
    layout->addWidget(m_ohneGewaehr);
    m_gitter = Tabellengitter::imEntwurf(this, 10, zielSpalten, 0);
    m_gitter->horizontalHeader()->setDefaultSectionSize(entwurfPx(120));
    layout->addWidget(m_gitter, 1);
    m_gitter->zellenLeeren();
}

Zieleinheit Zielmengenseite::zieleinheit() const
{
    return m_einheitWahl->currentIndex() == 1 ? Zieleinheit::KgNJeHektar : Zieleinheit::KubikmeterJeHektar;
}

void Zielmengenseite::setZieleinheit(Zieleinheit einheit)
{
    m_einheitWahl->setCurrentIndex(einheit == Zieleinheit::KgNJeHektar ? 1 : 0);
}

void Zielmengenseite::eingabenLesen(Eingabesatz &e, const std::function<Betrag(tinputCur *)> &lesen) const
{
    e.Zielmenge = lesen(m_feld);
    e.ZielEinheit = zieleinheit();
}

void Zielmengenseite::eingabenZeigen(const Eingabesatz &e)
{
    m_feld->SetWert(e.Zielmenge);
    setZieleinheit(e.ZielEinheit);
    m_einheit = e.ZielEinheit;
}

bool Zielmengenseite::einheitUmstellen(Betrag nGehalt)
{
    const Zieleinheit neu = zieleinheit();
    if (neu == m_einheit)
        return false;
    const std::optional<Betrag> umgerechnet = zielmengeUmrechnen(feldwertStill(m_feld), m_einheit, nGehalt);
    if (!umgerechnet) {
        setZieleinheit(m_einheit);
        return false;
    }
    m_feld->SetWert(ueberZielfeld(*umgerechnet));
    m_einheit = neu;
    return true;
}

void Zielmengenseite::zeigen(const std::optional<Zieltabelle> &ziel)
{
    m_gitter->setUpdatesEnabled(false);
    const Zielzeile kopf = ziel ? ziel->kopf : zielkopf(zieleinheit());
    for (int c = 0; c < zielSpalten; ++c)
        m_gitter->zelleSetzen(c, 0, kopf[size_t(c)]);
    for (int k = 0; k < 9; ++k) {
        for (int c = 0; c < zielSpalten; ++c)
            m_gitter->zelleSetzen(c, k + 1, ziel ? ziel->zeilen[size_t(k)][size_t(c)] : QString());
        QTableWidgetItem *geschwindigkeit = m_gitter->item(k + 1, 1);
        const bool ausserhalb = ziel && ziel->ausserhalb[size_t(k)];
        // Every setData tells the grid's views of a change, equal value or
        // not, so only a changed look is written.
        const QVariant farbe = ausserhalb ? QVariant(QColor(Qt::gray)) : QVariant();
        const QString hinweis = ausserhalb ? ziel->ausserhalbText : QString();
        if (geschwindigkeit->data(Qt::ForegroundRole) != farbe)
            geschwindigkeit->setData(Qt::ForegroundRole, farbe);
        if (geschwindigkeit->toolTip() != hinweis)
            geschwindigkeit->setToolTip(hinweis);
    }
    // The headings say what each column holds in words, wider than the
    // grids' numbers: each column is as wide as its longest text.
    const QFontMetrics fm(m_gitter->font());
    for (int c = 0; c < zielSpalten; ++c) {
        int breite = entwurfPx(80);
        for (int r = 0; r < m_gitter->rowCount(); ++r)
            breite = std::max(breite, fm.horizontalAdvance(m_gitter->zellentext(c, r)) + entwurfPx(16));
        if (m_gitter->columnWidth(c) != breite)
            m_gitter->setColumnWidth(c, breite);
    }
    m_gitter->setUpdatesEnabled(true);

    m_ueberschrift->setText(ziel ? ziel->ueberschrift : QString());
    m_ueberschrift->setVisible(ziel.has_value());
}

void Zielmengenseite::duengeErgebnisZeigen(const QStringList &zeilen)
{
    ::duengeErgebnisZeigen(m_duengeErgebnis, m_ohneGewaehr, zeilen);
}

void Zielmengenseite::setBerechnung(Berechnung *berechnung)
{
    m_berechnung = berechnung;
    connect(berechnung, &Berechnung::berechnet, this, [this] {
        zeigen(m_berechnung->ergebnis()->ziel);
        pruefungZeigen();
    });
    connect(berechnung, &Berechnung::geprueft, this, &Zielmengenseite::pruefungZeigen);
    connect(berechnung, &Berechnung::veraltetGeaendert, this, &Zielmengenseite::veraltetZeigen);
    zeigen(berechnung->ergebnis() ? berechnung->ergebnis()->ziel : std::nullopt);
    if (berechnung->ergebnis())
        pruefungZeigen();
    veraltetZeigen(berechnung->veraltet());
}

void Zielmengenseite::pruefungZeigen()
{
    duengeErgebnisZeigen(pruefzeilen(*m_berechnung, false));
}

void Zielmengenseite::veraltetZeigen(bool veraltet)
{
    m_veraltet->setVisible(veraltet);
    m_gitter->setVeraltet(veraltet);
}

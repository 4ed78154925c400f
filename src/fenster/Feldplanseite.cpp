#include "Feldplanseite.h"

#include "Duengepruefungsteil.h"
#include "berechnung/Berechnung.h"
#include "Entwurfsmass.h"
#include "basis/Hinweisbox.h"
#include "Tabellengitter.h"
#include "Schlagwahl.h"
#include "Seitenzeilen.h"
#include "inputCur.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int feldplanSpalten = 3;

// The page must fit the window's design size, as the other pages do: the
// fields as wide as the window's own, the nutrients' a little narrower.
tinputCur *zahlenfeld(QWidget *seite, const Eingabezeile &zeile, int breite = 173)
{
    tinputCur *f = eingabefeld(seite, zeile);
    f->setFixedHeight(entwurfPx(24));
    f->setFixedWidth(entwurfPx(breite));
    return f;
}

} // namespace

Feldplanseite::Feldplanseite(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, entwurfPx(6), 0, 0);
    layout->setSpacing(0);
    auto *eingaben = new QGridLayout;
    eingaben->setContentsMargins(entwurfPx(8), 0, entwurfPx(8), 0);
    eingaben->setHorizontalSpacing(entwurfPx(6));
    eingaben->setVerticalSpacing(entwurfPx(2));
    // Each caption names its field for screen readers and keyboard users.
    const auto beschriftung = [this](const std::u16string_view text, QWidget *feld) {
        auto *l = new QLabel(eingabeText(text), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(feld);
        return l;
    };

    // Left: the field and how it is worked; right: the slurry.
    m_flaeche = zahlenfeld(this, feldFlaecheEingabe);
    m_breite = new QComboBox(this);
    m_breite->setFixedHeight(entwurfPx(24));
    m_ziel = zahlenfeld(this, zielEingabe);
    m_einheit = new QLabel(zieleinheitText(Zieleinheit::KubikmeterJeHektar), this);
    m_nebenzeit = zahlenfeld(this, nebenzeitEingabe);
    m_volle = new QCheckBox(eingabeText(eingabeZeile(Eingabe::VolleFaesser).beschriftung), this);

    m_richtwertWahl = new QComboBox(this);
    m_richtwertWahl->setFixedHeight(entwurfPx(24));
    m_nh4n = zahlenfeld(this, nh4nEingabe, 120);
    m_p2o5 = zahlenfeld(this, p2o5Eingabe, 120);
    m_k2o = zahlenfeld(this, k2oEingabe, 120);

    // Read and shown in this order; the wanted rate is the other page's.
    m_bindungen = {{Eingabe::FeldFlaeche, m_flaeche}, {Eingabe::Nebenzeit, m_nebenzeit}, {Eingabe::NH4N, m_nh4n},
                   {Eingabe::P2O5, m_p2o5},           {Eingabe::K2O, m_k2o}};

    eingaben->addWidget(beschriftung(feldFlaecheEingabe.beschriftung, m_flaeche), 0, 0);
    eingaben->addWidget(m_flaeche, 0, 1);
    eingaben->addWidget(beschriftung(eingabeZeile(Eingabe::FeldBreite).beschriftung, m_breite), 1, 0);
    eingaben->addWidget(m_breite, 1, 1);
    eingaben->addWidget(beschriftung(zielEingabe.beschriftung, m_ziel), 2, 0);
    eingaben->addWidget(m_ziel, 2, 1);
    eingaben->addWidget(m_einheit, 2, 2);
    eingaben->addWidget(beschriftung(nebenzeitEingabe.beschriftung, m_nebenzeit), 3, 0);
    eingaben->addWidget(m_nebenzeit, 3, 1);
    eingaben->addWidget(m_volle, 4, 1, 1, 2);
    m_duengung = new Duengepruefungsteil(this);
    eingaben->addWidget(m_duengung->pruefenFeld(), 4, 3, 1, 2);

    eingaben->addWidget(beschriftung(u"Richtwerte für …", m_richtwertWahl), 0, 3);
    eingaben->addWidget(m_richtwertWahl, 0, 4);
    eingaben->addWidget(beschriftung(nh4nEingabe.beschriftung, m_nh4n), 1, 3);
    eingaben->addWidget(m_nh4n, 1, 4);
    eingaben->addWidget(beschriftung(p2o5Eingabe.beschriftung, m_p2o5), 2, 3);
    eingaben->addWidget(m_p2o5, 2, 4);
    eingaben->addWidget(beschriftung(k2oEingabe.beschriftung, m_k2o), 3, 3);
    eingaben->addWidget(m_k2o, 3, 4);
    eingaben->setColumnStretch(5, 1);
    layout->addLayout(eingaben);

    m_quelle = seitenzeile(this, QString());
    m_quelle->setWordWrap(true);
    layout->addSpacing(entwurfPx(4));
    layout->addWidget(m_quelle);
    layout->addWidget(m_duengung);
    m_duengung->setVisible(false);
    layout->addSpacing(entwurfPx(4));
    m_veraltet = ::veraltetHinweis(this);
    layout->addWidget(m_veraltet);
    m_meldung = seitenzeile(this, QString());
    layout->addWidget(m_meldung);
    m_anpassung = seitenzeile(this, QString());
    m_anpassung->setWordWrap(true);
    layout->addWidget(m_anpassung);
    m_duengeErgebnis = duengeErgebniszeile(this);
    layout->addWidget(m_duengeErgebnis);
    m_ohneGewaehr = ohneGewaehrZeile(this);
    layout->addWidget(m_ohneGewaehr);
    m_gitter = Tabellengitter::imEntwurf(this, 1, feldplanSpalten, 0);
    // The grid scrolls where the window is no taller than designed.
    m_gitter->setMinimumHeight(entwurfPx(20));
    layout->addWidget(m_gitter, 1);
    m_gitter->zelleSetzen(0, 0, QStringLiteral("Feldplan"));
    m_gitter->zelleSetzen(1, 0, QStringLiteral("Wert"));
    m_gitter->zelleSetzen(2, 0, QStringLiteral("Einheit"));

    QStringList meldungen;
    m_richtwerte = richtwerteLaden(&meldungen);
    m_richtwertWahl->addItem(QStringLiteral("(keine)"));
    for (const Richtwert &r : std::as_const(m_richtwerte))
        m_richtwertWahl->addItem(r.name);
    auswahlGanzZeigen(m_richtwertWahl, 240);
    auswahlGanzZeigen(m_breite);
    if (m_richtwerte.isEmpty()) {
        // Without the installed file there is nothing to choose; the page
        // says why rather than a box at every start.
        m_richtwertWahl->setEnabled(false);
        m_quelle->setText(QStringLiteral("Keine Richtwerte: ") + meldungen.join(u' '));
        m_quelle->show();
    } else if (!meldungen.isEmpty()) {
        // The user's own copy could not be used: said once, over the window.
        const QString text = meldungen.join(u'\n');
        QMetaObject::invokeMethod(this, [text] { Hinweis(text); }, Qt::QueuedConnection);
    }
    connect(m_richtwertWahl, &QComboBox::activated, this, [this](int index) {
        if (index < 1 || index > m_richtwerte.size())
            return;
        const Richtwert &r = m_richtwerte[index - 1];
        m_quelle->setText(richtwertQuellenText(r));
        m_quelle->show();
        emit richtwertGewaehlt(r);
    });
    // The record's line on top, made once the check's part is there.
    m_schlagwahl = new Schlagwahl(this);
    layout->insertWidget(0, m_schlagwahl);
    // Shown with the page: while hidden it adds nothing to the page's least
    // height, so the table window opens at the size it always had. (With
    // the row, this page is the tallest, and its wrapped lines make that
    // height depend on the width.)
    m_schlagwahl->hide();
    zeigen(std::nullopt);
}

void Feldplanseite::breitenSetzen(const std::array<Betrag, anzahlBreiten> &breiten)
{
    const int index = breitenIndex();
    for (int k = 0; k < anzahlBreiten; ++k) {
        const QString text = breiteAlsText(breiten[size_t(k)]).trimmed();
        if (k < m_breite->count()) {
            if (m_breite->itemText(k) != text)
                m_breite->setItemText(k, text);
        } else {
            m_breite->addItem(text);
        }
    }
    setBreitenIndex(index);
}

int Feldplanseite::breitenIndex() const
{
    return std::max(0, m_breite->currentIndex());
}

void Feldplanseite::setBreitenIndex(int index)
{
    m_breite->setCurrentIndex(index >= 0 && index < m_breite->count() ? index : 0);
}

void Feldplanseite::setZieleinheit(Zieleinheit einheit)
{
    m_einheit->setText(zieleinheitText(einheit));
}

void Feldplanseite::richtwertAbgleichen(const Eingabesatz &e)
{
    const int index = m_richtwertWahl->currentIndex();
    if (index < 1 || index > m_richtwerte.size())
        return;
    const Richtwert &r = m_richtwerte[index - 1];
    if (r.n == e.NGehalt && r.nh4n == e.NH4N && r.p2o5 == e.P2O5 && (!r.k2o || *r.k2o == e.K2O))
        return;
    m_richtwertWahl->setCurrentIndex(0);
    m_quelle->hide();
}

void Feldplanseite::eingabenLesen(Eingabesatz &e, const std::function<Betrag(tinputCur *)> &lesen) const
{
    felderLesen(m_bindungen, e, lesen);
    e.FeldBreite = std::uint8_t(breitenIndex());
    e.VolleFaesser = m_volle->isChecked();
}

void Feldplanseite::eingabenZeigen(const Eingabesatz &e)
{
    felderZeigen(m_bindungen, e);
    setBreitenIndex(e.FeldBreite);
    m_volle->setChecked(e.VolleFaesser);
    m_ziel->SetWert(e.Zielmenge);
    setZieleinheit(e.ZielEinheit);
}

void Feldplanseite::richtwertZeigen(const Richtwert &richtwert)
{
    m_nh4n->SetWert(richtwert.nh4n);
    m_p2o5->SetWert(richtwert.p2o5);
    if (richtwert.k2o)
        m_k2o->SetWert(*richtwert.k2o);
    else
        m_k2o->clear();
}

void Feldplanseite::zeigen(const std::optional<Feldplan> &plan)
{
    m_gitter->setUpdatesEnabled(false);
    const QList<Feldplanzeile> zeilen = plan ? plan->zeilen : QList<Feldplanzeile>();
    m_gitter->setRowCount(1 + int(zeilen.size()));
    // Right-aligned in the fixed-pitch face, so the decimal commas line up.
    qsizetype breite = 0;
    for (const Feldplanzeile &z : zeilen)
        breite = std::max(breite, z.wert.size());
    for (int i = 0; i < zeilen.size(); ++i) {
        m_gitter->zelleSetzen(0, i + 1, zeilen[i].bezeichnung);
        m_gitter->zelleSetzen(1, i + 1, zeilen[i].wert.rightJustified(breite));
        m_gitter->zelleSetzen(2, i + 1, zeilen[i].einheit);
    }
    // Each column as wide as its longest text, the labels included.
    const QFontMetrics fm(m_gitter->font());
    for (int c = 0; c < feldplanSpalten; ++c) {
        int spalte = entwurfPx(80);
        for (int r = 0; r < m_gitter->rowCount(); ++r)
            spalte = std::max(spalte, fm.horizontalAdvance(m_gitter->zellentext(c, r)) + entwurfPx(16));
        if (m_gitter->columnWidth(c) != spalte)
            m_gitter->setColumnWidth(c, spalte);
    }
    m_gitter->setUpdatesEnabled(true);
    const QString meldung = plan ? plan->meldung : QString();
    m_meldung->setText(meldung);
    m_meldung->setVisible(!meldung.isEmpty());
    const QString anpassung = plan ? plan->anpassung : QString();
    m_anpassung->setText(anpassung);
    // Too far from the wanted rate: in the red and bold of the check's
    // marks, which say the same kind of thing.
    const bool weit = plan && plan->weitAngepasst;
    QPalette farben = palette();
    if (weit)
        farben.setColor(QPalette::WindowText, QColor(200, 0, 0));
    m_anpassung->setPalette(farben);
    QFont schrift = font();
    schrift.setBold(weit);
    m_anpassung->setFont(schrift);
    m_anpassung->setVisible(!anpassung.isEmpty());
}

QString Feldplanseite::gehaltQuelle() const
{
    const int index = m_richtwertWahl->currentIndex();
    if (index < 1 || index > m_richtwerte.size())
        return {};
    const Richtwert &r = m_richtwerte[index - 1];
    return QStringLiteral("Richtwert „%1“ – %2").arg(r.name, richtwertQuellenText(r));
}

void Feldplanseite::duengeErgebnisZeigen(const QStringList &zeilen)
{
    ::duengeErgebnisZeigen(m_duengeErgebnis, m_ohneGewaehr, zeilen);
}

void Feldplanseite::showEvent(QShowEvent *ereignis)
{
    m_schlagwahl->show();
    QWidget::showEvent(ereignis);
}

void Feldplanseite::setBerechnung(Berechnung *berechnung)
{
    m_berechnung = berechnung;
    m_duengung->setBerechnung(berechnung);
    connect(berechnung, &Berechnung::berechnet, this, &Feldplanseite::berechnetZeigen);
    connect(berechnung, &Berechnung::geprueft, this, &Feldplanseite::pruefungZeigen);
    connect(berechnung, &Berechnung::veraltetGeaendert, this, &Feldplanseite::veraltetZeigen);
    if (berechnung->ergebnis())
        berechnetZeigen();
    else
        breitenSetzen(standardEingaben().Arbeitsbreite);
    veraltetZeigen(berechnung->veraltet());
}

void Feldplanseite::berechnetZeigen()
{
    // The widths computed with, named in the unit and with the preset
    // they belong to; a preset no longer in the fields is dropped before
    // the calculation hears where its contents come from.
    const Eingabesatz &e = m_berechnung->ergebnis()->eingaben;
    breitenSetzen(e.Arbeitsbreite);
    setZieleinheit(e.ZielEinheit);
    richtwertAbgleichen(e);
    m_berechnung->setGehaltQuelle(gehaltQuelle());
    pruefungZeigen();
}

void Feldplanseite::pruefungZeigen()
{
    // The plan carries the credited N while the check is on.
    if (const std::optional<Ergebnis> &g = m_berechnung->ergebnis())
        zeigen(g->feldplan);
    duengeErgebnisZeigen(pruefzeilen(*m_berechnung, true));
}

void Feldplanseite::veraltetZeigen(bool veraltet)
{
    m_veraltet->setVisible(veraltet);
    m_gitter->setVeraltet(veraltet);
}

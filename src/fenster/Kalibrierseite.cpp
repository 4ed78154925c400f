#include "Kalibrierseite.h"

#include "Entwurfsmass.h"
#include "ausgaben/Kalibriertext.h"
#include "berechnung/Berechnung.h"
#include "eingaben/Eingabetabelle.h"
#include "tabelle/Tabellenrechnung.h"
#include "Seitenzeilen.h"
#include "inputCur.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A field of the page: two decimals and the bounds of the table's fields,
// shorter, since the page lays three parts side by side.
tinputCur *feld(QWidget *parent)
{
    auto *f = new tinputCur(parent);
    f->setEingFeldLaenge(kalibrierFeldlaenge);
    f->setDecimalstellen(eingabeDezimalen);
    f->setMaxWert(eingabeGrenzen.maxWert);
    f->setMinWert(eingabeGrenzen.minWert);
    f->setFixedHeight(entwurfPx(24));
    f->setText(QString());
    // Five stopwatch fields, of which the farmer fills as many as he
    // measured: an empty one is no time of 0 s.
    f->setLeerBleibt(true);
    return f;
}

// What a field stands for now, as leaving it would make it, without its
// message or sounds: the page judges while the farmer types.
Betrag wert(const tinputCur *f)
{
    return eingabeGeklemmt(betragLesen(f->text().left(80)).value_or(0));
}

// Nothing typed into a part yet: it has nothing to say, least of all
// what is missing.
bool leer(std::initializer_list<const tinputCur *> felder)
{
    return std::all_of(felder.begin(), felder.end(), [](const tinputCur *f) { return f->text().trimmed().isEmpty(); });
}

QLabel *textzeile(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QPushButton *uebernehmenKnopf(QWidget *parent, std::u16string_view feldname)
{
    auto *b = new QPushButton(QStringLiteral("Übernehmen"), parent);
    b->setToolTip(QStringLiteral("In „%1“ übernehmen und die Tabelle neu berechnen").arg(eingabeText(feldname)));
    b->setAutoDefault(false);
    b->setEnabled(false);
    return b;
}

// A part of the page: its fields above, what they give below, the button
// at the foot.
QGroupBox *teil(QWidget *parent, const QString &titel, QFormLayout *&felder, QLabel *&ergebnis, QLabel *&meldung,
                QPushButton *knopf)
{
    auto *box = new QGroupBox(titel, parent);
    auto *layout = new QVBoxLayout(box);
    felder = new QFormLayout;
    layout->addLayout(felder);
    ergebnis = textzeile(box);
    meldung = textzeile(box);
    QFont fett = meldung->font();
    fett.setBold(true);
    meldung->setFont(fett);
    layout->addWidget(ergebnis);
    layout->addWidget(meldung);
    knopf->setParent(box);
    layout->addWidget(knopf, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return box;
}

} // namespace

Kalibrierseite::Kalibrierseite(QWidget *parent)
    : QWidget(parent)
{
    // The three parts lie side by side; on a narrow window the page
    // scrolls rather than making the whole window wider.
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    auto *rollen = new QScrollArea(this);
    rollen->setFrameShape(QFrame::NoFrame);
    rollen->setWidgetResizable(true);
    aussen->addWidget(rollen);
    auto *innen = new QWidget(rollen);
    rollen->setWidget(innen);
    auto *layout = new QHBoxLayout(innen);
    layout->setContentsMargins(entwurfPx(8), entwurfPx(8), entwurfPx(8), entwurfPx(8));

    QFormLayout *felder = nullptr;
    m_stoppuhrKnopf = uebernehmenKnopf(innen, eingabeTabelle[1].beschriftung);
    layout->addWidget(teil(innen, QStringLiteral("Stoppuhr"), felder, m_stoppuhrErgebnis, m_stoppuhrMeldung,
                           m_stoppuhrKnopf));
    for (size_t i = 0; i < m_zeiten.size(); ++i) {
        m_zeiten[i] = feld(innen);
        felder->addRow(QStringLiteral("%1. Entleerung (s)").arg(i + 1), m_zeiten[i]);
        connect(m_zeiten[i], &QLineEdit::textChanged, this, &Kalibrierseite::stoppuhrZeigen);
    }

    m_wiegeKnopf = uebernehmenKnopf(innen, eingabeTabelle[0].beschriftung);
    layout->addWidget(teil(innen, QStringLiteral("Wiegen"), felder, m_wiegeErgebnis, m_wiegeMeldung, m_wiegeKnopf));
    m_voll = feld(innen);
    m_leer = feld(innen);
    m_dichte = feld(innen);
    // Slurry is about as dense as water; the farmer who knows better says so.
    m_dichte->SetWert(10'000'000);
    felder->addRow(QStringLiteral("Gewicht voll (kg)"), m_voll);
    felder->addRow(QStringLiteral("Gewicht leer (kg)"), m_leer);
    felder->addRow(QStringLiteral("Dichte (kg/m³)"), m_dichte);
    for (tinputCur *f : {m_voll, m_leer, m_dichte})
        connect(f, &QLineEdit::textChanged, this, &Kalibrierseite::wiegungZeigen);

    m_nachKnopf = uebernehmenKnopf(innen, eingabeTabelle[1].beschriftung);
    QGroupBox *nach = teil(innen, QStringLiteral("Nach dem Fahren"), felder, m_nachErgebnis, m_nachMeldung, m_nachKnopf);
    layout->addWidget(nach);
    m_veraltet = ::veraltetHinweis(nach);
    m_veraltet->setWordWrap(true);
    static_cast<QVBoxLayout *>(nach->layout())->insertWidget(0, m_veraltet);
    m_faesser = feld(innen);
    m_flaeche = feld(innen);
    m_geschwindigkeit = feld(innen);
    m_breite = new QComboBox(innen);
    m_breite->setPlaceholderText(QStringLiteral("bitte wählen"));
    auswahlGanzZeigen(m_breite);
    felder->addRow(QStringLiteral("Ausgebrachte Fässer"), m_faesser);
    felder->addRow(QStringLiteral("Fläche des Feldes (ha)"), m_flaeche);
    felder->addRow(QStringLiteral("Gefahrene Geschwindigkeit (km/h)"), m_geschwindigkeit);
    felder->addRow(QStringLiteral("Arbeitsbreite (m)"), m_breite);
    for (tinputCur *f : {m_faesser, m_flaeche, m_geschwindigkeit})
        connect(f, &QLineEdit::textChanged, this, &Kalibrierseite::nachrechnungZeigen);
    connect(m_breite, &QComboBox::currentIndexChanged, this, &Kalibrierseite::nachrechnungZeigen);

    connect(m_stoppuhrKnopf, &QPushButton::clicked, this, [this] {
        const Stoppuhrmessung m = stoppuhr();
        if (m.fehler.ok())
            emit entleerungsdauerGewaehlt(m.mittel);
    });
    connect(m_wiegeKnopf, &QPushButton::clicked, this, [this] {
        const Wiegung w = wiegung();
        if (w.fehler.ok())
            emit fassinhaltGewaehlt(w.fassinhalt);
    });
    connect(m_nachKnopf, &QPushButton::clicked, this, [this] {
        const Nachrechnung n = nachrechnung();
        if (n.fehler.ok())
            emit entleerungsdauerGewaehlt(n.entleerungsdauer);
    });

    stoppuhrZeigen();
    wiegungZeigen();
    nachrechnungZeigen();
}

Stoppuhrmessung Kalibrierseite::stoppuhr() const
{
    QList<Betrag> zeiten;
    for (const tinputCur *f : m_zeiten)
        zeiten << wert(f);
    return stoppuhrAuswerten(zeiten);
}

Wiegung Kalibrierseite::wiegung() const
{
    return fassinhaltAusGewicht(wert(m_voll), wert(m_leer), wert(m_dichte));
}

Nachrechnung Kalibrierseite::nachrechnung() const
{
    if (!m_gerechnet) {
        Nachrechnung n;
        n.fehler.meldung = QStringLiteral("Bitte zuerst die Tabelle berechnen.");
        return n;
    }
    const int k = m_breite->currentIndex();
    const Betrag breite = k >= 0 && k < anzahlBreiten ? m_gerechnet->Arbeitsbreite[size_t(k)] : 0;
    return nachrechnen(wert(m_faesser), wert(m_flaeche), wert(m_geschwindigkeit), breite, m_gerechnet->Fassinhalt,
                       m_gerechnet->Entleerungsdauer);
}

void Kalibrierseite::stoppuhrZeigen()
{
    const Stoppuhrmessung m = stoppuhr();
    m_stoppuhrKnopf->setEnabled(m.fehler.ok());
    if (!m.fehler.ok()) {
        m_stoppuhrErgebnis->clear();
        const bool nichts = leer({m_zeiten[0], m_zeiten[1], m_zeiten[2], m_zeiten[3], m_zeiten[4]});
        m_stoppuhrMeldung->setText(nichts ? QString() : m.fehler.meldung);
        return;
    }
    m_stoppuhrErgebnis->setText(stoppuhrText(m));
    m_stoppuhrMeldung->setText(m.streutStark() ? QStringLiteral("Die Messungen streuen stark – bitte noch einmal messen.")
                                               : QString());
}

void Kalibrierseite::wiegungZeigen()
{
    const Wiegung w = wiegung();
    m_wiegeKnopf->setEnabled(w.fehler.ok());
    m_wiegeErgebnis->setText(w.fehler.ok() ? wiegungText(w) : QString());
    m_wiegeMeldung->setText(leer({m_voll, m_leer}) ? QString() : w.fehler.meldung);
}

void Kalibrierseite::nachrechnungZeigen()
{
    const Nachrechnung n = nachrechnung();
    m_nachKnopf->setEnabled(n.fehler.ok());
    if (!n.fehler.ok()) {
        m_nachErgebnis->clear();
        const bool nichts = leer({m_faesser, m_flaeche, m_geschwindigkeit}) && m_breite->currentIndex() < 0;
        m_nachMeldung->setText(nichts ? QString() : n.fehler.meldung);
        return;
    }
    m_nachErgebnis->setText(nachrechnungText(n));
    m_nachMeldung->clear();
}

void Kalibrierseite::tabelleGerechnet(const std::optional<Eingabesatz> &e)
{
    m_gerechnet = e;
    // The k-th width stays chosen when the widths change: the farmer drove
    // with a distributor, not with a number.
    const int gewaehlt = m_breite->currentIndex();
    const QSignalBlocker still(m_breite);
    m_breite->clear();
    if (e)
        for (Betrag b : e->Arbeitsbreite)
            m_breite->addItem(breiteAlsText(b).trimmed());
    m_breite->setCurrentIndex(gewaehlt < m_breite->count() ? gewaehlt : -1);
    nachrechnungZeigen();
}

void Kalibrierseite::setVeraltet(bool veraltet)
{
    m_veraltet->setVisible(veraltet);
}

void Kalibrierseite::setBerechnung(Berechnung *berechnung)
{
    connect(berechnung, &Berechnung::berechnet, this,
            [this, berechnung] { tabelleGerechnet(berechnung->ergebnis()->eingaben); });
    connect(berechnung, &Berechnung::veraltetGeaendert, this, &Kalibrierseite::setVeraltet);
    if (berechnung->ergebnis())
        tabelleGerechnet(berechnung->ergebnis()->eingaben);
    setVeraltet(berechnung->veraltet());
}

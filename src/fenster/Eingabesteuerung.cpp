#include "Eingabesteuerung.h"

#include "Duengepruefungsteil.h"
#include "Eingabeteil.h"
#include "Feldplanseite.h"
#include "Kalibrierseite.h"
#include "Rueckfrage.h"
#include "Zielmengenseite.h"
#include "berechnung/Berechnung.h"
#include "duengung/Duengepruefung.h"
#include "inputCur.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

Eingabesteuerung::Eingabesteuerung(Berechnung &berechnung, const Teile &teile, std::function<void()> rechnen,
                                   QWidget *fenster)
    : QObject(fenster)
    , m_berechnung(berechnung)
    , m_teile(teile)
    , m_rechnen(std::move(rechnen))
    , m_fenster(fenster)
{
    Zielmengenseite *ziel = teile.zielmengenSeite;
    Feldplanseite *plan = teile.feldplanSeite;
    // Both fields of the wanted rate and the plan's compute when left or
    // on Enter; the table's own fields only grey what they change.
    QList<tinputCur *> rechnende{ziel->zielmengenFeld()};
    for (tinputCur *f : plan->zahlenfelder())
        rechnende << f;
    for (tinputCur *f : std::as_const(rechnende)) {
        connect(f, &tinputCur::verlassen, this, [this, f](Qt::FocusReason grund) { eingabeVerlassen(f, grund); });
        connect(f, &QLineEdit::returnPressed, this, [this, f] { eingabeEnter(f); });
    }
    connect(plan->breitenWahl(), &QComboBox::activated, this, &Eingabesteuerung::zielBerechnen);
    connect(plan->volleFaesserBox(), &QCheckBox::clicked, this, &Eingabesteuerung::zielBerechnen);
    connect(plan, &Feldplanseite::richtwertGewaehlt, this, &Eingabesteuerung::richtwertUebernehmen);
    connect(ziel->zieleinheitWahl(), &QComboBox::activated, this, &Eingabesteuerung::zieleinheitGewechselt);
    for (tinputCur *f : teile.eingabeteil->zahlenfelder())
        connect(f, &tinputCur::verlassen, this, &Eingabesteuerung::veraltetPruefen);
    // Only a content the farmer typed is questioned, never one loaded or
    // brought by a preset.
    tinputCur *nFeld = teile.eingabeteil->feld(Eingabe::NGehalt);
    connect(nFeld, &QLineEdit::textEdited, this, [this] { m_nEingetippt = true; });
    connect(nFeld, &tinputCur::verlassen, this, &Eingabesteuerung::nGehaltVerlassen);

    Kalibrierseite *kalibrier = teile.kalibrierSeite;
    connect(kalibrier, &Kalibrierseite::entleerungsdauerGewaehlt, this, [this](Betrag wert) {
        kalibrierwertUebernehmen(m_teile.eingabeteil->feld(Eingabe::Entleerungsdauer), wert);
    });
    connect(kalibrier, &Kalibrierseite::fassinhaltGewaehlt, this,
            [this](Betrag wert) { kalibrierwertUebernehmen(m_teile.eingabeteil->feld(Eingabe::Fassinhalt), wert); });
}

void Eingabesteuerung::zielBerechnen()
{
    if (m_rechnet || m_schliesst)
        return;
    m_rechnen();
}

void Eingabesteuerung::eingabeVerlassen(tinputCur *feld, Qt::FocusReason grund)
{
    if (m_schliesst)
        return;
    // Whatever happens next, both fields of the wanted rate say the same.
    zielfelderAngleichen(feld);
    if (m_rechnet)
        return;
    // Another program or window taking the focus is no finished entry;
    // a click on a button that computes itself, or on a choice that does,
    // leaves the computing to that, so one click computes once and a
    // refused input is reported once.
    if (grund == Qt::ActiveWindowFocusReason || klickRechnetSelbst(grund)) {
        veraltetPruefen();
        return;
    }
    zielBerechnen();
}

bool Eingabesteuerung::klickRechnetSelbst(Qt::FocusReason grund) const
{
    QWidget *ziel = QApplication::focusWidget();
    const Feldplanseite *plan = m_teile.feldplanSeite;
    return grund == Qt::MouseFocusReason
        && (m_teile.rechnendeKnoepfe.contains(ziel) || ziel == m_teile.zielmengenSeite->zieleinheitWahl()
            || ziel == plan->breitenWahl() || ziel == plan->volleFaesserBox() || ziel == plan->richtwertWahl());
}

void Eingabesteuerung::nGehaltVerlassen(Qt::FocusReason grund)
{
    // A click that computes asks there, before anything is computed.
    if (m_rechnet || m_schliesst || grund == Qt::ActiveWindowFocusReason || klickRechnetSelbst(grund))
        return;
    tinputCur *feld = m_teile.eingabeteil->feld(Eingabe::NGehalt);
    if (nGehaltBestaetigt(feldwertStill(feld)))
        return;
    // Back once the field has finished losing the focus, so it takes it
    // as any entry does, in its edit form.
    QMetaObject::invokeMethod(
        this,
        [feld] {
            feld->setFocus(Qt::OtherFocusReason);
            feld->selectAll();
        },
        Qt::QueuedConnection);
}

bool Eingabesteuerung::nGehaltBestaetigt(Betrag n)
{
    if (!std::exchange(m_nEingetippt, false) || !nGehaltFraglich(n))
        return true;
    if (Rueckfrage::fragen(m_fenster, nGehaltFrage(n), Rueckfrage::Knoepfe::JaNein) == Rueckfrage::Antwort::Ja)
        return true;
    tinputCur *feld = m_teile.eingabeteil->feld(Eingabe::NGehalt);
    feld->setFocus(Qt::OtherFocusReason);
    feld->selectAll();
    return false;
}

void Eingabesteuerung::eingabeEnter(tinputCur *feld)
{
    if (m_rechnet || m_schliesst)
        return;
    feld->uebernehmen();
    zielfelderAngleichen(feld);
    zielBerechnen();
}

void Eingabesteuerung::zielfelderAngleichen(tinputCur *von)
{
    tinputCur *ziel = m_teile.zielmengenSeite->zielmengenFeld();
    tinputCur *planZiel = m_teile.feldplanSeite->zielFeld();
    tinputCur *andere = von == ziel ? planZiel : von == planZiel ? ziel : nullptr;
    if (andere && (feldwertStill(andere) != feldwertStill(von) || andere->text().isEmpty()))
        andere->SetWert(feldwertStill(von));
}

void Eingabesteuerung::richtwertUebernehmen(const Richtwert &richtwert)
{
    if (m_rechnet || m_schliesst)
        return;
    m_teile.eingabeteil->feld(Eingabe::NGehalt)->SetWert(richtwert.n);
    // The preset names the slurry, which the fertiliser check takes as its
    // kind unless the name says none.
    if (const Guelleart art = guelleartAusName(richtwert.name); art != Guelleart::Unbekannt) {
        Duengepruefungsteil *pruefung = m_teile.feldplanSeite->duengepruefung();
        Duengeeinstellungen d = pruefung->einstellungen();
        d.guelleart = art;
        pruefung->setEinstellungen(d);
    }
    m_teile.feldplanSeite->richtwertZeigen(richtwert);
    zielBerechnen();
}

void Eingabesteuerung::zieleinheitGewechselt()
{
    Zielmengenseite *ziel = m_teile.zielmengenSeite;
    if (ziel->einheitUmstellen(feldwertStill(m_teile.eingabeteil->feld(Eingabe::NGehalt)))) {
        zielfelderAngleichen(ziel->zielmengenFeld());
        m_teile.feldplanSeite->setZieleinheit(ziel->zieleinheit());
    }
    zielBerechnen();
}

void Eingabesteuerung::kalibrierwertUebernehmen(tinputCur *feld, Betrag wert)
{
    feld->SetWert(wert);
    m_rechnen();
}

void Eingabesteuerung::felderLesen(Eingabesatz &e, const std::function<Betrag(tinputCur *)> &lesen) const
{
    m_teile.eingabeteil->eingabenLesen(e, lesen);
    m_teile.zielmengenSeite->eingabenLesen(e, lesen);
    m_teile.feldplanSeite->eingabenLesen(e, lesen);
}

Eingabesatz Eingabesteuerung::eingabenAufSchirm() const
{
    Eingabesatz e;
    felderLesen(e, feldwertStill);
    return e;
}

void Eingabesteuerung::eingabenUebergeben(Eingabesatz e)
{
    e.Name = m_teile.eingabeteil->nameFeld()->text().left(255);
    e.Duengung = m_teile.feldplanSeite->duengepruefung()->einstellungen();
    m_berechnung.setEingaben(e);
}

void Eingabesteuerung::veraltetPruefen()
{
    if (m_rechnet)
        return;
    veraltetFeststellen();
}

void Eingabesteuerung::veraltetFeststellen()
{
    // Handed over, the inputs on screen are compared by the calculation,
    // which says when its results become stale or current again.
    if (m_berechnung.ergebnis())
        eingabenUebergeben(eingabenAufSchirm());
}

/*
 * Lets the user complete a calculation's figures and book them onto a field as spread. The
 * constructor fills the inputs from the template and wires their signals; volume and tank count
 * are derived from each other until both have been typed. Both booking buttons lead to
 * buchenMit(), which collects the inputs and gives the record the booking together with its check.
 * A refusal by the check keeps the dialog open with the reasons and a second button that books
 * regardless. Changing an input withdraws that offer, so it holds only for the figures that were
 * checked.
 */
#include "Buchungsdialog.h"

#include "Buch.h"
#include "Buchpruefung.h"
#include "basis/DU_basis.h"
#include "basis/Hinweisbox.h"
#include "inputCur.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

tinputCur *zahlenfeld(QWidget *eltern, Betrag wert)
{
    auto *f = new tinputCur(eltern);
    f->setEingFeldLaenge(15);
    f->setMinWert(0);
    f->SetWert(wert);
    return f;
}

} // namespace

Buchungsdialog::Buchungsdialog(std::shared_ptr<Buch> buch, qint64 schlag, const Buchungsvorlage &vorlage, QWidget *eltern)
    : QDialog(eltern), m_buch(std::move(buch)), m_vorlage(vorlage)
{
    setWindowTitle(QStringLiteral("Als ausgebracht buchen"));
    setMinimumWidth(460); // the check's reasons read as lines, not as a column
    // The template's rules come first, so the check here can use the same ones as the caller; the
    // rule file is read only when none were passed.
    m_regeln = vorlage.regeln ? *vorlage.regeln : Duengeregeldatei::laden(Progpath).regeln;

    // Starts at today, whatever date the template's settings carry.
    m_datum = new QDateEdit(QDate::currentDate(), this);
    m_datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_datum->setCalendarPopup(true);

    // The active fields only: nothing is booked onto an archived one.
    m_schlag = new QComboBox(this);
    const Ergebnis<QList<Schlag>> schlaege = m_buch->schlaege();
    for (const Schlag &s : schlaege ? *schlaege : QList<Schlag>())
        m_schlag->addItem(s.name, s.id);
    // findData gives -1 for a field that is not in the list, such as an archived one. Nothing is
    // then selected, and buchenMit() asks for a field instead of booking onto the first.
    m_schlag->setCurrentIndex(m_schlag->findData(schlag));

    m_menge = zahlenfeld(this, vorlage.kubikmeter);
    m_faesser = zahlenfeld(this, vorlage.faesser.value_or(0));
    // The tank count is optional: an empty input means that no count is booked, which differs from
    // a count of 0.
    m_faesser->setLeerBleibt(true);
    if (!vorlage.faesser)
        m_faesser->clear();
    m_n = zahlenfeld(this, vorlage.nGehalt);
    m_nh4 = zahlenfeld(this, vorlage.nh4Gehalt);
    m_p2o5 = zahlenfeld(this, vorlage.p2o5Gehalt);
    m_k2o = zahlenfeld(this, vorlage.k2oGehalt);

    m_herkunft = new QComboBox(this);
    for (const Herkunft h : {Herkunft::Richtwert, Herkunft::Analyse, Herkunft::Nirs})
        m_herkunft->addItem(herkunftText(h), int(h));
    m_technik = new QComboBox(this);
    // The bound is inclusive, so this list has anzahlTechniken + 1 entries, while the soils below
    // stop before their count.
    for (int t = 0; t <= anzahlTechniken; ++t)
        m_technik->addItem(technikText(Ausbringtechnik(t)), t);
    // A value without an entry gives -1, which max turns into the first entry, so the box is never
    // without a selection.
    m_technik->setCurrentIndex(std::max(0, m_technik->findData(int(vorlage.duengung.technik))));
    // The soil is a fact of the day spread, which may not be today.
    m_boden = new QComboBox(this);
    for (int b = 0; b < anzahlBoeden; ++b)
        m_boden->addItem(bodenText(Boden(b)), b);
    m_boden->setCurrentIndex(std::max(0, m_boden->findData(int(vorlage.duengung.boden))));
    m_mineralisch = new QCheckBox(QStringLiteral("Mineralisch"), this);
    m_notiz = new QLineEdit(this);

    QString herkunftstext = vorlage.berechnung.isEmpty() ? QStringLiteral("(ohne Namen)") : vorlage.berechnung;
    if (vorlage.art != Guelleart::Unbekannt)
        herkunftstext += QStringLiteral(" (%1)").arg(guelleartText(vorlage.art));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Berechnung"), new QLabel(herkunftstext, this));
    form->addRow(QStringLiteral("Datum"), m_datum);
    form->addRow(QStringLiteral("Schlag"), m_schlag);
    form->addRow(QStringLiteral("Menge (m³)"), m_menge);
    form->addRow(QStringLiteral("Fässer"), m_faesser);
    form->addRow(QStringLiteral("N (kg/m³)"), m_n);
    form->addRow(QStringLiteral("NH4-N (kg/m³)"), m_nh4);
    form->addRow(QStringLiteral("P2O5 (kg/m³)"), m_p2o5);
    form->addRow(QStringLiteral("K2O (kg/m³)"), m_k2o);
    form->addRow(QStringLiteral("Herkunft der Gehalte"), m_herkunft);
    form->addRow(QStringLiteral("Ausbringtechnik"), m_technik);
    form->addRow(QStringLiteral("Boden"), m_boden);
    form->addRow(QString(), m_mineralisch);
    form->addRow(QStringLiteral("Notiz"), m_notiz);

    m_ablehnung = new QLabel(this);
    m_ablehnung->setObjectName(QStringLiteral("ablehnung"));
    m_ablehnung->setWordWrap(true);
    // Error texts from the record are shown as they are, even if they contain something that looks
    // like markup.
    m_ablehnung->setTextFormat(Qt::PlainText);
    m_ablehnung->setStyleSheet(QStringLiteral("color: #b00000"));
    m_ablehnung->hide();
    // The label also carries problems known at the start. These survive later edits, because
    // ablehnungVergessen() does nothing while "Trotzdem buchen" is hidden.
    if (!schlaege)
        m_ablehnung->setText(schlaege.fehler.text);
    else if (schlaege->isEmpty())
        m_ablehnung->setText(QStringLiteral("Im Buch gibt es noch keinen Schlag. Bitte zuerst unter „Schläge …“ einen anlegen."));
    m_ablehnung->setVisible(!m_ablehnung->text().isEmpty());

    // Plain buttons, not a button box: it would show "Trotzdem buchen"
    // again whenever it lays itself out.
    m_buchenKnopf = new QPushButton(QStringLiteral("Buchen"), this);
    // Enter in an input triggers this button. The other two give up autoDefault, so having the
    // focus does not make them the one that Enter presses.
    m_buchenKnopf->setDefault(true);
    m_trotzdemKnopf = new QPushButton(QStringLiteral("Trotzdem buchen"), this);
    m_trotzdemKnopf->setAutoDefault(false);
    m_trotzdemKnopf->hide();
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    abbrechen->setAutoDefault(false);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_buchenKnopf);
    knoepfe->addWidget(m_trotzdemKnopf);
    knoepfe->addStretch();
    knoepfe->addWidget(abbrechen);
    connect(m_buchenKnopf, &QPushButton::clicked, this, &Buchungsdialog::buchen);
    connect(m_trotzdemKnopf, &QPushButton::clicked, this, &Buchungsdialog::trotzdemBuchen);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_ablehnung);
    layout->addLayout(knoepfe);

    // textEdited reports typing but not text set by the program, so a derived value does not count
    // as typed.
    connect(m_menge, &QLineEdit::textEdited, this, [this] { m_mengeGetippt = true; });
    connect(m_faesser, &QLineEdit::textEdited, this, [this] { m_faesserGetippt = true; });
    connect(m_menge, &tinputCur::verlassen, this, &Buchungsdialog::mengeAbgleichen);
    connect(m_faesser, &tinputCur::verlassen, this, &Buchungsdialog::faesserAbgleichen);
    // textChanged also reports text set by the program, so a refusal is dropped when a value is
    // derived as well as when one is typed.
    for (QLineEdit *f : {static_cast<QLineEdit *>(m_menge), static_cast<QLineEdit *>(m_faesser), static_cast<QLineEdit *>(m_n),
                         static_cast<QLineEdit *>(m_nh4), static_cast<QLineEdit *>(m_p2o5), static_cast<QLineEdit *>(m_k2o), m_notiz})
        connect(f, &QLineEdit::textChanged, this, &Buchungsdialog::ablehnungVergessen);
    for (QComboBox *c : {m_schlag, m_herkunft, m_technik, m_boden})
        connect(c, &QComboBox::currentIndexChanged, this, &Buchungsdialog::ablehnungVergessen);
    connect(m_datum, &QDateEdit::dateChanged, this, &Buchungsdialog::ablehnungVergessen);
    connect(m_mineralisch, &QCheckBox::toggled, this, &Buchungsdialog::ablehnungVergessen);
}

Buchungsdialog::~Buchungsdialog() = default;

// Derives the volume only while the tank count alone has been typed. For example, typing 4 tanks
// and leaving the input may replace the volume; typing a volume afterwards sets both flags, and
// from then on neither input overwrites the other. An empty count or a result of 0 leaves the
// volume as it is.
void Buchungsdialog::faesserAbgleichen()
{
    if (!m_faesserGetippt || m_mengeGetippt || m_faesser->text().trimmed().isEmpty())
        return;
    if (const std::optional<Betrag> m3 = kubikmeterAusFaessern(m_faesser->GetWert(), m_vorlage.fassinhalt); m3 && *m3 > 0)
        m_menge->SetWert(*m3);
}

// The reverse direction under the same rule: a tank count the user typed is never replaced. If no
// count can be derived, the input keeps what it has.
void Buchungsdialog::mengeAbgleichen()
{
    if (!m_mengeGetippt || m_faesserGetippt)
        return;
    if (const std::optional<Betrag> f = faesserAusKubikmetern(m_menge->GetWert(), m_vorlage.fassinhalt))
        m_faesser->SetWert(*f);
}

void Buchungsdialog::ablehnungVergessen()
{
    // The button's state marks whether a refusal is open. isHidden() tells whether the button
    // itself was hidden, regardless of whether the dialog is on screen.
    if (m_trotzdemKnopf->isHidden())
        return;
    m_trotzdemKnopf->hide();
    m_ablehnung->clear();
    m_ablehnung->hide();
}

void Buchungsdialog::buchen()
{
    buchenMit(false);
}

void Buchungsdialog::trotzdemBuchen()
{
    buchenMit(true);
}

// Runs the same steps for both buttons; `trotzdem` is passed on to the check and decides how a
// failure is shown. Every failure leaves the dialog open with its inputs, so the user can correct
// them and try again.
void Buchungsdialog::buchenMit(bool trotzdem)
{
    // Enter books from within a field: what it holds counts as if it had
    // been left.
    if (auto *feld = qobject_cast<tinputCur *>(focusWidget())) {
        feld->uebernehmen();
        if (feld == m_menge)
            mengeAbgleichen();
        else if (feld == m_faesser)
            faesserAbgleichen();
    }
    const int index = m_schlag->currentIndex();
    if (index < 0) {
        Hinweis(QStringLiteral("Bitte einen Schlag wählen."));
        return;
    }
    // The field is read again from the record, because the list holds just its name and id while
    // the check needs the whole entry.
    const Ergebnis<Schlag> schlag = m_buch->schlag(m_schlag->currentText());
    if (!schlag) {
        Hinweis(schlag.fehler.text);
        return;
    }

    Buchung b;
    b.schlag = schlag->id;
    b.datum = m_datum->date();
    b.berechnung = m_vorlage.berechnung;
    b.mineralisch = m_mineralisch->isChecked();
    // A mineral booking drops the template's manure type. The check below gets the same value
    // through d.guelleart, so what is checked matches what is booked.
    b.art = b.mineralisch ? Guelleart::Unbekannt : m_vorlage.art;
    b.kubikmeter = m_menge->GetWert();
    if (!m_faesser->text().trimmed().isEmpty())
        b.faesser = m_faesser->GetWert();
    b.nGehalt = m_n->GetWert();
    b.nh4Gehalt = m_nh4->GetWert();
    b.p2o5Gehalt = m_p2o5->GetWert();
    b.k2oGehalt = m_k2o->GetWert();
    b.herkunft = Herkunft(m_herkunft->currentData().toInt());
    const auto technik = Ausbringtechnik(m_technik->currentData().toInt());
    // An unknown technique is left out of the booking instead of being stored as a text.
    if (technik != Ausbringtechnik::Unbekannt)
        b.technik = technikText(technik);
    b.notiz = m_notiz->text();

    // The check works with the technique, soil and date chosen here, which may differ from those
    // of the calculation; the remaining settings come from the template.
    Duengeeinstellungen d = m_vorlage.duengung;
    d.technik = technik;
    d.boden = Boden(m_boden->currentData().toInt());
    d.guelleart = b.art;
    const Buchungslage lage = buchungslage(*m_buch, *schlag, d, b.datum);
    // Receives the check's answer, so that a refusal can be told from other failures of the
    // booking.
    std::optional<Gabepruefung> antwort;
    const Ergebnis<qint64> id = m_buch->buchen(b, buchungspruefung(*m_buch, m_regeln, lage, *schlag, trotzdem, &antwort));
    if (!id) {
        // Only a refusal by the check on the first try offers the second button. If the check
        // allowed the booking but storing it failed, or if the forced try fails, overriding would
        // not help and a message box gives the error.
        if (!trotzdem && antwort && antwort->antwort != Antwort::Erlaubt) {
            // Nothing booked: the farmer reads why and decides.
            m_ablehnung->setText(id.fehler.text);
            m_ablehnung->show();
            m_trotzdemKnopf->show();
            return;
        }
        Hinweis(id.fehler.text);
        return;
    }
    // Set before the signal and before accept(), so the id is already in place for whoever reacts
    // to either.
    m_gebucht = *id;
    emit gebucht(*id);
    accept();
}

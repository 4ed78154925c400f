#include "VA_Tabelle.h"

#include "inputCur.h"
#include "Berechnungsanzeige.h"
#include "DU_Meldu.h"
#include "Duengepruefungsteil.h"
#include "Eingabeteil.h"
#include "basis/DU_basis.h"
#include "dateien/VA_Eingabedatei.h"
#include "Dateiwahl.h"
#include "Entwurfsmass.h"
#include "Fensterrahmen.h"
#include "ausgaben/Ausgaben.h"
#include "DU_druck.h"
#include "VA_Liste.h"
#include "Kalibrierseite.h"
#include "dateien/Satzdatei.h"
#include "Rueckfrage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

TF_Tabelle *F_Tabelle = nullptr;

namespace {

QPushButton *knopf(QWidget *parent, const QString &text, QStyle::StandardPixmap bild, int links, int breite)
{
    auto *b = new QPushButton(parent->style()->standardIcon(bild), text, parent);
    b->setGeometry(entwurfPx(links), entwurfPx(8), entwurfPx(breite), entwurfPx(25));
    // An Enter in a field must not fire a button, least of all "Ende".
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

TF_Tabelle::~TF_Tabelle()
{
    // QDialog's destructor hides the window, and the field that loses the
    // focus then would call back into this object, which by then is only
    // a QDialog: no field may reach it any more.
    for (QObject *kind : findChildren<QObject *>())
        kind->disconnect(this);
}

TF_Tabelle::TF_Tabelle(QWidget *parent)
    : QDialog(parent)
{
}

// Start-up creates the window bare; its inside (fonts, fields, buttons
// with their icons, grids, pages) costs start-up time the first screen
// does not need. Everything that shows or uses the window comes through
// here first, so none of it ever meets a missing control.
void TF_Tabelle::aufbauen()
{
    if (m_ui)
        return;
    m_ui = std::make_unique<Ui>();
    Ui &u = *m_ui;
    setWindowTitle(QStringLiteral("Tabelle für die Güllefasseinstellung"));
    QFont schrift = font();
    schrift.setPixelSize(fensterschriftPx);
    setFont(schrift);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(entwurfPx(800), entwurfPx(580));

    // Covered by the input panel and never seen, but part of the window.
    auto *verdeckt = new QLabel(QStringLiteral("Geringste Ausbringgeschwindigkeit (km/h)"), this);
    verdeckt->adjustSize();
    verdeckt->move(entwurfPx(56), entwurfPx(136));

    u.eingabeteil = new Eingabeteil(this);
    auto *Panel3 = new QWidget(this);
    auto *Panel1 = new QWidget(this);
    Panel1->setFixedHeight(entwurfPx(41));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(u.eingabeteil);
    layout->addWidget(Panel3, 1);
    layout->addWidget(Panel1);
    connect(u.eingabeteil->oeffnenKnopf(), &QPushButton::clicked, this, &TF_Tabelle::berechnungOeffnen);
    connect(u.eingabeteil->speichernKnopf(), &QPushButton::clicked, this, &TF_Tabelle::berechnungSpeichernUnter);

    u.PageControl1 = new QTabWidget(Panel3);
    auto *panel3Layout = new QVBoxLayout(Panel3);
    panel3Layout->setContentsMargins(0, 0, 0, 0);
    panel3Layout->addWidget(u.PageControl1);
    auto *TabSheet1 = new QWidget;
    auto *TabSheet2 = new QWidget;
    u.PageControl1->addTab(TabSheet1, QStringLiteral("Ausbringungsmenge in m³ Gülle/ha"));
    u.PageControl1->addTab(TabSheet2, QStringLiteral("Ausbringungsmenge in kg N/ha"));
    Berechnungsanzeige::Seiten seiten;
    u.StringGrid1 = Berechnungsanzeige::tabellenseiteAufbauen(TabSheet1, seiten.veraltetHinweise[0],
                                                              seiten.legenden[0], seiten.grenzLegenden[0]);
    u.StringGrid2 = Berechnungsanzeige::tabellenseiteAufbauen(TabSheet2, seiten.veraltetHinweise[1],
                                                              seiten.legenden[1], seiten.grenzLegenden[1]);
    u.StringGrid1->zellenLeeren();
    u.StringGrid2->zellenLeeren();

    u.zielmengenSeite = new Zielmengenseite(u.PageControl1);
    u.PageControl1->addTab(u.zielmengenSeite, QStringLiteral("Zielmenge"));
    seiten.veraltetHinweise[2] = u.zielmengenSeite->veraltetHinweis();
    u.zielmengenSeite->zeigen(std::nullopt);
    u.feldplanSeite = new Feldplanseite(u.PageControl1);
    u.PageControl1->addTab(u.feldplanSeite, QStringLiteral("Feldplan"));
    seiten.veraltetHinweise[3] = u.feldplanSeite->veraltetHinweis();
    u.feldplanSeite->breitenSetzen(standardEingaben().Arbeitsbreite);
    // Both fields of the wanted rate and the plan's compute when left or
    // on Enter; the table's own fields only grey what they change.
    QList<tinputCur *> rechnende{u.zielmengenSeite->zielmengenFeld()};
    for (tinputCur *f : u.feldplanSeite->zahlenfelder())
        rechnende << f;
    for (tinputCur *f : std::as_const(rechnende)) {
        connect(f, &tinputCur::verlassen, this, [this, f](Qt::FocusReason grund) { eingabeVerlassen(f, grund); });
        connect(f, &QLineEdit::returnPressed, this, [this, f] { eingabeEnter(f); });
    }
    connect(u.feldplanSeite->breitenWahl(), &QComboBox::activated, this, &TF_Tabelle::zielBerechnen);
    connect(u.feldplanSeite->volleFaesserBox(), &QCheckBox::clicked, this, &TF_Tabelle::zielBerechnen);
    connect(u.feldplanSeite, &Feldplanseite::richtwertGewaehlt, this, &TF_Tabelle::richtwertUebernehmen);
    connect(u.zielmengenSeite->zieleinheitWahl(), &QComboBox::activated, this, &TF_Tabelle::zieleinheitGewechselt);
    for (tinputCur *f : u.eingabeteil->zahlenfelder())
        connect(f, &tinputCur::verlassen, this, &TF_Tabelle::veraltetPruefen);
    // Only a content the farmer typed is questioned, never one loaded or
    // brought by a preset.
    tinputCur *nFeld = u.eingabeteil->feld(Eingabe::NGehalt);
    connect(nFeld, &QLineEdit::textEdited, this, [this] { m_nEingetippt = true; });
    connect(nFeld, &tinputCur::verlassen, this, &TF_Tabelle::nGehaltVerlassen);
    for (Tabellengitter *g : {u.StringGrid1, u.StringGrid2, u.zielmengenSeite->zielmengenGitter(),
                              u.feldplanSeite->feldplanGitter()})
        connect(g, &Tabellengitter::csvSpeichernGewaehlt, this, &TF_Tabelle::csvSpeichern);

    u.duengepruefung = u.feldplanSeite->duengepruefung();
    {
        Duengeregeldatei::Geladen regeln = Duengeregeldatei::laden(Progpath);
        m_regelMeldung = regeln.meldung;
        u.duengepruefung->setRegeln(regeln.regeln);
        m_berechnung.setRegeln(regeln.regeln);
    }
    u.duengepruefung->setBerechnung(&m_berechnung);
    connect(&m_berechnung, &Berechnung::berechnet, this, &TF_Tabelle::ergebnisZeigen);
    connect(&m_berechnung, &Berechnung::geprueft, this, &TF_Tabelle::duengungAnwenden);
    connect(u.duengepruefung, &Duengepruefungsteil::geaendert, this, &TF_Tabelle::duengungGeaendert);

    u.kalibrierSeite = new Kalibrierseite(u.PageControl1);
    u.PageControl1->addTab(u.kalibrierSeite, QStringLiteral("Kalibrieren"));
    connect(u.kalibrierSeite, &Kalibrierseite::entleerungsdauerGewaehlt, this,
            [this](Betrag wert) { kalibrierwertUebernehmen(m_ui->eingabeteil->feld(Eingabe::Entleerungsdauer), wert); });
    connect(u.kalibrierSeite, &Kalibrierseite::fassinhaltGewaehlt, this,
            [this](Betrag wert) { kalibrierwertUebernehmen(m_ui->eingabeteil->feld(Eingabe::Fassinhalt), wert); });

    // The last page: the table as curves.
    u.diagrammSeite = new Diagrammseite(u.PageControl1);
    u.PageControl1->addTab(u.diagrammSeite, QStringLiteral("Diagramm"));
    // The chart draws the cap of the calculation's check settings, as the
    // grids' marks do; every change of them on screen reaches it at once.
    u.diagrammSeite->setGrenzen([this](const Eingabesatz &satz, Zieleinheit gezeigt) {
        return m_berechnung.diagrammgrenzen(satz, gezeigt);
    });

    seiten.gitter = {u.StringGrid1, u.StringGrid2};
    seiten.zielmengenSeite = u.zielmengenSeite;
    seiten.feldplanSeite = u.feldplanSeite;
    seiten.kalibrierSeite = u.kalibrierSeite;
    seiten.diagrammSeite = u.diagrammSeite;
    m_anzeige = new Berechnungsanzeige(m_berechnung, seiten, this);

    u.BitBtn4 = knopf(Panel1, QStringLiteral("Tabelle neu berechnen"), QStyle::SP_BrowserReload, 80, 209);
    u.BitBtn1 = knopf(Panel1, QStringLiteral("Ende"), QStyle::SP_DialogCloseButton, 408, 104);
    u.BitBtn2 = knopf(Panel1, QStringLiteral("Liste drucken"), QStyle::SP_FileIcon, 592, 161);
    connect(u.BitBtn4, &QPushButton::clicked, this, &TF_Tabelle::BitBtn4Click);
    connect(u.BitBtn1, &QPushButton::clicked, this, [this] { done(mrAbort); });
    connect(u.BitBtn2, &QPushButton::clicked, this, &TF_Tabelle::BitBtn2Click);

    // At its smallest the window still shows every control: the panels
    // place theirs where the design put them, which no layout knows of, and
    // the page control would hide the last tabs behind arrows. Told to the
    // layout, which keeps the window no smaller than that and than the
    // pages need, however they grow.
    Panel1->setMinimumWidth(u.BitBtn2->geometry().right() + 1 + entwurfPx(8));
    // The tab bar's own wish is the width of all its tabs.
    u.PageControl1->setMinimumWidth(u.PageControl1->tabBar()->sizeHint().width() + entwurfPx(8));

    // The buttons of the saved calculations come after the fields, which
    // keep the order they have always had.
    QList<QWidget *> reihenfolge{u.BitBtn1, u.BitBtn2, u.BitBtn4, u.eingabeteil->nameFeld()};
    for (tinputCur *f : u.eingabeteil->zahlenfelder())
        reihenfolge << f;
    reihenfolge << u.eingabeteil->oeffnenKnopf() << u.eingabeteil->speichernKnopf() << u.PageControl1;
    // The pages' own controls follow the page control in the order they
    // were made (on "Zielmenge": the wanted rate, its unit, the grid);
    // chained here as well, Qt would cut them out of the window's chain.
    for (qsizetype i = 0; i + 1 < reihenfolge.size(); ++i)
        setTabOrder(reihenfolge[i], reihenfolge[i + 1]);
}

const TF_Tabelle::Ui &TF_Tabelle::ui()
{
    aufbauen();
    return *m_ui;
}

QString TF_Tabelle::zellentext(const QTableWidget *gitter, int spalte, int zeile)
{
    const QTableWidgetItem *item = gitter->item(zeile, spalte);
    return item ? item->text() : QString();
}

void TF_Tabelle::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // The state asked for before the inside existed (the menu opens
        // the window maximised) is the state the window shows in.
        const Qt::WindowStates zustand = windowState();
        aufbauen();
        oeffnenInEntwurfsgroesse(this, zustand, QSize(entwurfPx(800), entwurfPx(580)), m_gezeigt);
    }
    QDialog::setVisible(visible);
}

void TF_Tabelle::BitBtn4Click()
{
    aufbauen();
    // A message box takes the focus from the field being left; that is no
    // new entry to compute for.
    {
        const QScopedValueRollback<bool> rechnet(m_rechnet, true);
        Abbruch = !rechnenUndZeigen();
    }
    if (Abbruch) {
        // The refused values stay in the fields (a file's, or the one the
        // cursor went back to): the results on the pages are no longer theirs.
        veraltetFeststellen();
        return;
    }
    m_anzeige->veraltetZeigen(false);
    repaint();
}

bool TF_Tabelle::rechnenUndZeigen()
{
    Eingabesatz e;
    // The fields are read as they always were: with GetWert, in order, up
    // to the first of the six leading ones the calculation will refuse.
    const auto &felder = m_ui->eingabeteil->zahlenfelder();
    const bool gelesen = !eingabenPruefen(e, [&felder](int feld) { return felder[size_t(feld)]->GetWert(); });
    if (gelesen) {
        if (!nGehaltBestaetigt(e.NGehalt))
            return false;
        m_ui->feldplanSeite->eingabenLesen(e, [](tinputCur *f) { return f->GetWert(); });
        m_stand.eingegeben(e);
    }
    m_ui->zielmengenSeite->eingabenLesen(e, feldwertStill);
    eingabenUebergeben(e);
    if (const std::optional<Ablehnung> a = m_berechnung.rechnen()) {
        Hinweis(a->meldung);
        if (!a->eingabe)
            return false;
        // The field bound to the refused input takes the focus, on its page.
        if (tinputCur *f = m_ui->eingabeteil->feld(*a->eingabe)) {
            f->setFocus();
        } else if (tinputCur *planfeld = m_ui->feldplanSeite->feld(*a->eingabe)) {
            m_ui->PageControl1->setCurrentWidget(m_ui->feldplanSeite);
            planfeld->setFocus();
        }
        return false;
    }
    // The wanted rate's field is tidied after the table, as it always was.
    m_ui->zielmengenSeite->zielmengenFeld()->GetWert();
    return true;
}

void TF_Tabelle::eingabenUebergeben(Eingabesatz e)
{
    e.Name = m_ui->eingabeteil->nameFeld()->text().left(255);
    e.Duengung = m_ui->duengepruefung->einstellungen();
    m_berechnung.setEingaben(e);
}

void TF_Tabelle::ergebnisZeigen()
{
    aufbauen();
    m_stand.eingegeben(m_berechnung.ergebnis()->eingaben);
    m_anzeige->tabellenZeigen();
    zielfelderAngleichen(m_ui->zielmengenSeite->zielmengenFeld());
    duengungAnwenden();
}

Zieleinheit TF_Tabelle::zieleinheit()
{
    return ui().zielmengenSeite->zieleinheit();
}

void TF_Tabelle::zielBerechnen()
{
    if (m_rechnet || m_schliesst)
        return;
    BitBtn4Click();
}

void TF_Tabelle::zielmengenFeldVerlassen(Qt::FocusReason grund)
{
    aufbauen();
    eingabeVerlassen(m_ui->zielmengenSeite->zielmengenFeld(), grund);
}

void TF_Tabelle::eingabeVerlassen(tinputCur *feld, Qt::FocusReason grund)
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

bool TF_Tabelle::klickRechnetSelbst(Qt::FocusReason grund) const
{
    QWidget *ziel = QApplication::focusWidget();
    const Feldplanseite *plan = m_ui->feldplanSeite;
    return grund == Qt::MouseFocusReason
        && (ziel == m_ui->BitBtn4 || ziel == m_ui->BitBtn2 || ziel == m_ui->BitBtn1
            || ziel == m_ui->zielmengenSeite->zieleinheitWahl() || ziel == plan->breitenWahl()
            || ziel == plan->volleFaesserBox() || ziel == plan->richtwertWahl());
}

void TF_Tabelle::nGehaltVerlassen(Qt::FocusReason grund)
{
    // A click that computes asks there, before anything is computed.
    if (m_rechnet || m_schliesst || grund == Qt::ActiveWindowFocusReason || klickRechnetSelbst(grund))
        return;
    tinputCur *feld = m_ui->eingabeteil->feld(Eingabe::NGehalt);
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

bool TF_Tabelle::nGehaltBestaetigt(Betrag n)
{
    if (!std::exchange(m_nEingetippt, false) || !nGehaltFraglich(n))
        return true;
    if (Rueckfrage::fragen(this, nGehaltFrage(n), Rueckfrage::Knoepfe::JaNein) == Rueckfrage::Antwort::Ja)
        return true;
    tinputCur *feld = m_ui->eingabeteil->feld(Eingabe::NGehalt);
    feld->setFocus(Qt::OtherFocusReason);
    feld->selectAll();
    return false;
}

void TF_Tabelle::eingabeEnter(tinputCur *feld)
{
    aufbauen();
    if (m_rechnet || m_schliesst)
        return;
    feld->uebernehmen();
    zielfelderAngleichen(feld);
    zielBerechnen();
}

void TF_Tabelle::zielfelderAngleichen(tinputCur *von)
{
    tinputCur *ziel = m_ui->zielmengenSeite->zielmengenFeld();
    tinputCur *andere = von == ziel ? m_ui->feldplanSeite->zielFeld() : von == m_ui->feldplanSeite->zielFeld() ? ziel : nullptr;
    if (andere && (feldwertStill(andere) != feldwertStill(von) || andere->text().isEmpty()))
        andere->SetWert(feldwertStill(von));
}

void TF_Tabelle::richtwertUebernehmen(const Richtwert &richtwert)
{
    aufbauen();
    if (m_rechnet || m_schliesst)
        return;
    m_ui->eingabeteil->feld(Eingabe::NGehalt)->SetWert(richtwert.n);
    // The preset names the slurry, which the fertiliser check takes as its
    // kind unless the name says none.
    if (const Guelleart art = guelleartAusName(richtwert.name); art != Guelleart::Unbekannt) {
        Duengeeinstellungen d = m_ui->duengepruefung->einstellungen();
        d.guelleart = art;
        m_ui->duengepruefung->setEinstellungen(d);
    }
    m_ui->feldplanSeite->richtwertZeigen(richtwert);
    zielBerechnen();
}

void TF_Tabelle::duengungGeaendert()
{
    // Before the first computation there is nothing to check again, but
    // the caps are named all the same.
    if (!m_berechnung.ergebnis())
        duengungAnwenden();
}

void TF_Tabelle::zieleinheitGewechselt()
{
    aufbauen();
    if (m_ui->zielmengenSeite->einheitUmstellen(feldwertStill(m_ui->eingabeteil->feld(Eingabe::NGehalt)))) {
        zielfelderAngleichen(m_ui->zielmengenSeite->zielmengenFeld());
        m_ui->feldplanSeite->setZieleinheit(zieleinheit());
    }
    zielBerechnen();
}

void TF_Tabelle::duengungAnwenden()
{
    aufbauen();
    Eingabesatz eingeschaltet;
    eingeschaltet.Duengung = m_ui->duengepruefung->einstellungen();
    m_stand.eingegeben(eingeschaltet);
    m_anzeige->pruefungZeigen();
}

void TF_Tabelle::felderLesen(Eingabesatz &e, const std::function<Betrag(tinputCur *)> &lesen)
{
    m_ui->eingabeteil->eingabenLesen(e, lesen);
    m_ui->zielmengenSeite->eingabenLesen(e, lesen);
    m_ui->feldplanSeite->eingabenLesen(e, lesen);
}

Eingabesatz TF_Tabelle::eingabenAufSchirm()
{
    Eingabesatz e;
    felderLesen(e, feldwertStill);
    return e;
}

void TF_Tabelle::veraltetPruefen()
{
    if (m_rechnet)
        return;
    veraltetFeststellen();
}

void TF_Tabelle::veraltetFeststellen()
{
    // Handed over, the inputs on screen are compared by the calculation,
    // which says when its results become stale or current again.
    if (m_berechnung.ergebnis())
        eingabenUebergeben(eingabenAufSchirm());
}

Eingabesatz TF_Tabelle::eingabenLesen()
{
    aufbauen();
    Eingabesatz e;
    felderLesen(e, [](tinputCur *f) { return f->GetWert(); });
    e.Duengung = m_ui->duengepruefung->einstellungen();
    return m_stand.zumSpeichern(e);
}

void TF_Tabelle::eingabenZeigen(const Eingabesatz &e)
{
    aufbauen();
    m_ui->eingabeteil->eingabenZeigen(e);
    m_ui->zielmengenSeite->eingabenZeigen(e);
    m_ui->feldplanSeite->eingabenZeigen(e);
    // Every setting comes from the record: one it does not hold is off,
    // so nothing of the calculation shown before stays or goes into this
    // one's file.
    m_ui->duengepruefung->setEinstellungen(e.mitDuengung ? e.Duengung : Duengeeinstellungen{});
    m_stand.gelesen(e, eingabenGezeigt());
}

Eingabesatz TF_Tabelle::eingabenGezeigt()
{
    Eingabesatz e = eingabenAufSchirm();
    e.Duengung = m_ui->duengepruefung->einstellungen();
    e.Duengung.datum = {};
    return e;
}

void TF_Tabelle::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Activation runs once per opening, after the window is up, inside the
    // modal loop, so its messages appear over the window.
    if (!event->spontaneous())
        QMetaObject::invokeMethod(this, &TF_Tabelle::FormActivate, Qt::QueuedConnection);
}

void TF_Tabelle::done(int r)
{
    // Closing takes the focus from the field being edited; that computes
    // nothing, the inputs are only saved.
    m_schliesst = true;
    if (isVisible() && !aenderungenKlaeren(true)) {
        m_schliesst = false;
        return;
    }
    if (isVisible())
        FormClose();
    QDialog::done(r);
    m_schliesst = false;
}

void TF_Tabelle::FormActivate()
{
    aufbauen();
    // The day of spreading is today on every opening; it is never saved.
    m_ui->duengepruefung->setDatum(QDate::currentDate());
    m_berechnung.setPruefTag(QDate::currentDate());
    if (!m_regelMeldung.isEmpty())
        Hinweis(std::exchange(m_regelMeldung, QString()));
    Eingabesatz e;
    if (!eingabenLaden(e))
        return;
    eingabenZeigen(e);
    BitBtn4Click();
    Fortschritt(QString(), 0);
}

void TF_Tabelle::FormClose()
{
    m_stand.sichern(eingabenLesen(), &eingabenSpeichern);
}

void TF_Tabelle::csvSpeichern()
{
    const QString vorschlag = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(QStringLiteral("Güllefasseinstellung.csv"));
    QString name = Dateiwahl::speichernUnter(this, QStringLiteral("Als CSV speichern"), vorschlag,
                                             QStringLiteral("CSV-Dateien (*.csv);;Alle Dateien (*)"));
    if (name.isEmpty())
        return;
    // A name typed without an ending would make a file that no spreadsheet
    // opens by a double click.
    if (QFileInfo(name).suffix().isEmpty())
        name += name.endsWith(u'.') ? QStringLiteral("csv") : QStringLiteral(".csv");
    // Written whole or not at all: a failed save leaves an older file as it
    // was. Through the records' own path, so no link another user planted
    // decides which file that is.
    if (Satzdatei::alleErsetzen({{name, csvText().toUtf8()}}) >= 0) {
        Satzdatei::ergebnisNehmen();
        Hinweis(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden!").arg(QDir::toNativeSeparators(name)));
    }
}

void TF_Tabelle::BitBtn2Click()
{
    BitBtn4Click();
    if (Abbruch)
        return;
    // The listing prints the results the pages show, the chart as its page
    // draws it.
    std::optional<Diagramm> diagramm;
    if (m_ui->diagrammSeite->mitdrucken())
        diagramm = m_ui->diagrammSeite->diagramm();
    listeDrucken(listeninhaltFuer(m_berechnung, QDateTime::currentDateTime(), diagramm));
    // The dialog closed on "Drucken" whatever the printer then did with the
    // job; a refused job must not pass for a printed list.
    if (Druckziel *ziel = druckziel(); ziel && !Abbruch)
        if (const QString grund = ziel->auftragsfehler(); !grund.isEmpty())
            Hinweis(QStringLiteral("Die Liste konnte nicht gedruckt werden: ") + grund);
}

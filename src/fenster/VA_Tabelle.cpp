#include "VA_Tabelle.h"

#include "inputCur.h"
#include "DU_Meldu.h"
#include "Duengepruefungsteil.h"
#include "Eingabeteil.h"
#include "Feldplanseite.h"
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

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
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
    // a QDialog, or into the steering, whose calculation is gone by then:
    // no field may reach either any more.
    delete m_steuerung;
    m_steuerung = nullptr;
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
    u.tabellenseiten = {new Tabellenseite(&Tabelle::mengen, u.PageControl1),
                        new Tabellenseite(&Tabelle::stickstoff, u.PageControl1)};
    u.PageControl1->addTab(u.tabellenseiten[0], QStringLiteral("Ausbringungsmenge in m³ Gülle/ha"));
    u.PageControl1->addTab(u.tabellenseiten[1], QStringLiteral("Ausbringungsmenge in kg N/ha"));
    u.zielmengenSeite = new Zielmengenseite(u.PageControl1);
    u.PageControl1->addTab(u.zielmengenSeite, QStringLiteral("Zielmenge"));
    u.feldplanSeite = new Feldplanseite(u.PageControl1);
    u.PageControl1->addTab(u.feldplanSeite, QStringLiteral("Feldplan"));
    u.duengepruefung = u.feldplanSeite->duengepruefung();
    u.kalibrierSeite = new Kalibrierseite(u.PageControl1);
    u.PageControl1->addTab(u.kalibrierSeite, QStringLiteral("Kalibrieren"));
    // The last page: the table as curves.
    u.diagrammSeite = new Diagrammseite(u.PageControl1);
    u.PageControl1->addTab(u.diagrammSeite, QStringLiteral("Diagramm"));
    for (Tabellengitter *g : {u.tabellenseiten[0]->gitter(), u.tabellenseiten[1]->gitter(),
                              u.zielmengenSeite->zielmengenGitter(), u.feldplanSeite->feldplanGitter()})
        connect(g, &Tabellengitter::csvSpeichernGewaehlt, this, &TF_Tabelle::csvSpeichern);

    {
        Duengeregeldatei::Geladen regeln = Duengeregeldatei::laden(Progpath);
        m_regelMeldung = regeln.meldung;
        u.duengepruefung->setRegeln(regeln.regeln);
        m_berechnung.setRegeln(regeln.regeln);
    }
    // Each page draws the calculation by itself; the check's part on the
    // "Feldplan" page tells it every change of the settings.
    for (Tabellenseite *t : u.tabellenseiten)
        t->setBerechnung(&m_berechnung);
    u.zielmengenSeite->setBerechnung(&m_berechnung);
    u.feldplanSeite->setBerechnung(&m_berechnung);
    u.kalibrierSeite->setBerechnung(&m_berechnung);
    u.diagrammSeite->setBerechnung(&m_berechnung);
    connect(&m_berechnung, &Berechnung::berechnet, this, &TF_Tabelle::ergebnisVermerken);
    connect(&m_berechnung, &Berechnung::geprueft, this, &TF_Tabelle::duengungVermerken);
    // After the calculation has heard of the change (the part tells it
    // first).

    u.BitBtn4 = knopf(Panel1, QStringLiteral("Tabelle neu berechnen"), QStyle::SP_BrowserReload, 80, 209);
    u.BitBtn1 = knopf(Panel1, QStringLiteral("Ende"), QStyle::SP_DialogCloseButton, 408, 104);
    u.BitBtn2 = knopf(Panel1, QStringLiteral("Liste drucken"), QStyle::SP_FileIcon, 592, 161);
    connect(u.BitBtn4, &QPushButton::clicked, this, &TF_Tabelle::BitBtn4Click);
    connect(u.BitBtn1, &QPushButton::clicked, this, [this] { done(mrAbort); });
    connect(u.BitBtn2, &QPushButton::clicked, this, &TF_Tabelle::BitBtn2Click);
    m_steuerung = new Eingabesteuerung(m_berechnung,
                                       {u.eingabeteil, u.zielmengenSeite, u.feldplanSeite, u.kalibrierSeite,
                                        {u.BitBtn4, u.BitBtn2, u.BitBtn1}},
                                       [this] { BitBtn4Click(); }, this);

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
        const auto rechnet = m_steuerung->rechnet();
        Abbruch = !rechnenUndZeigen();
    }
    if (Abbruch) {
        // The refused values stay in the fields (a file's, or the one the
        // cursor went back to): the results on the pages are no longer theirs.
        m_steuerung->veraltetFeststellen();
        return;
    }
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
        if (!m_steuerung->nGehaltBestaetigt(e.NGehalt))
            return false;
        m_ui->feldplanSeite->eingabenLesen(e, [](tinputCur *f) { return f->GetWert(); });
        m_stand.eingegeben(e);
    }
    m_ui->zielmengenSeite->eingabenLesen(e, feldwertStill);
    m_steuerung->eingabenUebergeben(e);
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

void TF_Tabelle::ergebnisVermerken()
{
    m_stand.eingegeben(m_berechnung.ergebnis()->eingaben);
    m_steuerung->zielfelderAngleichen(m_ui->zielmengenSeite->zielmengenFeld());
    duengungVermerken();
}

void TF_Tabelle::duengungVermerken()
{
    Eingabesatz eingeschaltet;
    eingeschaltet.Duengung = m_ui->duengepruefung->einstellungen();
    m_stand.eingegeben(eingeschaltet);
}

Zieleinheit TF_Tabelle::zieleinheit()
{
    return ui().zielmengenSeite->zieleinheit();
}

void TF_Tabelle::zielmengenFeldVerlassen(Qt::FocusReason grund)
{
    aufbauen();
    m_steuerung->eingabeVerlassen(m_ui->zielmengenSeite->zielmengenFeld(), grund);
}

void TF_Tabelle::zieleinheitGewechselt()
{
    aufbauen();
    m_steuerung->zieleinheitGewechselt();
}

Eingabesatz TF_Tabelle::eingabenLesen()
{
    aufbauen();
    Eingabesatz e;
    m_steuerung->felderLesen(e, [](tinputCur *f) { return f->GetWert(); });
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
    Eingabesatz e = m_steuerung->eingabenAufSchirm();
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
    // A window never shown has nothing to save, nor anything to steer.
    if (!m_steuerung) {
        QDialog::done(r);
        return;
    }
    m_steuerung->setSchliesst(true);
    if (isVisible() && !aenderungenKlaeren(true)) {
        m_steuerung->setSchliesst(false);
        return;
    }
    if (isVisible())
        FormClose();
    QDialog::done(r);
    m_steuerung->setSchliesst(false);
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
    // As "Liste drucken": the file holds the tables of the inputs on
    // screen, never the greyed ones of earlier inputs, and inputs refused
    // give no file at all.
    BitBtn4Click();
    if (Abbruch)
        return;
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

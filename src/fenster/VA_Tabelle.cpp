#include "VA_Tabelle.h"

#include "inputCur.h"
#include "DU_Meldu.h"
#include "DU_basis.h"
#include "VA_Eingabedatei.h"
#include "Dateiwahl.h"
#include "Entwurfsmass.h"
#include "Fensterrahmen.h"
#include "Tabellentext.h"
#include "DU_druck.h"
#include "VA_Liste.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

TF_Tabelle *F_Tabelle = nullptr;

namespace {

// A caption in front of its field. The design placed the captions for a
// narrower font; ending each one just before its field keeps it readable
// with whatever font the desktop gives.
QLabel *label(QWidget *parent, const QString &text, int links, int oben, int feldLinks = -1)
{
    auto *l = new QLabel(text, parent);
    l->adjustSize();
    int x = entwurfPx(links);
    if (feldLinks >= 0)
        x = std::max(2, std::min(x, entwurfPx(feldLinks) - 6 - l->width()));
    l->move(x, entwurfPx(oben));
    return l;
}

tinputCur *zahlenfeld(QWidget *parent, const QString &text, int links, int oben, int laenge)
{
    auto *f = new tinputCur(parent);
    f->setEingFeldLaenge(laenge);
    f->setDecimalstellen(eingabeDezimalen);
    f->setMaxWert(eingabeGrenzen.maxWert);
    f->setMinWert(eingabeGrenzen.minWert);
    f->setText(text);
    f->move(entwurfPx(links), entwurfPx(oben));
    f->setFixedHeight(entwurfPx(24));
    return f;
}

QPushButton *knopf(QWidget *parent, const QString &text, QStyle::StandardPixmap bild, int links, int breite)
{
    auto *b = new QPushButton(parent->style()->standardIcon(bild), text, parent);
    b->setGeometry(entwurfPx(links), entwurfPx(8), entwurfPx(breite), entwurfPx(25));
    // An Enter in a field must not fire a button, least of all "Ende".
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

Tabellengitter *gitter(QWidget *seite, int zeilen, int spalten, int festeSpalten)
{
    auto *g = new Tabellengitter(zeilen, spalten, festeSpalten, seite);
    g->horizontalHeader()->setDefaultSectionSize(entwurfPx(80));
    g->verticalHeader()->setDefaultSectionSize(entwurfPx(24));
    g->horizontalHeader()->setMinimumSectionSize(10);
    g->verticalHeader()->setMinimumSectionSize(10);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setShowGrid(true);
    g->setFont(festbreitenSchrift());
    return g;
}

// A line of text on a page, in the window's font, indented like the
// wanted rate's caption; hidden until there is something to say.
QLabel *seitenzeile(QWidget *seite, const QString &text)
{
    auto *l = new QLabel(text, seite);
    l->setContentsMargins(entwurfPx(8), entwurfPx(2), 0, entwurfPx(2));
    l->hide();
    return l;
}

const QString veraltetText = QStringLiteral("Die Eingaben wurden geändert – bitte „Tabelle neu berechnen“ klicken.");
const QString legendeText = QStringLiteral("Fett: Zeile am nächsten an der gewünschten Ausbringmenge");

// The stale notice above the grid, the grid, the legend under it.
Tabellengitter *grid(QWidget *seite, QLabel *&hinweis, QLabel *&legende)
{
    auto *g = gitter(seite, 5, tabellenSpalten, 2);
    auto *layout = new QVBoxLayout(seite);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    hinweis = seitenzeile(seite, veraltetText);
    legende = seitenzeile(seite, legendeText);
    layout->addWidget(hinweis);
    layout->addWidget(g, 1);
    layout->addWidget(legende);
    return g;
}

// The speed a width needs stands out from the rest of its column: black
// on amber whatever the desktop's colours, so a dark palette cannot put
// its light text on the amber.
const QColor markierfarbe(255, 222, 120);
const QColor markierschrift(Qt::black);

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
    if (m_aufgebaut)
        return;
    m_aufgebaut = true;
    setWindowTitle(QStringLiteral("Tabelle für die Güllefasseinstellung"));
    QFont schrift = font();
    schrift.setPixelSize(fensterschriftPx);
    setFont(schrift);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(entwurfPx(800), entwurfPx(580));

    // Covered by the input panel and never seen, but part of the window.
    label(this, QStringLiteral("Geringste Ausbringgeschwindigkeit (km/h)"), 56, 136);

    auto *Panel2 = new QWidget(this);
    Panel2->setFixedHeight(entwurfPx(241));
    Panel2->setAutoFillBackground(true);
    auto *Panel3 = new QWidget(this);
    auto *Panel1 = new QWidget(this);
    Panel1->setFixedHeight(entwurfPx(41));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel2);
    layout->addWidget(Panel3, 1);
    layout->addWidget(Panel1);

    label(Panel2, QStringLiteral("Name der Berechnung"), 208, 16, 360);
    Edit1 = new QLineEdit(QStringLiteral("Rindergülle"), Panel2);
    Edit1->setGeometry(entwurfPx(360), entwurfPx(16), entwurfPx(313), entwurfPx(24));
    label(Panel2, QStringLiteral("Fassinhalt (Liter)"), 254, 53, 360);
    tinputCur1 = zahlenfeld(Panel2, QStringLiteral("6000"), 360, 48, eingabeFeldlaenge(0));
    label(Panel2, QStringLiteral("Enleerungsdauer (Sekunden)"), 176, 73, 360);
    tinputCur2 = zahlenfeld(Panel2, QStringLiteral("210"), 360, 72, eingabeFeldlaenge(1));
    label(Panel2, QStringLiteral("N-Gehalt der Gülle (kg/m³)"), 194, 94, 360);
    tinputCur3 = zahlenfeld(Panel2, QStringLiteral("3,5"), 360, 96, eingabeFeldlaenge(2));
    label(Panel2, QStringLiteral("Geringste Ausbringgeschwindigkeit (km/h)"), 99, 122, 360);
    tinputCur4 = zahlenfeld(Panel2, QStringLiteral("4"), 360, 120, eingabeFeldlaenge(3));
    label(Panel2, QStringLiteral("Höchste Ausbringgeschwindigkeit (km/h)"), 107, 151, 360);
    tinputCur5 = zahlenfeld(Panel2, QStringLiteral("12"), 360, 144, eingabeFeldlaenge(4));
    label(Panel2, QStringLiteral("Zwischenstufen alle ... km"), 202, 171, 360);
    tinputCur6 = zahlenfeld(Panel2, QStringLiteral("0,5"), 360, 168, eingabeFeldlaenge(5));
    label(Panel2, QStringLiteral("Mögliche Arbeitsbreiten"), 18, 208, 168);
    const char16_t *breiten[] = {u"4", u"5", u"6", u"8", u"10", u"12", u"15", u"18", u"24"};
    tinputCur **breitenFelder[] = {&tinputCur8, &tinputCur9, &tinputCur10, &tinputCur11, &tinputCur12,
                                   &tinputCur13, &tinputCur14, &tinputCur15, &tinputCur16};
    for (int k = 0; k < 9; ++k)
        *breitenFelder[k] = zahlenfeld(Panel2, QString::fromUtf16(breiten[k]), 168 + 67 * k, 200, eingabeFeldlaenge(6 + k));
    m_felder = {tinputCur1, tinputCur2, tinputCur3, tinputCur4, tinputCur5, tinputCur6, tinputCur8, tinputCur9,
                tinputCur10, tinputCur11, tinputCur12, tinputCur13, tinputCur14, tinputCur15, tinputCur16};

    PageControl1 = new QTabWidget(Panel3);
    auto *panel3Layout = new QVBoxLayout(Panel3);
    panel3Layout->setContentsMargins(0, 0, 0, 0);
    panel3Layout->addWidget(PageControl1);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("Ausbringungsmenge in m³ Gülle/ha"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Ausbringungsmenge in kg N/ha"));
    StringGrid1 = grid(TabSheet1, veraltetHinweise[0], legenden[0]);
    StringGrid2 = grid(TabSheet2, veraltetHinweise[1], legenden[1]);

    TabSheet3 = new QWidget;
    PageControl1->addTab(TabSheet3, QStringLiteral("Zielmenge"));
    auto *zielLayout = new QVBoxLayout(TabSheet3);
    zielLayout->setContentsMargins(0, entwurfPx(8), 0, 0);
    auto *zielZeile = new QHBoxLayout;
    zielZeile->setContentsMargins(entwurfPx(8), 0, 0, 0);
    zielZeile->addWidget(new QLabel(QStringLiteral("Gewünschte Ausbringmenge"), TabSheet3));
    tinputCur17 = zahlenfeld(TabSheet3, QStringLiteral("0"), 0, 0, zielFeldlaenge);
    zielZeile->addWidget(tinputCur17);
    ComboBox1 = new QComboBox(TabSheet3);
    ComboBox1->addItems({zieleinheitText(Zieleinheit::KubikmeterJeHektar), zieleinheitText(Zieleinheit::KgNJeHektar)});
    ComboBox1->setFixedHeight(entwurfPx(24));
    zielZeile->addWidget(ComboBox1);
    zielZeile->addStretch(1);
    zielLayout->addLayout(zielZeile);
    zielLayout->addSpacing(entwurfPx(4));
    veraltetHinweise[2] = seitenzeile(TabSheet3, veraltetText);
    zielLayout->addWidget(veraltetHinweise[2]);
    zielUeberschrift = seitenzeile(TabSheet3, QString());
    zielLayout->addWidget(zielUeberschrift);
    StringGrid3 = gitter(TabSheet3, 10, zielSpalten, 0);
    StringGrid3->horizontalHeader()->setDefaultSectionSize(entwurfPx(120));
    zielLayout->addWidget(StringGrid3, 1);
    connect(tinputCur17, &tinputCur::verlassen, this, &TF_Tabelle::tinputCur17Exit);
    connect(tinputCur17, &QLineEdit::returnPressed, this, &TF_Tabelle::tinputCur17Enter);
    connect(ComboBox1, &QComboBox::activated, this, &TF_Tabelle::ComboBox1Change);
    // Any other field left with a new value makes the table stale.
    for (tinputCur *f : m_felder)
        connect(f, &tinputCur::verlassen, this, &TF_Tabelle::veraltetPruefen);

    for (Tabellengitter *g : {StringGrid1, StringGrid2, StringGrid3})
        connect(g, &Tabellengitter::csvSpeichernGewaehlt, this, &TF_Tabelle::csvSpeichern);
    for (Tabellengitter *g : {StringGrid1, StringGrid2, StringGrid3})
        for (int r = 0; r < g->rowCount(); ++r)
            for (int c = 0; c < g->columnCount(); ++c)
                zelleSetzen(g, c, r, QString());
    zielseiteFuellen();

    BitBtn4 = knopf(Panel1, QStringLiteral("Tabelle neu berechnen"), QStyle::SP_BrowserReload, 80, 209);
    BitBtn1 = knopf(Panel1, QStringLiteral("Ende"), QStyle::SP_DialogCloseButton, 408, 104);
    BitBtn2 = knopf(Panel1, QStringLiteral("Liste drucken"), QStyle::SP_FileIcon, 592, 161);
    connect(BitBtn4, &QPushButton::clicked, this, &TF_Tabelle::BitBtn4Click);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrAbort); });
    connect(BitBtn2, &QPushButton::clicked, this, &TF_Tabelle::BitBtn2Click);

    QWidget *reihenfolge[] = {BitBtn1, BitBtn2, BitBtn4, Edit1, tinputCur1, tinputCur2, tinputCur3, tinputCur4,
                              tinputCur5, tinputCur6, tinputCur8, tinputCur9, tinputCur10, tinputCur11, tinputCur12,
                              tinputCur13, tinputCur14, tinputCur15, tinputCur16, PageControl1};
    // The pages' own controls follow the page control in the order they
    // were made (on "Zielmenge": the wanted rate, its unit, the grid);
    // chained here as well, Qt would cut them out of the window's chain.
    for (size_t i = 0; i + 1 < std::size(reihenfolge); ++i)
        setTabOrder(reihenfolge[i], reihenfolge[i + 1]);
}

QString TF_Tabelle::zellentext(const QTableWidget *grid, int spalte, int zeile)
{
    const QTableWidgetItem *item = grid->item(zeile, spalte);
    return item ? item->text() : QString();
}

void TF_Tabelle::zelleSetzen(Tabellengitter *grid, int spalte, int zeile, const QString &text)
{
    QTableWidgetItem *item = grid->item(zeile, spalte);
    if (!item) {
        item = new QTableWidgetItem;
        // The fixed cells are shown, never selected.
        const bool fest = grid->istFest(zeile, spalte);
        item->setFlags(fest ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (fest)
            item->setBackground(grid->palette().button());
        grid->setItem(zeile, spalte, item);
    }
    item->setText(text);
}

void TF_Tabelle::gridFuellen(Tabellengitter *grid, const Tabellenzeile &kopf, const QVector<Tabellenzeile> &zeilen)
{
    // One repaint of the window follows the fill; a repaint per cell
    // would only slow the refill down.
    grid->setUpdatesEnabled(false);
    grid->setRowCount(2);
    for (int c = 0; c < tabellenSpalten; ++c)
        zelleSetzen(grid, c, 0, kopf[size_t(c)]);
    for (int i = 1; i <= zeilen.size(); ++i) {
        if (grid->rowCount() < i + 1)
            grid->setRowCount(i + 1);
        for (int c = 0; c < tabellenSpalten; ++c)
            zelleSetzen(grid, c, i, zeilen[i - 1][size_t(c)]);
    }
    grid->setUpdatesEnabled(true);
}

void TF_Tabelle::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // The state asked for before the inside existed (the menu opens
        // the window maximised) is the state the window shows in.
        const Qt::WindowStates zustand = windowState();
        const Qt::WindowStates gross = Qt::WindowMaximized | Qt::WindowFullScreen;
        aufbauen();
        // Its own size: once it has been on screen maximised, the one kept
        // aside for leaving that state; before, the one it was given.
        QSize groesse = (zustand & gross) && m_gezeigt ? normalGeometry().size() : size();
        if (groesse.isEmpty())
            groesse = size();
        // The design size is that of the whole frame, as for every other
        // window; a size given before the first showing is kept as given.
        const QSize entwurf(entwurfPx(800), entwurfPx(580));
        if (!m_gezeigt && groesse == entwurf)
            groesse = entwurf.shrunkBy(fensterrahmen(this));
        m_gezeigt = true;
        // Centred as a whole frame on every opening: the place it returns
        // to from maximised.
        setWindowState(zustand & ~(gross | Qt::WindowMinimized));
        rahmenZentrieren(this, groesse);
        setWindowState(zustand);
    }
    QDialog::setVisible(visible);
}

const std::array<tinputCur *, 15> &TF_Tabelle::zahlenfelder() const
{
    // Building the inside is no change of the window's state as callers
    // see it, only of when it happens.
    const_cast<TF_Tabelle *>(this)->aufbauen();
    return m_felder;
}

void TF_Tabelle::BitBtn4Click()
{
    aufbauen();
    // A message box takes the focus from the field being left; that is no
    // new entry to compute for.
    const bool rechnete = m_rechnet;
    m_rechnet = true;
    struct Ende {
        bool &rechnet;
        bool vorher;
        ~Ende() { rechnet = vorher; }
    } ende{m_rechnet, rechnete};

    Abbruch = false;
    Eingabesatz e;
    if (const auto p = eingabenPruefen(e, [this](int feld) { return m_felder[size_t(feld)]->GetWert(); })) {
        Hinweis(QString::fromUtf16(p->meldung));
        m_felder[size_t(p->feld)]->setFocus();
        Abbruch = true;
        veraltetPruefen();
        return;
    }

    const std::optional<Tabelle> tab = TabelleBerechnen(e);
    if (!tab) {
        Hinweis(QString::fromUtf16(ausserhalbRechenbereich));
        Abbruch = true;
        veraltetPruefen();
        return;
    }
    gridFuellen(StringGrid1, tab->kopf, sichtbareZeilen(tab->mengen));
    gridFuellen(StringGrid2, tab->kopf, sichtbareZeilen(tab->stickstoff));
    e.Zielmenge = tinputCur17->GetWert();
    e.ZielEinheit = zieleinheit();
    m_gerechnet = e;
    m_tabelle = std::move(*tab);
    zielmengeAnwenden();
    veraltetZeigen(false);
    repaint();
}

Zieleinheit TF_Tabelle::zieleinheit() const
{
    const_cast<TF_Tabelle *>(this)->aufbauen();
    return ComboBox1->currentIndex() == 1 ? Zieleinheit::KgNJeHektar : Zieleinheit::KubikmeterJeHektar;
}

void TF_Tabelle::zielBerechnen()
{
    if (m_rechnet || m_schliesst)
        return;
    BitBtn4Click();
}

void TF_Tabelle::tinputCur17Exit(Qt::FocusReason grund)
{
    aufbauen();
    if (m_rechnet || m_schliesst)
        return;
    // Another program or window taking the focus is no finished entry;
    // a click on a button that computes itself, or on the unit, leaves
    // the computing to that, so one click computes once and a refused
    // input is reported once.
    QWidget *ziel = QApplication::focusWidget();
    const bool klickRechnetSelbst = grund == Qt::MouseFocusReason
        && (ziel == BitBtn4 || ziel == BitBtn2 || ziel == BitBtn1 || ziel == ComboBox1);
    if (grund == Qt::ActiveWindowFocusReason || klickRechnetSelbst) {
        veraltetPruefen();
        return;
    }
    zielBerechnen();
}

void TF_Tabelle::tinputCur17Enter()
{
    aufbauen();
    if (m_rechnet || m_schliesst)
        return;
    tinputCur17->uebernehmen();
    zielBerechnen();
}

void TF_Tabelle::ComboBox1Change()
{
    aufbauen();
    const Zieleinheit neu = zieleinheit();
    if (neu != m_einheit) {
        // The amount keeps its meaning: 20 m³/ha become the kg N/ha they
        // hold at the N content on screen, shown as the field shows them.
        const Eingabesatz jetzt = eingabenAufSchirm();
        const std::optional<Betrag> umgerechnet = zielmengeUmrechnen(jetzt.Zielmenge, m_einheit, jetzt.NGehalt);
        if (umgerechnet) {
            tinputCur17->SetWert(ueberZielfeld(*umgerechnet));
            m_einheit = neu;
        } else {
            // Without an N content there is nothing to convert with; the
            // unit stays, and the computation says what is missing.
            ComboBox1->setCurrentIndex(m_einheit == Zieleinheit::KgNJeHektar ? 1 : 0);
        }
    }
    zielBerechnen();
}

void TF_Tabelle::zielmengeAnwenden()
{
    m_ziel = zielmengeBerechnen(*m_gerechnet, m_tabelle);
    if (m_gerechnet->Zielmenge > 0)
        m_zielGesetzt = true;
    zielseiteFuellen();
    markieren();
    zielUeberschrift->setText(m_ziel ? m_ziel->ueberschrift : QString());
    zielUeberschrift->setVisible(m_ziel.has_value());
    for (QLabel *l : legenden)
        l->setVisible(m_ziel.has_value());
}

void TF_Tabelle::zielseiteFuellen()
{
    StringGrid3->setUpdatesEnabled(false);
    const Zielzeile kopf = m_ziel ? m_ziel->kopf : zielkopf(zieleinheit());
    for (int c = 0; c < zielSpalten; ++c)
        zelleSetzen(StringGrid3, c, 0, kopf[size_t(c)]);
    for (int k = 0; k < 9; ++k) {
        for (int c = 0; c < zielSpalten; ++c)
            zelleSetzen(StringGrid3, c, k + 1, m_ziel ? m_ziel->zeilen[size_t(k)][size_t(c)] : QString());
        QTableWidgetItem *geschwindigkeit = StringGrid3->item(k + 1, 1);
        const bool ausserhalb = m_ziel && m_ziel->ausserhalb[size_t(k)];
        // Every setData tells the grid's views of a change, equal value or
        // not, so only a changed look is written.
        const QVariant farbe = ausserhalb ? QVariant(QColor(Qt::gray)) : QVariant();
        const QString hinweis = ausserhalb ? m_ziel->ausserhalbText : QString();
        if (geschwindigkeit->data(Qt::ForegroundRole) != farbe)
            geschwindigkeit->setData(Qt::ForegroundRole, farbe);
        if (geschwindigkeit->toolTip() != hinweis)
            geschwindigkeit->setToolTip(hinweis);
    }
    // The headings say what each column holds in words, wider than the
    // grids' numbers: each column is as wide as its longest text.
    const QFontMetrics fm(StringGrid3->font());
    for (int c = 0; c < zielSpalten; ++c) {
        int breite = entwurfPx(80);
        for (int r = 0; r < StringGrid3->rowCount(); ++r)
            breite = std::max(breite, fm.horizontalAdvance(zellentext(StringGrid3, c, r)) + entwurfPx(16));
        if (StringGrid3->columnWidth(c) != breite)
            StringGrid3->setColumnWidth(c, breite);
    }
    StringGrid3->setUpdatesEnabled(true);
}

void TF_Tabelle::markieren()
{
    QList<QPoint> neu;
    if (m_ziel) {
        for (int k = 0; k < 9; ++k) {
            const int zeile = m_ziel->markiert[size_t(k)] + 1;
            if (zeile >= 1 && zeile < StringGrid1->rowCount())
                neu << QPoint(k + 2, zeile);
        }
    }
    // Only marks that change are touched: every change of a cell repaints
    // it in each view of its grid, and a refill mostly keeps the marks.
    QFont fett = StringGrid1->font();
    fett.setBold(true);
    for (Tabellengitter *g : {StringGrid1, StringGrid2}) {
        for (const QPoint &p : std::as_const(m_markiert)) {
            QTableWidgetItem *item = g->item(p.y(), p.x());
            if (item && !neu.contains(p)) {
                item->setData(Qt::BackgroundRole, QVariant());
                item->setData(Qt::ForegroundRole, QVariant());
                item->setData(Qt::FontRole, QVariant());
            }
        }
        for (const QPoint &p : std::as_const(neu)) {
            if (QTableWidgetItem *item = g->item(p.y(), p.x())) {
                item->setBackground(markierfarbe);
                item->setForeground(markierschrift);
                item->setFont(fett);
            }
        }
    }
    m_markiert = neu;
}

Eingabesatz TF_Tabelle::eingabenAufSchirm() const
{
    const auto wert = [](const tinputCur *f) { return eingabeGeklemmt(betragLesen(f->text().left(80)).value_or(0)); };
    Eingabesatz e;
    const std::array<Betrag *, 15> ziele = e.betraege();
    for (size_t i = 0; i < ziele.size(); ++i)
        *ziele[i] = wert(m_felder[i]);
    e.Zielmenge = wert(tinputCur17);
    e.ZielEinheit = zieleinheit();
    return e;
}

void TF_Tabelle::veraltetPruefen()
{
    if (m_rechnet || !m_gerechnet)
        return;
    const Eingabesatz jetzt = eingabenAufSchirm();
    const auto werte = [](const Eingabesatz &e) {
        std::array<Betrag, 17> w{};
        const std::array<const Betrag *, 15> b = e.betraege();
        for (size_t i = 0; i < b.size(); ++i)
            w[i] = *b[i];
        w[15] = e.Zielmenge;
        w[16] = Betrag(e.ZielEinheit);
        return w;
    };
    veraltetZeigen(werte(jetzt) != werte(*m_gerechnet));
}

void TF_Tabelle::veraltetZeigen(bool veraltet)
{
    if (veraltet == m_veraltet)
        return;
    m_veraltet = veraltet;
    for (QLabel *l : veraltetHinweise)
        l->setVisible(veraltet);
    for (Tabellengitter *g : {StringGrid1, StringGrid2, StringGrid3})
        g->setVeraltet(veraltet);
}

Tabelle TF_Tabelle::gridTabelle() const
{
    const_cast<TF_Tabelle *>(this)->aufbauen();
    const auto zeile = [](const QTableWidget *grid, int r) {
        Tabellenzeile z;
        for (int c = 0; c < tabellenSpalten; ++c)
            z[size_t(c)] = zellentext(grid, c, r);
        return z;
    };
    Tabelle t;
    t.kopf = zeile(StringGrid1, 0);
    for (int r = 1; r < StringGrid1->rowCount(); ++r) {
        t.mengen << zeile(StringGrid1, r);
        t.stickstoff << zeile(StringGrid2, r);
    }
    return t;
}

Eingabesatz TF_Tabelle::eingabenLesen()
{
    aufbauen();
    Eingabesatz e;
    const std::array<Betrag *, 15> ziele = e.betraege();
    for (size_t i = 0; i < ziele.size(); ++i)
        *ziele[i] = m_felder[i]->GetWert();
    e.Name = Edit1->text();
    e.Zielmenge = tinputCur17->GetWert();
    e.ZielEinheit = zieleinheit();
    if (e.Zielmenge > 0)
        m_zielGesetzt = true;
    e.mitZiel = m_zielGesetzt;
    return e;
}

void TF_Tabelle::eingabenZeigen(const Eingabesatz &e)
{
    aufbauen();
    const std::array<const Betrag *, 15> werte = e.betraege();
    for (size_t i = 0; i < werte.size(); ++i)
        m_felder[i]->SetWert(*werte[i]);
    Edit1->setText(e.Name);
    tinputCur17->SetWert(e.Zielmenge);
    ComboBox1->setCurrentIndex(e.ZielEinheit == Zieleinheit::KgNJeHektar ? 1 : 0);
    m_einheit = e.ZielEinheit;
    if (e.mitZiel)
        m_zielGesetzt = true;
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
    if (isVisible())
        FormClose();
    QDialog::done(r);
    m_schliesst = false;
}

void TF_Tabelle::FormActivate()
{
    aufbauen();
    Eingabesatz e;
    if (!eingabenLaden(e))
        return;
    eingabenZeigen(e);
    BitBtn4Click();
    Fortschritt(QString(), 0);
}

void TF_Tabelle::FormClose()
{
    eingabenSpeichern(eingabenLesen());
}

QString TF_Tabelle::csvText() const
{
    return tabelleAlsCsv(gridTabelle(), m_ziel);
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
    // Written whole or not at all: a failed save leaves an older file as it was.
    QSaveFile datei(name);
    const QByteArray inhalt = csvText().toUtf8();
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size() || !datei.commit())
        Hinweis(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden!").arg(QDir::toNativeSeparators(name)));
}

void TF_Tabelle::BitBtn2Click()
{
    BitBtn4Click();
    if (Abbruch)
        return;
    // The listing prints what the grids hold, so it reads them back rather
    // than computing anew; the inputs are those the grids were computed
    // from, read with GetWert a moment ago.
    Eingabesatz e = *m_gerechnet;
    e.Name = Edit1->text().left(255);
    Listeninhalt inhalt = listeninhaltAus(e, gridTabelle(), QDateTime::currentDateTime());
    inhalt.ziel = m_ziel;
    listeDrucken(inhalt);
    // The dialog closed on "Drucken" whatever the printer then did with the
    // job; a refused job must not pass for a printed list.
    if (Druckziel *ziel = druckziel(); ziel && !Abbruch)
        if (const QString grund = ziel->auftragsfehler(); !grund.isEmpty())
            Hinweis(QStringLiteral("Die Liste konnte nicht gedruckt werden: ") + grund);
}

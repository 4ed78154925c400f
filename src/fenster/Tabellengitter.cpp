#include "Tabellengitter.h"

#include "Entwurfsmass.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>
#include <map>

namespace {

// A view of the fixed cells: shows them, and otherwise stays out of the
// way. Clicks on it do nothing, so a heading can never be selected or made
// current; the wheel and the context menu belong to the grid beneath.
class Festansicht : public QTableView
{
public:
    explicit Festansicht(Tabellengitter *gitter)
        : QTableView(gitter)
        , m_gitter(gitter)
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { QCoreApplication::sendEvent(m_gitter->viewport(), event); }
    void contextMenuEvent(QContextMenuEvent *event) override { m_gitter->kontextmenueZeigen(event->globalPos()); }

private:
    Tabellengitter *m_gitter;
};

} // namespace

// Draws the cells as the item delegate does, but for a stale table in the
// disabled text colour, marks and greyed cells included.
class Zellenzeichner : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool veraltet = false;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!veraltet)
            return;
        // The option's palette already carries a mark's own colour in every
        // colour group; the grey is the view's.
        const QPalette ansicht = option->widget ? option->widget->palette() : QApplication::palette();
        option->palette.setColor(QPalette::Text, ansicht.color(QPalette::Disabled, QPalette::Text));
        // A red hatch or a wanted rate's colour would still say "this cell,
        // now": the mark keeps its pattern, in grey of its own lightness.
        if (option->backgroundBrush.style() != Qt::NoBrush) {
            const int grau = qGray(option->backgroundBrush.color().rgb());
            option->backgroundBrush.setColor(QColor(grau, grau, grau));
        }
    }
};

namespace {

QString ohneFuehrendeLeerzeichen(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    return text.mid(i);
}

} // namespace

Tabellengitter::Tabellengitter(int zeilen, int spalten, int festeSpalten, QWidget *parent)
    : QTableWidget(zeilen, spalten, parent)
    , m_festeSpalten(festeSpalten)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Tab and Shift+Tab go on to the window's next control; the arrow keys
    // move inside.
    setTabKeyNavigation(false);
    m_zeichner = new Zellenzeichner(this);
    setItemDelegate(m_zeichner);

    m_kopf = festeAnsicht();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_kopf->horizontalScrollBar(), &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int spalte, int, int breite) {
        if (spalte >= m_festeSpalten)
            m_kopf->setColumnWidth(spalte, breite);
    });
    if (m_festeSpalten > 0) {
        m_spalten = festeAnsicht();
        m_spalten->setRowHidden(0, true);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, m_spalten->verticalScrollBar(), &QScrollBar::setValue);
        m_ecke = festeAnsicht();
    }
    for (int c = 0; c < m_festeSpalten; ++c) {
        setColumnHidden(c, true);
        m_kopf->setColumnHidden(c, true);
    }
    setRowHidden(0, true);
    festeAnsichtenLegen();
}

QTableView *Tabellengitter::festeAnsicht()
{
    auto *v = new Festansicht(this);
    v->setModel(model());
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->setFrameStyle(QFrame::NoFrame);
    v->setFocusPolicy(Qt::NoFocus);
    v->setSelectionMode(QAbstractItemView::NoSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setTabKeyNavigation(false);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setItemDelegate(m_zeichner);
    v->show();
    return v;
}

void Tabellengitter::updateGeometries()
{
    QTableWidget::updateGeometries();
    festeAnsichtenLegen();
}

void Tabellengitter::festeAnsichtenLegen()
{
    // Setting the margins lays the viewport out again, which comes back
    // here; one pass is enough.
    if (m_legtGerade || !m_kopf)
        return;
    m_legtGerade = true;

    QList<QTableView *> ansichten{m_kopf};
    if (m_spalten)
        ansichten << m_spalten << m_ecke;
    for (QTableView *v : ansichten) {
        v->setShowGrid(showGrid());
        v->setGridStyle(gridStyle());
        v->horizontalHeader()->setMinimumSectionSize(horizontalHeader()->minimumSectionSize());
        v->verticalHeader()->setMinimumSectionSize(verticalHeader()->minimumSectionSize());
        // Setting a default size sizes every section anew, so only a
        // changed one is set.
        if (v->horizontalHeader()->defaultSectionSize() != horizontalHeader()->defaultSectionSize())
            v->horizontalHeader()->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
        if (v->verticalHeader()->defaultSectionSize() != verticalHeader()->defaultSectionSize())
            v->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    }
    // A column sized on its own keeps its heading above it.
    for (int c = m_festeSpalten; c < columnCount(); ++c)
        if (m_kopf->columnWidth(c) != columnWidth(c))
            m_kopf->setColumnWidth(c, columnWidth(c));

    // The fixed columns are hidden here, so their widths are read where
    // they are shown.
    int links = 0;
    for (int c = 0; c < m_festeSpalten && m_ecke; ++c)
        links += m_ecke->columnWidth(c);
    const int oben = m_kopf->rowHeight(0);
    const QMargins raender(links, oben, 0, 0);
    if (viewportMargins() != raender)
        setViewportMargins(raender);

    const int rahmen = frameWidth();
    const QRect vp = viewport()->geometry();
    m_kopf->setGeometry(vp.left(), rahmen, vp.width(), oben);
    m_kopf->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    if (m_spalten) {
        m_spalten->setGeometry(rahmen, vp.top(), links, vp.height());
        m_spalten->verticalScrollBar()->setValue(verticalScrollBar()->value());
        m_ecke->setGeometry(rahmen, rahmen, links, oben);
    }
    m_legtGerade = false;
}

QString Tabellengitter::tabellentext() const
{
    QString text;
    for (int r = 0; r < rowCount(); ++r) {
        QStringList zellen;
        for (int c = 0; c < columnCount(); ++c) {
            const QTableWidgetItem *i = item(r, c);
            zellen << ohneFuehrendeLeerzeichen(i ? i->text() : QString());
        }
        text += zellen.join(u'\t') + u'\n';
    }
    return text;
}

QString Tabellengitter::kopiertext() const
{
    QString text;
    const QModelIndexList auswahl = selectionModel()->selectedIndexes();
    // Ctrl+A selects only the numbers, the headings being unselectable; a
    // table without them is no table to paste, so all of it goes.
    qsizetype waehlbar = 0;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (const QTableWidgetItem *i = item(r, c); i && (i->flags() & Qt::ItemIsSelectable))
                ++waehlbar;
    if (auswahl.isEmpty() || auswahl.size() >= waehlbar)
        return tabellentext();

    // Row by row in the grid's order, each over the columns the selection
    // spans, so a block pastes as a block.
    std::map<int, std::map<int, QString>> zeilen;
    int vonSpalte = columnCount();
    int bisSpalte = -1;
    for (const QModelIndex &i : auswahl) {
        zeilen[i.row()][i.column()] = ohneFuehrendeLeerzeichen(i.data().toString());
        vonSpalte = std::min(vonSpalte, i.column());
        bisSpalte = std::max(bisSpalte, i.column());
    }
    for (const auto &[zeile, zellen] : zeilen) {
        QStringList teile;
        for (int c = vonSpalte; c <= bisSpalte; ++c) {
            const auto it = zellen.find(c);
            teile << (it == zellen.end() ? QString() : it->second);
        }
        text += teile.join(u'\t') + u'\n';
    }
    return text;
}

void Tabellengitter::setVeraltet(bool veraltet)
{
    if (m_zeichner->veraltet == veraltet)
        return;
    m_zeichner->veraltet = veraltet;
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(this), static_cast<QAbstractItemView *>(m_kopf),
                                 static_cast<QAbstractItemView *>(m_spalten), static_cast<QAbstractItemView *>(m_ecke)})
        if (v)
            v->viewport()->update();
}

bool Tabellengitter::istVeraltet() const
{
    return m_zeichner->veraltet;
}

void Tabellengitter::kopieren()
{
    QGuiApplication::clipboard()->setText(kopiertext());
}

void Tabellengitter::tabelleKopieren()
{
    QGuiApplication::clipboard()->setText(tabellentext());
}

void Tabellengitter::kontextmenueZeigen(const QPoint &globalPos)
{
    auto *menue = new QMenu(this);
    menue->setAttribute(Qt::WA_DeleteOnClose);
    menue->addAction(QStringLiteral("Kopieren"), this, &Tabellengitter::kopieren);
    menue->addAction(QStringLiteral("Tabelle kopieren"), this, &Tabellengitter::tabelleKopieren);
    menue->addAction(QStringLiteral("Als CSV speichern …"), this, &Tabellengitter::csvSpeichernGewaehlt);
    menue->popup(globalPos);
}

void Tabellengitter::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        kopieren();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void Tabellengitter::mousePressEvent(QMouseEvent *event)
{
    // The right button opens the context menu for what is selected; were
    // it to select the cell under the pointer, "Kopieren" would copy that
    // one cell.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void Tabellengitter::contextMenuEvent(QContextMenuEvent *event)
{
    kontextmenueZeigen(event->globalPos());
    event->accept();
}

Tabellengitter *Tabellengitter::imEntwurf(QWidget *seite, int zeilen, int spalten, int festeSpalten)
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

QString Tabellengitter::zellentext(int spalte, int zeile) const
{
    const QTableWidgetItem *item = this->item(zeile, spalte);
    return item ? item->text() : QString();
}

void Tabellengitter::zelleSetzen(int spalte, int zeile, const QString &text)
{
    QTableWidgetItem *item = this->item(zeile, spalte);
    if (!item) {
        item = new QTableWidgetItem;
        const bool fest = istFest(zeile, spalte);
        item->setFlags(fest ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (fest)
            item->setBackground(palette().button());
        setItem(zeile, spalte, item);
    }
    item->setText(text);
}

void Tabellengitter::zellenLeeren()
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            zelleSetzen(c, r, QString());
}

#include "table/Tabellengitter.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

namespace {

// A view of the fixed cells: shows them, and otherwise stays out of the
// way. Clicks on it do nothing, so a heading can never be selected or made
// current; the wheel belongs to the grid beneath.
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

private:
    Tabellengitter *m_gitter;
};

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

    m_kopf = festeAnsicht();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_kopf->horizontalScrollBar(), &QScrollBar::setValue);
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
        v->horizontalHeader()->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
        v->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    }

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

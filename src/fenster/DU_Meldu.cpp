#include "DU_Meldu.h"

#include "Entwurfsmass.h"
#include "Fensterrahmen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>

#if defined(VARNO_MIT_XCB) && QT_CONFIG(xcb)
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

TF_Meldung *F_Meldung = nullptr;

TF_Meldung::TF_Meldung(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Meldung"));
    setFixedSize(entwurfPx(683), entwurfPx(85));
    // Centring needs the frame, which the window manager works out while
    // the font database is read: the first text needs that anyway, and it
    // takes longer than the answer.
    rahmenAnfragen(this);
    (void)QFontDatabase::families();
    // Placed and mapped before its inside is built: the window manager
    // maps it meanwhile, so Fortschritt finds it on screen the sooner. What
    // is added to a window already shown is shown by hand.
    rahmenZentrieren(this);
    show();
    // The design's window font, not the application's larger default.
    QFont schrift = font();
    schrift.setPixelSize(fensterschriftPx);
    setFont(schrift);
    Label1 = new QLabel(QStringLiteral("Merulanto 2000 wird geladen!"), this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->move(entwurfPx(30), entwurfPx(20));
    Label1->adjustSize();
    Label1->show();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(entwurfPx(110), entwurfPx(60), entwurfPx(461), entwurfPx(13));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(20);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->show();
}

namespace {

// A paint is a request to the display server, and start-up goes on at
// once: a server busy with other programs would otherwise show the frame
// long before the text. Waiting for an answer to a request sent after the
// paint means the server has drawn it.
void anzeigeAbgleichen()
{
#if defined(VARNO_MIT_XCB) && QT_CONFIG(xcb)
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (xcb_connection_t *c = x11 ? x11->connection() : nullptr)
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
#endif
}

// The caller keeps the event loop from running, and a window that the
// display server has not yet exposed paints nothing: repainting it at once
// would leave an empty frame on screen. So let the window manager's map and
// the expose in, with their paint, and nothing the user does meanwhile.
void zeigenUndMalen(QWidget *fenster)
{
    fenster->show();
    QWindow *w = fenster->windowHandle();
    // A window on screen already is brought to the front; a new one the
    // window manager puts there itself when it maps it.
    if (!w || w->isExposed())
        fenster->raise();
    if (w && !w->isExposed()) {
        // Wakes the wait now and then, so a window manager that never maps
        // the window costs half a second, not the start.
        QTimer wecker;
        wecker.start(10);
        const QDeadlineTimer frist(500);
        while (!w->isExposed() && !frist.hasExpired())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        // The expose has painted the whole window, text included.
        if (w->isExposed()) {
            anzeigeAbgleichen();
            return;
        }
    }
    fenster->repaint();
    anzeigeAbgleichen();
}

} // namespace

void Fortschritt(const QString &text, int position)
{
    const QString t = text.left(80);
    if (t.isEmpty()) {
        // Off the screen at once; the native window is torn down when the
        // event loop next runs, after start-up has asked for the main
        // window, which the user is waiting for.
        if (F_Meldung) {
            F_Meldung->hide();
            F_Meldung->deleteLater();
        }
        F_Meldung = nullptr;
        return;
    }
    if (!F_Meldung)
        F_Meldung = new TF_Meldung;
    F_Meldung->Label1->setText(t);
    F_Meldung->Label1->adjustSize();
    F_Meldung->ProgressBar1->setValue(position);
    F_Meldung->ProgressBar1->setVisible(position != 0);
    zeigenUndMalen(F_Meldung);
}

#include "Fensterrahmen.h"

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#if defined(VARNO_MIT_XCB) && QT_CONFIG(xcb)
#include <QDeadlineTimer>
#include <QThread>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace {

struct Frei {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Antwort = std::unique_ptr<T, Frei>;

// _NET_FRAME_EXTENTS: left, right, top, bottom.
std::optional<QMargins> rahmenAngabe(xcb_connection_t *c, xcb_get_property_cookie_t frage)
{
    const Antwort<xcb_get_property_reply_t> r(xcb_get_property_reply(c, frage, nullptr));
    if (!r || r->type != XCB_ATOM_CARDINAL || r->format != 32 || xcb_get_property_value_length(r.get()) != 16)
        return std::nullopt;
    const auto *w = static_cast<const uint32_t *>(xcb_get_property_value(r.get()));
    return QMargins(int(w[0]), int(w[2]), int(w[1]), int(w[3]));
}

bool wirdUnterstuetzt(xcb_connection_t *c, xcb_window_t wurzel, xcb_atom_t unterstuetzt, xcb_atom_t gesucht)
{
    const Antwort<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, wurzel, unterstuetzt, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!r || r->type != XCB_ATOM_ATOM || r->format != 32)
        return false;
    const auto *a = static_cast<const xcb_atom_t *>(xcb_get_property_value(r.get()));
    const auto *ende = a + xcb_get_property_value_length(r.get()) / 4;
    return std::find(a, ende, gesucht) != ende;
}

struct Anzeige {
    xcb_connection_t *c = nullptr;
    xcb_window_t wurzel = 0;
    xcb_atom_t ausmasse = XCB_ATOM_NONE;
    xcb_atom_t anfrage = XCB_ATOM_NONE;
    xcb_atom_t unterstuetzt = XCB_ATOM_NONE;
    // Once a window manager has said it answers, it is not asked again.
    mutable bool beantwortet = false;
};

// The X11 display Qt draws on; none on any other platform (the offscreen
// one offers an X11 interface too, without a display).
const Anzeige *anzeige()
{
    static const Anzeige a = [] {
        Anzeige x;
        const auto *x11 = QGuiApplication::platformName() == u"xcb"
                              ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                              : nullptr;
        if (!x11 || !x11->connection())
            return x;
        x.c = x11->connection();
        x.wurzel = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data->root;
        // All three asked before the first answer is read: start-up waits
        // for the display once, not three times.
        const char *const namen[] = {"_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS", "_NET_SUPPORTED"};
        xcb_atom_t *const ziele[] = {&x.ausmasse, &x.anfrage, &x.unterstuetzt};
        xcb_intern_atom_cookie_t fragen[3];
        for (int i = 0; i < 3; ++i)
            fragen[i] = xcb_intern_atom(x.c, 0, uint16_t(std::strlen(namen[i])), namen[i]);
        for (int i = 0; i < 3; ++i) {
            const Antwort<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(x.c, fragen[i], nullptr));
            *ziele[i] = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        return x;
    }();
    return a.c ? &a : nullptr;
}

xcb_get_property_cookie_t rahmenAbfragen(const Anzeige &x, xcb_window_t fenster)
{
    return xcb_get_property(x.c, 0, fenster, x.ausmasse, XCB_ATOM_CARDINAL, 0, 4);
}

// False where no window manager runs, or one that cannot be asked: no
// frame then.
bool anfrageSenden(const Anzeige &x, xcb_window_t fenster)
{
    if (!x.beantwortet && !(x.beantwortet = wirdUnterstuetzt(x.c, x.wurzel, x.unterstuetzt, x.anfrage)))
        return false;
    xcb_client_message_event_t nachricht{};
    nachricht.response_type = XCB_CLIENT_MESSAGE;
    nachricht.format = 32;
    nachricht.window = fenster;
    nachricht.type = x.anfrage;
    xcb_send_event(x.c, 0, x.wurzel, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&nachricht));
    xcb_flush(x.c);
    return true;
}

} // namespace
#endif

namespace {
const char *const gemerkt = "varnoFensterrahmen";

// Marked: to be asked with the next window asked. Asked: the request has
// gone out, the answer is not yet read.
QList<QPointer<QWidget>> vorgemerkt;
QList<QPointer<QWidget>> offen;

void merken(QWidget *fenster, const QMargins &rahmen)
{
    offen.removeAll(fenster);
    fenster->setProperty(gemerkt,
                         QVariant::fromValue(QList<int>{rahmen.left(), rahmen.top(), rahmen.right(), rahmen.bottom()}));
}

#if defined(VARNO_MIT_XCB) && QT_CONFIG(xcb)
// The window manager counts device pixels, the layout logical ones.
QMargins logisch(const QWidget *fenster, const QMargins &a)
{
    const qreal dpr = fenster->devicePixelRatioF();
    return QMargins(qRound(a.left() / dpr), qRound(a.top() / dpr), qRound(a.right() / dpr), qRound(a.bottom() / dpr));
}

// Waits for the window's answer and keeps the answers of the other windows
// asked that come with it, read in the same go: later they cost no wait.
QMargins antwort(const Anzeige &x, QWidget *fenster)
{
    // A window never framed has no frame on record, so the one found is
    // the window manager's answer. It comes within a few milliseconds; one
    // that claims to answer but never does costs a fifth of a second, not
    // the window.
    const QDeadlineTimer frist(200);
    do {
        QList<QPointer<QWidget>> gefragt{fenster};
        // Only those whose native window, which was asked about, is still
        // there: one made anew has not been asked.
        for (const QPointer<QWidget> &f : std::as_const(offen))
            if (f && f != fenster && f->internalWinId())
                gefragt.append(f);
        QList<xcb_get_property_cookie_t> fragen;
        for (const QPointer<QWidget> &f : std::as_const(gefragt))
            fragen.append(rahmenAbfragen(x, xcb_window_t(f->internalWinId())));
        std::optional<QMargins> eigene;
        for (qsizetype i = 0; i < gefragt.size(); ++i) {
            const auto a = rahmenAngabe(x.c, fragen[i]);
            if (i == 0)
                eigene = a;
            else if (a && gefragt[i])
                merken(gefragt[i], logisch(gefragt[i], *a));
        }
        if (eigene)
            return logisch(fenster, *eigene);
        QThread::usleep(200);
    } while (!frist.hasExpired());
    return {};
}

// Sends the requests of the marked windows, once one request is out: the
// window manager works them out one after the other.
void vorgemerkteAnfragen(const QWidget *gefragt)
{
    for (const QPointer<QWidget> &f : std::exchange(vorgemerkt, {}))
        if (f && f != gefragt)
            rahmenAnfragen(f);
}
#endif
} // namespace

void rahmenVormerken(QWidget *fenster)
{
    vorgemerkt.removeAll(QPointer<QWidget>());
    if (fenster && fenster->isWindow() && !vorgemerkt.contains(fenster))
        vorgemerkt.append(fenster);
}

void rahmenAnfragen(QWidget *fenster)
{
    if (!fenster || !fenster->isWindow() || fenster->property(gemerkt).isValid() ||
        offen.contains(fenster))
        return;
#if defined(VARNO_MIT_XCB) && QT_CONFIG(xcb)
    const Anzeige *x = anzeige();
    if (x && anfrageSenden(*x, xcb_window_t(fenster->winId()))) {
        offen.removeAll(QPointer<QWidget>());
        offen.append(fenster);
        vorgemerkteAnfragen(fenster);
    }
#endif
}

// Asked once per window, before its first showing, and kept: once the
// window manager has framed a window and let it go again, what it leaves
// on record (openbox: a frame of nothing) no longer tells its frame, and a
// window of the same kind keeps the same frame.
QMargins fensterrahmen(QWidget *fenster)
{
    if (!fenster || !fenster->isWindow())
        return {};
    const QVariant bekannt = fenster->property(gemerkt);
    if (bekannt.isValid()) {
        const QList<int> r = bekannt.value<QList<int>>();
        return QMargins(r.value(0), r.value(1), r.value(2), r.value(3));
    }
    QMargins m;
#if defined(VARNO_MIT_XCB) && QT_CONFIG(xcb)
    rahmenAnfragen(fenster);
    if (const Anzeige *x = anzeige(); x && offen.contains(fenster))
        m = antwort(*x, fenster);
#endif
    merken(fenster, m);
    return m;
}

void rahmenSetzen(QWidget *fenster, const QRect &rahmen)
{
    fenster->setGeometry(rahmen.marginsRemoved(fensterrahmen(fenster)));
}

QRect rahmenMittig(const QWidget *fenster, const QSize &rahmengroesse)
{
    const QScreen *bildschirm = fenster->screen();
    if (!bildschirm)
        bildschirm = QGuiApplication::primaryScreen();
    QRect r(QPoint(), rahmengroesse);
    if (bildschirm)
        r.moveCenter(bildschirm->availableGeometry().center());
    return r;
}

QRect oeffnungsrahmen(const QSize &entwurf, const QSize &mindestens, const QRect &frei)
{
    const QSize groesse = entwurf.expandedTo(mindestens);
    if (groesse.width() > frei.width() || groesse.height() > frei.height())
        return QRect(frei.topLeft(), frei.size().expandedTo(mindestens));
    QRect r(QPoint(), groesse);
    r.moveCenter(frei.center());
    return r;
}

void rahmenZentrieren(QWidget *fenster)
{
    rahmenZentrieren(fenster, fenster->size());
}

void rahmenZentrieren(QWidget *fenster, const QSize &groesse)
{
    const QMargins m = fensterrahmen(fenster);
    fenster->setGeometry(rahmenMittig(fenster, groesse.grownBy(m)).marginsRemoved(m));
}

void rahmenZentrierenUeber(QWidget *fenster, QWidget *ueber)
{
    if (!ueber) {
        rahmenZentrieren(fenster);
        return;
    }
    const QMargins m = fensterrahmen(fenster);
    QRect r(QPoint(), fenster->size().grownBy(m));
    // The other window's frame as asked of the window manager: Qt learns it
    // only some time after that window is mapped.
    ueber = ueber->window();
    r.moveCenter(ueber->geometry().marginsAdded(fensterrahmen(ueber)).center());
    const QScreen *bildschirm = ueber->screen() ? ueber->screen() : QGuiApplication::primaryScreen();
    if (bildschirm) {
        const QRect frei = bildschirm->availableGeometry();
        r.moveRight(std::min(r.right(), frei.right()));
        r.moveBottom(std::min(r.bottom(), frei.bottom()));
        r.moveLeft(std::max(r.left(), frei.left()));
        r.moveTop(std::max(r.top(), frei.top()));
    }
    fenster->setGeometry(r.marginsRemoved(m));
}

void oeffnenInEntwurfsgroesse(QWidget *fenster, Qt::WindowStates zustand, const QSize &entwurf, bool &gezeigt)
{
    const Qt::WindowStates gross = Qt::WindowMaximized | Qt::WindowFullScreen;
    // Its own size: once it has been on screen maximised, the one kept
    // aside for leaving that state; before, the one it was given.
    QSize groesse = (zustand & gross) && gezeigt ? fenster->normalGeometry().size() : fenster->size();
    if (groesse.isEmpty())
        groesse = fenster->size();
    // The design size is that of the whole frame, as for every other
    // window; a size given before the first showing is kept as given.
    // (Made at the design size, the window may have grown to its minimum
    // where that is larger.)
    const QSize mindestens = fenster->minimumSizeHint().expandedTo(fenster->minimumSize());
    const bool erstesMal = !gezeigt && (groesse == entwurf || groesse == entwurf.expandedTo(mindestens));
    gezeigt = true;
    fenster->setWindowState(zustand & ~(gross | Qt::WindowMinimized));
    if (erstesMal) {
        const QMargins rahmen = fensterrahmen(fenster);
        const QScreen *bildschirm = fenster->screen() ? fenster->screen() : QGuiApplication::primaryScreen();
        const QRect frei = bildschirm ? bildschirm->availableGeometry() : QRect(QPoint(), entwurf);
        rahmenSetzen(fenster, oeffnungsrahmen(entwurf, mindestens.grownBy(rahmen), frei));
    } else {
        rahmenZentrieren(fenster, groesse);
    }
    fenster->setWindowState(zustand);
}

#include "platform/Fensterrahmen.h"

#include <QGuiApplication>
#include <QVariant>
#include <QScreen>
#include <QWidget>

#if defined(VARNO_MIT_XCB) && QT_CONFIG(xcb)
#include <QDeadlineTimer>
#include <QThread>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

struct Frei {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Antwort = std::unique_ptr<T, Frei>;

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const Antwort<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// _NET_FRAME_EXTENTS: left, right, top, bottom.
std::optional<QMargins> rahmenAngabe(xcb_connection_t *c, xcb_window_t fenster, xcb_atom_t ausmasse)
{
    const Antwort<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, fenster, ausmasse, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!r || r->type != XCB_ATOM_CARDINAL || r->format != 32 || xcb_get_property_value_length(r.get()) != 16)
        return std::nullopt;
    const auto *w = static_cast<const uint32_t *>(xcb_get_property_value(r.get()));
    return QMargins(int(w[0]), int(w[2]), int(w[1]), int(w[3]));
}

bool wirdUnterstuetzt(xcb_connection_t *c, xcb_window_t wurzel, xcb_atom_t gesucht)
{
    const xcb_atom_t unterstuetzt = atom(c, "_NET_SUPPORTED");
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
        x.ausmasse = atom(x.c, "_NET_FRAME_EXTENTS");
        x.anfrage = atom(x.c, "_NET_REQUEST_FRAME_EXTENTS");
        return x;
    }();
    return a.c ? &a : nullptr;
}

// False where no window manager runs, or one that cannot be asked: no
// frame then.
bool anfrageSenden(const Anzeige &x, xcb_window_t fenster)
{
    if (!x.beantwortet && !(x.beantwortet = wirdUnterstuetzt(x.c, x.wurzel, x.anfrage)))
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

QMargins antwort(const Anzeige &x, xcb_window_t fenster)
{
    // A window never framed has no frame on record, so the one found is
    // the window manager's answer. It comes within a millisecond or so;
    // one that claims to answer but never does costs a fifth of a second,
    // not the window.
    const QDeadlineTimer frist(200);
    do {
        if (const auto m = rahmenAngabe(x.c, fenster, x.ausmasse))
            return *m;
        QThread::usleep(200);
    } while (!frist.hasExpired());
    return {};
}

} // namespace
#endif

namespace {
const char *const gemerkt = "varnoFensterrahmen";
const char *const angefragt = "varnoFensterrahmenAngefragt";
} // namespace

void rahmenAnfragen(QWidget *fenster)
{
    if (!fenster || !fenster->isWindow() || fenster->property(gemerkt).isValid() ||
        fenster->property(angefragt).toBool())
        return;
#if defined(VARNO_MIT_XCB) && QT_CONFIG(xcb)
    if (const Anzeige *x = anzeige())
        fenster->setProperty(angefragt, anfrageSenden(*x, xcb_window_t(fenster->winId())));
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
    if (const Anzeige *x = anzeige()) {
        const auto w = xcb_window_t(fenster->winId());
        if (fenster->property(angefragt).toBool() || anfrageSenden(*x, w)) {
            const QMargins a = antwort(*x, w);
            // The window manager counts device pixels, the layout logical ones.
            const qreal dpr = fenster->devicePixelRatioF();
            m = QMargins(qRound(a.left() / dpr), qRound(a.top() / dpr), qRound(a.right() / dpr),
                         qRound(a.bottom() / dpr));
        }
    }
#endif
    fenster->setProperty(angefragt, QVariant());
    fenster->setProperty(gemerkt, QVariant::fromValue(QList<int>{m.left(), m.top(), m.right(), m.bottom()}));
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

void rahmenZentrieren(QWidget *fenster)
{
    const QMargins m = fensterrahmen(fenster);
    fenster->setGeometry(rahmenMittig(fenster, fenster->size().grownBy(m)).marginsRemoved(m));
}

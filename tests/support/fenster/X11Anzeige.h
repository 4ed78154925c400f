#pragma once
// What the X display really shows, asked over a connection of the test's
// own, never through Qt: where a window and its window manager's frame lie,
// and the pixels on screen.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace x11anzeige {

struct Frei {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Antwort = std::unique_ptr<T, Frei>;

class Verbindung
{
public:
    Verbindung() : m_c(xcb_connect(nullptr, nullptr))
    {
        if (!xcb_connection_has_error(m_c))
            m_wurzel = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~Verbindung() { xcb_disconnect(m_c); }
    Verbindung(const Verbindung &) = delete;
    Verbindung &operator=(const Verbindung &) = delete;

    bool ok() const { return m_wurzel != 0; }

    // The window's top-left corner on the screen.
    QPoint position(WId fenster) const
    {
        const Antwort<xcb_translate_coordinates_reply_t> r(xcb_translate_coordinates_reply(
            m_c, xcb_translate_coordinates(m_c, xcb_window_t(fenster), m_wurzel, 0, 0), nullptr));
        return r ? QPoint(r->dst_x, r->dst_y) : QPoint(-1, -1);
    }

    // Mapped, and every window it lies in mapped too.
    bool sichtbar(WId fenster) const
    {
        const Antwort<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(
            m_c, xcb_get_window_attributes(m_c, xcb_window_t(fenster)), nullptr));
        return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // The window manager has put the window's frame on record: it framed
    // the window, or answered a request for its frame.
    bool rahmenAngegeben(WId fenster) const
    {
        static constexpr char name[] = "_NET_FRAME_EXTENTS";
        const Antwort<xcb_intern_atom_reply_t> atom(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 1, sizeof name - 1, name), nullptr));
        if (!atom || atom->atom == XCB_ATOM_NONE)
            return false;
        const Antwort<xcb_get_property_reply_t> r(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, xcb_window_t(fenster), atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        return r && r->type == XCB_ATOM_CARDINAL && xcb_get_property_value_length(r.get()) == 16;
    }

    // The whole window as the user sees it: the outermost window the
    // window manager put it in, border included.
    QRect rahmen(WId fenster) const
    {
        xcb_window_t w = xcb_window_t(fenster);
        for (;;) {
            const Antwort<xcb_query_tree_reply_t> baum(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, w), nullptr));
            if (!baum)
                return {};
            if (baum->parent == m_wurzel || baum->parent == XCB_WINDOW_NONE)
                break;
            w = baum->parent;
        }
        const Antwort<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr));
        if (!g)
            return {};
        return QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    }

    // The screen's pixels in r (a 24-bit display, as Xvfb runs it).
    QImage bild(const QRect &r) const
    {
        const Antwort<xcb_get_image_reply_t> b(xcb_get_image_reply(
            m_c,
            xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_wurzel, int16_t(r.x()), int16_t(r.y()),
                          uint16_t(r.width()), uint16_t(r.height()), ~0u),
            nullptr));
        if (!b || b->depth != 24 || xcb_get_image_data_length(b.get()) != r.width() * r.height() * 4)
            return {};
        return QImage(xcb_get_image_data(b.get()), r.width(), r.height(), r.width() * 4, QImage::Format_RGB32)
            .copy();
    }

    // Holds the server for this connection alone, as a server busy with
    // other programs does: every other program's drawing waits until
    // freigeben(), which may be called from another thread.
    void sperren() const
    {
        xcb_grab_server(m_c);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }
    void freigeben() const
    {
        xcb_ungrab_server(m_c);
        xcb_flush(m_c);
    }

private:
    xcb_connection_t *m_c;
    xcb_window_t m_wurzel = 0;
};

} // namespace x11anzeige

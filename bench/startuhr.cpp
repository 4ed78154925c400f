// Times one start of a window program as its user sees it: from starting
// the process until a window of the given title is viewable on the X
// display (mapped, and every window it lies in mapped too, so the window
// manager has framed and shown it). Then it lets the program run on a
// moment, ends it and reports its peak resident memory.
//
//   startuhr TITEL NACHLAUF_MS PROGRAMM [ARGUMENTE…]
//
// Prints "MILLISEKUNDEN MAX_RSS_KIB" on one line; exit code 1 when the
// program ended or 30 s passed before its window showed.
//
// It waits on the display's events, not in a polling loop of its own
// processes, so it takes next to no processor time from the program it
// times on a small machine.

#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

std::string text(xcb_get_property_reply_t *r)
{
    if (!r || r->type == XCB_ATOM_NONE)
        return {};
    return std::string(static_cast<const char *>(xcb_get_property_value(r)),
                       size_t(xcb_get_property_value_length(r)));
}

// Walks the tree below the root, one level at a time with every request
// of a level sent before any answer is read.
bool fensterSichtbar(xcb_connection_t *c, xcb_window_t wurzel, xcb_atom_t netWmName, xcb_atom_t utf8,
                     const std::string &titel)
{
    std::vector<xcb_window_t> ebene{wurzel};
    while (!ebene.empty()) {
        std::vector<xcb_query_tree_cookie_t> baeume;
        for (xcb_window_t w : ebene)
            baeume.push_back(xcb_query_tree(c, w));
        std::vector<xcb_window_t> kinder;
        for (auto cookie : baeume) {
            xcb_query_tree_reply_t *r = xcb_query_tree_reply(c, cookie, nullptr);
            if (!r)
                continue;
            const xcb_window_t *k = xcb_query_tree_children(r);
            kinder.insert(kinder.end(), k, k + xcb_query_tree_children_length(r));
            std::free(r);
        }
        std::vector<xcb_get_window_attributes_cookie_t> attribute;
        for (xcb_window_t w : kinder)
            attribute.push_back(xcb_get_window_attributes(c, w));
        std::vector<xcb_window_t> sichtbar;
        for (size_t i = 0; i < attribute.size(); ++i) {
            xcb_get_window_attributes_reply_t *r = xcb_get_window_attributes_reply(c, attribute[i], nullptr);
            if (r && r->map_state == XCB_MAP_STATE_VIEWABLE)
                sichtbar.push_back(kinder[i]);
            std::free(r);
        }
        std::vector<xcb_get_property_cookie_t> namen, wmNamen;
        for (xcb_window_t w : sichtbar) {
            namen.push_back(xcb_get_property(c, 0, w, netWmName, utf8, 0, 256));
            wmNamen.push_back(xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256));
        }
        bool gefunden = false;
        for (size_t i = 0; i < sichtbar.size(); ++i) {
            xcb_get_property_reply_t *n = xcb_get_property_reply(c, namen[i], nullptr);
            xcb_get_property_reply_t *m = xcb_get_property_reply(c, wmNamen[i], nullptr);
            gefunden = gefunden || text(n) == titel || text(m) == titel;
            std::free(n);
            std::free(m);
        }
        if (gefunden)
            return true;
        ebene = std::move(sichtbar);
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "Aufruf: %s TITEL NACHLAUF_MS PROGRAMM [ARGUMENTE…]\n", argv[0]);
        return 2;
    }
    const std::string titel = argv[1];
    const int nachlaufMs = std::atoi(argv[2]);

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "keine X-Anzeige\n");
        return 2;
    }
    const xcb_window_t wurzel = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    // A window mapped below the root, or inside a frame the window manager
    // creates there, wakes us up.
    const uint32_t maske = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, wurzel, XCB_CW_EVENT_MASK, &maske);
    xcb_flush(c);
    if (fensterSichtbar(c, wurzel, netWmName, utf8, titel)) {
        std::fprintf(stderr, "ein Fenster \"%s\" ist schon sichtbar\n", titel.c_str());
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    const pid_t kind = fork();
    if (kind == 0) {
        execvp(argv[3], argv + 3);
        std::perror(argv[3]);
        _exit(127);
    }
    if (kind < 0) {
        std::perror("fork");
        return 2;
    }

    bool gezeigt = false;
    double ms = 0;
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    // The tree is walked when something is mapped, and now and then for a
    // change no event announced (a title set after the map). Walking it on
    // every event, or every few milliseconds, would take the display server
    // and the processors from the program being timed, the more so the more
    // windows it shows.
    constexpr auto nachsehen = std::chrono::milliseconds(10);
    auto zuletzt = start;
    while (!gezeigt) {
        poll(&p, 1, 2);
        bool abgebildet = false;
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            const uint8_t art = e->response_type & 0x7f;
            if (art == XCB_MAP_NOTIFY)
                abgebildet = true;
            // A frame just created: what is mapped inside it is reported too.
            if (art == XCB_CREATE_NOTIFY) {
                const auto *neu = reinterpret_cast<const xcb_create_notify_event_t *>(e);
                if (neu->parent == wurzel)
                    xcb_change_window_attributes(c, neu->window, XCB_CW_EVENT_MASK, &maske);
            }
            std::free(e);
        }
        xcb_flush(c);
        const auto jetzt = std::chrono::steady_clock::now();
        if (!abgebildet && jetzt - zuletzt < nachsehen)
            continue;
        zuletzt = jetzt;
        if (xcb_connection_has_error(c)) {
            std::fprintf(stderr, "Verbindung zur Anzeige verloren\n");
            break;
        }
        if (fensterSichtbar(c, wurzel, netWmName, utf8, titel)) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            gezeigt = true;
            break;
        }
        int status = 0;
        if (waitpid(kind, &status, WNOHANG) == kind) {
            std::fprintf(stderr, "%s endete, bevor sein Fenster sichtbar war\n", argv[3]);
            return 1;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30))
            break;
    }

    if (gezeigt)
        std::this_thread::sleep_for(std::chrono::milliseconds(nachlaufMs));
    kill(kind, SIGTERM);
    int status = 0;
    rusage nutzung{};
    while (wait4(kind, &status, 0, &nutzung) < 0 && errno == EINTR) {
    }
    xcb_disconnect(c);
    if (!gezeigt) {
        std::fprintf(stderr, "kein Fenster \"%s\" innerhalb von 30 s\n", titel.c_str());
        return 1;
    }
    std::printf("%.1f %ld\n", ms, nutzung.ru_maxrss);
    return 0;
}

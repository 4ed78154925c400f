#!/usr/bin/env bash
# Runs a program on a virtual X display of its own, on Qt's xcb platform
# whatever the caller's environment names, and stops the display after it.
# Every test on a virtual display starts it this way.
#
#   unter_x11.sh [--openbox] [--bildschirm BxHxT] PROGRAMM [ARGUMENTE…]
#
# --openbox     a window manager frames, maps and exposes the windows, as
#               on a user's desktop
# --bildschirm  the screen's width, height and depth, 1280x1024x24 unless given
#
# The server picks a free display number itself (-displayfd) and names it
# only once it accepts connections: nothing else on the machine can take
# that number between choosing and starting, as it can with xvfb-run -a.
# The program's exit status is passed on; when the display cannot be set
# up (a tool missing, Xvfb or openbox not starting) the script says so with
# the server's or window manager's log and ends with 125, so such a run is
# never taken for the program's failure.
set -u
kein_bildschirm=125

openbox=
bildschirm=1280x1024x24
while [ $# -gt 0 ]; do
    case $1 in
        --openbox) openbox=1; shift ;;
        --bildschirm) bildschirm=$2; shift 2 ;;
        --) shift; break ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "Aufruf: $0 [--openbox] [--bildschirm BxHxT] PROGRAMM [ARGUMENTE…]" >&2; exit 2; }

for p in Xvfb xauth mcookie ${openbox:+openbox xprop}; do
    command -v "$p" >/dev/null || { echo "$p missing: scripts/install-deps.sh installs it" >&2; exit $kein_bildschirm; }
done
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR WAYLAND_DISPLAY

arbeit=$(mktemp -d)
xvfb=
wm=
aufraeumen() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$arbeit"
}
trap aufraeumen EXIT

# Only who holds the cookie may connect, as with xvfb-run. The server takes
# every cookie in its file whatever display it names; the clients' file
# gets the display's own entry once its number is known.
cookie=$(mcookie)
xauth -q -f "$arbeit/server.auth" add :0 . "$cookie" 2>/dev/null ||
    { echo "xauth could not write the server's cookie" >&2; exit $kein_bildschirm; }
export XAUTHORITY=$arbeit/Xauthority

# Never reset: a program that closes the last connection must not take the
# display from the next one the caller starts.
Xvfb -displayfd 3 -screen 0 "$bildschirm" -nolisten tcp -noreset -auth "$arbeit/server.auth" \
    3>"$arbeit/anzeige" 2>"$arbeit/xvfb.log" &
xvfb=$!
# On a machine busy with builds the server takes seconds to come up.
for _ in $(seq 1 600); do
    grep -q '^[0-9][0-9]*$' "$arbeit/anzeige" && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
done
if ! grep -q '^[0-9][0-9]*$' "$arbeit/anzeige"; then
    echo "Xvfb did not start" >&2
    cat "$arbeit/xvfb.log" >&2
    exit $kein_bildschirm
fi
export DISPLAY=:$(head -n1 "$arbeit/anzeige")
xauth -q add "$DISPLAY" . "$cookie" 2>/dev/null ||
    { echo "xauth could not write the display's cookie" >&2; exit $kein_bildschirm; }

# On a machine busy with other builds openbox now and then gives up while
# starting: it is started again, up to three times, before the display
# counts as not set up.
wm_starten() {
    openbox >"$arbeit/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 1 400); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$wm" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
if [ -n "$openbox" ]; then
    for _ in 1 2 3; do
        wm_starten && break
        kill "$wm" 2>/dev/null
        wait "$wm" 2>/dev/null
        wm=
    done
    if [ -z "$wm" ]; then
        echo "openbox did not start" >&2
        cat "$arbeit/openbox.log" >&2
        exit $kein_bildschirm
    fi
fi

"$@"

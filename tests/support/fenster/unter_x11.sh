#!/usr/bin/env bash
# Runs a test program on a virtual X display of its own, with a window
# manager (openbox) framing its windows, on Qt's xcb platform whatever the
# caller's environment names: what a user's desktop shows, frames, maps
# and exposes included.
set -u
programm=$1
shift
for p in Xvfb openbox xprop; do
    command -v "$p" >/dev/null || { echo "$p missing: scripts/install-deps.sh installs it" >&2; exit 1; }
done
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS WAYLAND_DISPLAY

# The server picks a free display itself.
arbeit=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$arbeit/anzeige" 2>"$arbeit/xvfb.log" &
xvfb=$!
wm=
aufraeumen() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$arbeit"
}
trap aufraeumen EXIT
for _ in $(seq 1 100); do
    [ -s "$arbeit/anzeige" ] && break
    sleep 0.05
done
[ -s "$arbeit/anzeige" ] || { echo "Xvfb did not start" >&2; cat "$arbeit/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$arbeit/anzeige")

# On a machine busy with other builds openbox now and then gives up while
# starting: it is started again, up to three times, before the test counts
# as failed.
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
for versuch in 1 2 3; do
    wm_starten && break
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
    wm=
done
if [ -z "$wm" ]; then
    echo "openbox did not start" >&2
    cat "$arbeit/openbox.log" >&2
    exit 1
fi

"$programm" "$@"

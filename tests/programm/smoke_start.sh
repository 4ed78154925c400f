#!/usr/bin/env bash
# Starts the built program on a virtual display, waits until its main
# window is on screen, and ends it again.
set -u
programm=$1
command -v xdotool >/dev/null || { echo "xdotool missing" >&2; exit 1; }
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
# A copy of its own, so the run cannot touch any saved inputs of the build.
cp "$programm" "$arbeit/Varno"
# On a display of its own, whatever platform the caller's environment names
# for Qt tests (offscreen, say, where no window would ever appear).
bash "$(dirname "$0")/../support/fenster/unter_x11.sh" bash -c '
    "$1" & pid=$!
    for _ in $(seq 1 300); do
        if xdotool search --onlyvisible --name "^Varno$" >/dev/null 2>&1; then
            kill "$pid"; wait "$pid" 2>/dev/null; echo "main window shown"; exit 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then echo "Varno ended before its window showed" >&2; exit 1; fi
        sleep 0.1
    done
    kill "$pid"; echo "no main window within 30 s" >&2; exit 1
' smoke "$arbeit/Varno"

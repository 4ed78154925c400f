#!/usr/bin/env bash
# What unter_x11.sh promises the tests that run on it: the program's exit
# status comes through, a server that does not start is told apart from a
# program that fails, only the holder of the cookie connects, and the server
# is gone once the program has ended.
set -u
helfer=$(dirname "$0")/unter_x11.sh
command -v xprop >/dev/null || { echo "xprop missing: scripts/install-deps.sh installs it" >&2; exit 1; }
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
fehler() { echo "FEHLER: $*" >&2; exit 1; }

bash "$helfer" bash -c 'exit 7'
rc=$?
[ $rc -eq 7 ] || fehler "the program ended with 7, the helper with $rc"

bash "$helfer" --bildschirm 0x0x99 true 2>"$arbeit/fehler"
rc=$?
[ $rc -eq 125 ] || { cat "$arbeit/fehler" >&2; fehler "a server that could not start ended with $rc"; }
grep -qx "Xvfb did not start" "$arbeit/fehler" || { cat "$arbeit/fehler" >&2; fehler "no \"Xvfb did not start\""; }
[ "$(wc -l <"$arbeit/fehler")" -gt 1 ] || fehler "the server's log is missing"

# The display and its cookie kept for afterwards: once the program has
# ended, nothing may answer there with that cookie.
bash "$helfer" bash -c '
    xprop -root >/dev/null || exit 1
    XAUTHORITY=/dev/null xprop -root >/dev/null 2>&1 && exit 2
    echo "$DISPLAY" >"$1/anzeige"
    cp "$XAUTHORITY" "$1/cookie"
' helfer "$arbeit"
rc=$?
[ $rc -ne 1 ] || fehler "no connection with the cookie"
[ $rc -ne 2 ] || fehler "a client without the cookie was let in"
[ $rc -eq 0 ] || fehler "the run on the display ended with $rc"
! DISPLAY=$(cat "$arbeit/anzeige") XAUTHORITY=$arbeit/cookie xprop -root >/dev/null 2>&1 ||
    fehler "the server of $(cat "$arbeit/anzeige") still runs"
echo "unter_x11.sh: exit status, failed start, cookie and end of the server as promised"

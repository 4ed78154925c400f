#!/usr/bin/env bash
# The README's first command on a machine without a display: it must say
# how to start the window anyway, print the setting table of the inputs the
# window would load, and end with 0.
set -u
quelle=$1
build=$2
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
fehler=0
pruefe() {
    if ! eval "$1"; then echo "FAIL: $2" >&2; fehler=1; fi
}

# The build's own saved inputs, if any, are left alone.
sicherung=
[ -e "$build/src/VArno.DAT" ] && sicherung="$arbeit/VArno.DAT.vorher" && mv "$build/src/VArno.DAT" "$sicherung"

env -u DISPLAY -u WAYLAND_DISPLAY VARNO_BUILD_DIR="$build" bash "$quelle/scripts/start.sh" >"$arbeit/aus" 2>"$arbeit/fehler"
rc=$?
pruefe '[ $rc -eq 0 ]' "exit code $rc"
pruefe 'grep -q "^Keine Anzeige gefunden: .*xvfb-run $build/src/Varno" "$arbeit/fehler"' "hint on standard error"
pruefe 'grep -qx "   4,00     233  64,29  51,43  42,86  32,14  25,71  21,43  17,14  14,29  10,71" "$arbeit/aus"' "first row of the default table"

# With saved inputs beside the program, their table is shown: a record
# for 8000 l, everything else as the defaults.
le64() {
    local i
    for i in 0 1 2 3 4 5 6 7; do printf "\\x$(printf %02x $(( ($1 >> (8 * i)) & 255 )))"; done
}
{
    printf '\x04Test'
    head -c 56 /dev/zero
    for v in 80000000 2100000 35000 40000 120000 5000 40000 50000 60000 80000 100000 120000 150000 180000 240000; do
        le64 "$v"
    done
    head -c 100 /dev/zero
} >"$build/src/VArno.DAT"
pruefe '[ "$(stat -c %s "$build/src/VArno.DAT")" -eq 281 ]' "test record of 281 bytes"
env -u DISPLAY -u WAYLAND_DISPLAY VARNO_BUILD_DIR="$build" bash "$quelle/scripts/start.sh" >"$arbeit/aus2" 2>/dev/null
rc=$?
"$build/src/varno-tabelle" --fassinhalt 8000 >"$arbeit/soll2"
pruefe '[ $rc -eq 0 ]' "exit code $rc with saved inputs"
pruefe 'cmp -s "$arbeit/aus2" "$arbeit/soll2"' "table of the saved inputs"
rm -f "$build/src/VArno.DAT"
[ -n "$sicherung" ] && mv "$sicherung" "$build/src/VArno.DAT"
exit $fehler

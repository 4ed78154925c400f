#!/usr/bin/env bash
# Makes the pictures of the manual (docs/bilder/*.png) again from the real
# program: the main window with its "Tabelle" menu open, the table window
# with the computed default table, the page "Zielmenge" with a wanted rate,
# and the first page of the printed listing.
#
#   scripts/bildschirmfotos.sh BUILD_DIR
#
# The windows are shot on a virtual display with a window manager, so they
# look as on a desktop. Varno runs as a copy in a scratch folder with a home
# of its own: no saved inputs of the build or of the user are read or
# written. Needs Xvfb, openbox, xdotool, x11-utils, imagemagick and
# poppler-utils (scripts/install-deps.sh installs them).
set -euo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "Aufruf: $0 BUILD_DIR" >&2
    exit 2
fi
quelle=$(cd "$(dirname "$0")/.." && pwd)
bau=$(cd "$1" && pwd)
bilder="$quelle/docs/bilder"

programm() {
    local p
    p=$(find "$bau" -maxdepth 3 -type f -name "$1" -perm -u+x 2>/dev/null | head -n 1)
    if [ -z "$p" ]; then
        echo "$1 ist in $bau nicht gebaut." >&2
        exit 1
    fi
    echo "$p"
}

# One virtual display for the whole run; the script calls itself on it.
if [ -z "${VARNO_FOTO_ANZEIGE:-}" ]; then
    for werkzeug in xdotool xwininfo xprop import compare pdftoppm; do
        command -v "$werkzeug" >/dev/null || { echo "$werkzeug fehlt (scripts/install-deps.sh)" >&2; exit 1; }
    done
    # The window manager draws the frames.
    exec env VARNO_FOTO_ANZEIGE=1 bash "$quelle/tests/support/fenster/unter_x11.sh" --openbox \
        --bildschirm 1024x768x24 bash "$0" "$@"
fi

varno=$(programm Varno)
tabelle=$(programm varno-tabelle)
programm varno-tabelle-pdf >/dev/null

arbeit=$(mktemp -d)
varno_pid=""
aufraeumen() {
    [ -n "$varno_pid" ] && kill "$varno_pid" 2>/dev/null && wait "$varno_pid" 2>/dev/null
    rm -rf "$arbeit"
}
trap aufraeumen EXIT

mkdir -p "$arbeit/programm" "$arbeit/home" "$arbeit/laufzeit" "$bilder"
chmod 700 "$arbeit/laufzeit"
cp "$varno" "$arbeit/programm/Varno"
export HOME="$arbeit/home" XDG_DATA_HOME="$arbeit/home/.local/share" XDG_CONFIG_HOME="$arbeit/home/.config"
export XDG_CACHE_HOME="$arbeit/home/.cache" XDG_RUNTIME_DIR="$arbeit/laufzeit"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_STYLE_OVERRIDE
# Where the program keeps its inputs when its own folder is writable, as
# this scratch folder is.
datenfile="$arbeit/programm/VArno.DAT"

# PNGs without the time of their making, so a picture that did not change
# gives no change to commit.
speichern() { # QUELLE ZIEL [convert options]
    local von=$1 nach=$2
    shift 2
    convert "$von" "$@" +repage -strip -define png:exclude-chunk=date,time "$nach"
}

warte_auf_fenster() { # NAME: the id of the visible window of that exact title
    local id
    for _ in $(seq 1 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "Das Fenster \"$1\" erschien nicht." >&2
    return 1
}

warte_bis_zu() { # NAME: until no visible window has that title
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    echo "Das Fenster \"$1\" ging nicht zu." >&2
    return 1
}

# The rectangle of a window with its frame: WIDTHxHEIGHT+X+Y.
rahmen() {
    local id=$1 x y b h l=0 r=0 o=0 u=0 ext
    x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
    b=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
    h=$(xwininfo -id "$id" | awk '/Height:/ {print $2}')
    ext=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    if [ -n "$ext" ]; then
        IFS=, read -r l r o u <<<"$ext"
    fi
    echo "$((b + l + r))x$((h + o + u))+$((x - l))+$((y - o))"
}

bildschirm() { # FILE: the whole screen
    sleep 0.8
    import -window root "$1"
}

maus_weg() {
    xdotool mousemove 1023 767
}

# Opens the table window by the main window's menu and prints its id. The
# focus goes from the name field to the button before it, so no blinking
# text cursor gets into a picture.
tabellenfenster() { # HAUPTFENSTER
    local id
    xdotool mousemove --window "$1" 25 10 click 1
    sleep 0.5
    xdotool key Down Return
    id=$(warte_auf_fenster "Tabelle für die Güllefasseinstellung")
    sleep 0.5
    xdotool key shift+Tab
    echo "$id"
}

# The strip of the page control's tabs, right below the input panel (241
# design pixels, 193 on screen): WIDTHxHEIGHT+X+Y.
reiterleiste() { # TABELLENFENSTER
    local x y b
    read -r x y < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
    b=$(xwininfo -id "$1" | awk '/Width:/ {print $2}')
    echo "${b}x30+${x}+$((y + 190))"
}

"$arbeit/programm/Varno" >"$arbeit/varno.log" 2>&1 &
varno_pid=$!
haupt=$(warte_auf_fenster Varno)
xdotool windowactivate --sync "$haupt" >/dev/null 2>&1 || true

# 1. The main window, its "Tabelle" menu open.
xdotool mousemove --window "$haupt" 25 10 click 1
bildschirm "$arbeit/haupt.png"
speichern "$arbeit/haupt.png" "$bilder/hauptfenster.png" -crop "$(rahmen "$haupt")"
echo "hauptfenster.png"
xdotool key Escape

# The first opening finds no saved inputs and shows empty grids; closing it
# saves the default inputs, and the next opening computes them, as every
# later opening does for a user.
tab=$(tabellenfenster "$haupt")
xdotool key Escape
warte_bis_zu "Tabelle für die Güllefasseinstellung"
[ -s "$datenfile" ] || { echo "Varno hat keine Eingaben gespeichert." >&2; exit 1; }

# 2. The table window with the default table.
tab=$(tabellenfenster "$haupt")
maus_weg
bildschirm "$arbeit/tabelle.png"
speichern "$arbeit/tabelle.png" "$bilder/tabellenfenster.png" -crop "$(rahmen "$tab")"
echo "tabellenfenster.png"
xdotool key Escape
warte_bis_zu "Tabelle für die Güllefasseinstellung"

# 3. The page "Zielmenge" with a wanted rate of 20 m³/ha, stored as the
# saved-inputs record carries it: the tag "ZIEL" at byte 181, the unit at
# 185 (1 = m³/ha) and the amount at 186 (value × 10 000, little-endian).
printf 'ZIEL\001\100\015\003\000\000\000\000\000' |
    dd of="$datenfile" bs=1 seek=181 conv=notrunc status=none
tab=$(tabellenfenster "$haupt")
# The mouse wheel over the tabs goes to the next page and stops at the
# last, so two turns reach the third page if there is one, and leave the
# tabs as one turn left them if there is not.
xdotool mousemove --window "$tab" 40 203 click 5
maus_weg
bildschirm "$arbeit/seite2.png"
xdotool mousemove --window "$tab" 40 203 click 5
maus_weg
bildschirm "$arbeit/seite3.png"
leiste=$(reiterleiste "$tab")
convert "$arbeit/tabelle.png" -crop "$leiste" +repage "$arbeit/leiste1.png"
convert "$arbeit/seite2.png" -crop "$leiste" +repage "$arbeit/leiste2.png"
convert "$arbeit/seite3.png" -crop "$leiste" +repage "$arbeit/leiste3.png"
if [ "$(compare -metric AE "$arbeit/leiste1.png" "$arbeit/leiste2.png" null: 2>&1 || true)" = "0" ]; then
    echo "Die Seiten des Tabellenfensters lassen sich nicht wechseln (liegen die Reiter woanders?)." >&2
    exit 1
fi
unterschied=$(compare -metric AE "$arbeit/leiste2.png" "$arbeit/leiste3.png" null: 2>&1 || true)
if [ "$unterschied" = "0" ]; then
    echo "WARNUNG: Das Tabellenfenster hat keine dritte Seite; zielmenge.png bleibt, wie es ist." >&2
else
    speichern "$arbeit/seite3.png" "$bilder/zielmenge.png" -crop "$(rahmen "$tab")"
    echo "zielmenge.png"
fi
xdotool key Escape
warte_bis_zu "Tabelle für die Güllefasseinstellung"
kill "$varno_pid" 2>/dev/null || true
wait "$varno_pid" 2>/dev/null || true
varno_pid=""

# 4. The first page of the listing of the default inputs.
"$tabelle" --pdf "$arbeit/liste.pdf"
pdftoppm -png -r 80 -f 1 -l 1 "$arbeit/liste.pdf" "$arbeit/liste"
speichern "$(ls "$arbeit"/liste*.png | head -n 1)" "$bilder/liste.png"
echo "liste.png"

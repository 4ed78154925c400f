#!/usr/bin/env bash
# Installs the built Varno into a temporary prefix, makes the prefix
# read-only as /usr is for an ordinary user, and uses it on a virtual
# display as its user would, root included: the inputs are kept in the
# user's data folder and come back, nothing is written under the prefix and
# a VArno.DAT lying in its bin/ is ignored, the documents are opened from
# the installed data folder, varno-tabelle --pdf finds its helper whatever
# QT_QPA_PLATFORM says, and the desktop entry and the metainfo pass their
# validators. Run as root, it also runs the program as an ordinary user.
#   installation.sh CMAKE BUILD_DIR APP_ID
set -euo pipefail
if [ -z "${VARNO_UNTER_XVFB:-}" ]; then
    # Always a display of its own, never the developer's.
    VARNO_UNTER_XVFB=1 exec bash "$(dirname "$0")/../support/fenster/unter_x11.sh" bash "$0" "$@"
fi
cmake=$1 build=$2 app_id=$3
for werkzeug in xdotool xprop desktop-file-validate appstreamcli od pdftotext; do
    command -v "$werkzeug" >/dev/null || { echo "$werkzeug missing" >&2; exit 1; }
done

arbeit=$(mktemp -d)
pid=
aufraeumen() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    chmod -R u+w "$arbeit" 2>/dev/null
    rm -rf "$arbeit"
}
trap aufraeumen EXIT
fehler() {
    echo "FEHLER: $*" >&2
    [ -f "$arbeit/varno.log" ] && sed 's/^/  Varno: /' "$arbeit/varno.log" >&2
    exit 1
}

prefix=$arbeit/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$arbeit/install.log" || { cat "$arbeit/install.log"; fehler "cmake --install"; }
chmod -R a-w "$prefix"

chmod 755 "$arbeit"
# Root may write the prefix; the installed program must not, and must not
# load what lies in its bin/.
fremd=$(printf '\005Fremd' | od -An -v -tx1 | tr -d ' \n')
printf '\005Fremd' >"$prefix/bin/VArno.DAT.neu"
head -c 275 /dev/zero >>"$prefix/bin/VArno.DAT.neu"
mv "$prefix/bin/VArno.DAT.neu" "$prefix/bin/VArno.DAT"
chmod -R a-w "$prefix"
touch "$arbeit/vorher"
sleep 1
unter_prefix_geschrieben() { find "$prefix" -newer "$arbeit/vorher" -o -cnewer "$arbeit/vorher" | head -n 1; }
als_benutzer=()

export HOME=$arbeit/home
mkdir -p "$HOME"
# The installed program finds its documents in its data folder, not in a
# build tree's folder the caller may have named.
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CURRENT_DESKTOP VARNO_DATEN
export XDG_RUNTIME_DIR=$arbeit/laufzeit
mkdir -m 700 "$XDG_RUNTIME_DIR"
datei=$HOME/.local/share/Varno/VArno.DAT

# The desktop's opener, replaced by one that only writes down what it is
# asked to open.
mkdir "$arbeit/oeffner"
cat >"$arbeit/oeffner/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$arbeit/geoeffnet.log"
EOF
chmod +x "$arbeit/oeffner/xdg-open"

warten() { # condition, what
    for _ in $(seq 1 200); do
        if eval "$1"; then return 0; fi
        [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null && fehler "Varno ended while waiting for $2"
        sleep 0.1
    done
    fehler "no $2 within 20 s"
}

starten() {
    "${als_benutzer[@]}" env PATH="$arbeit/oeffner:$PATH" HOME="$HOME" "$prefix/bin/Varno" >>"$arbeit/varno.log" 2>&1 &
    pid=$!
    warten 'haupt=$(xdotool search --onlyvisible --name "^Varno$" 2>/dev/null | head -n 1); [ -n "$haupt" ]' "main window"
    sleep 0.3
}

beenden() {
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
}

# The first menu opened by a click; the keys walk from there.
menue() { # keys...
    xdotool mousemove --window "$haupt" 20 10 click 1
    sleep 0.4
    for taste in "$@"; do
        xdotool key "$taste"
        sleep 0.2
    done
}

tabelle_oeffnen() {
    menue Down Return # "Tabelle" -> "Berechnung "
    warten 'tabelle=$(xdotool search --onlyvisible --name "^Tabelle f" 2>/dev/null | head -n 1); [ -n "$tabelle" ]' "table window"
    sleep 0.5 # the activation that loads runs right after the window is shown
}

tabelle_schliessen() {
    xdotool key Escape
    warten '! xdotool search --onlyvisible --name "^Tabelle f" >/dev/null 2>&1' "closing of the table window"
}

hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }
nullen() { printf "%0${1}d" 0; }

# The record of the default inputs, as the table window's first closing
# writes it.
standard=0b52696e64657267fc6c6c65$(nullen 98)
for betrag in 00879303 200b20 b888 409c c0d401 8813 409c 50c3 60ea 803801 a08601 c0d401 f04902 20bf02 80a903; do
    standard+=$betrag$(nullen $((16 - ${#betrag})))
done
standard+=$(nullen 200)
[ ${#standard} -eq 562 ] || fehler "the default record is not 281 bytes"

echo "first start: open and close the table window"
starten
[ ! -e "$datei" ] || fehler "VArno.DAT there before anything was saved"
tabelle_oeffnen
tabelle_schliessen
beenden
[ -f "$datei" ] || fehler "no $datei after closing the table window"
[ "$(hex "$datei")" = "$standard" ] || fehler "VArno.DAT is not the default record: $(hex "$datei")"
[ -z "$(unter_prefix_geschrieben)" ] || fehler "written under the prefix: $(unter_prefix_geschrieben)"
[ "$(hex "$prefix/bin/VArno.DAT" | head -c 12)" = "$fremd" ] || fehler "the VArno.DAT in bin/ was changed"

echo "second start: change the name"
starten
tabelle_oeffnen
# The name field has the focus; the click makes sure of it.
xdotool mousemove --window "$tabelle" 400 22 click 1
xdotool key ctrl+a
xdotool type --delay 30 Testlauf
sleep 0.3
tabelle_schliessen
beenden
# The length byte and the new name; the rest of the record as loaded.
geaendert=08$(printf 'Testlauf' | od -An -v -tx1 | tr -d ' \n')${standard:18}
[ "$(hex "$datei")" = "$geaendert" ] || fehler "the changed name was not saved: $(hex "$datei")"

echo "third start: the changed name comes back"
starten
tabelle_oeffnen
tabelle_schliessen
beenden
[ "$(hex "$datei")" = "$geaendert" ] || fehler "the saved inputs did not load: $(hex "$datei")"

echo "documents from the installed data folder"
starten
menue Right Return            # "Info" -> "Programmbeschreibung"
menue Right Down Down Return  # "Info" -> "Internet", past "Copyright"
warten '[ "$(wc -l <"$arbeit/geoeffnet.log" 2>/dev/null)" = 2 ]' "two documents opened"
beenden
erwartet="file://$prefix/share/varno/varno.doc
file://$prefix/share/varno/Internet.htm"
[ "$(cat "$arbeit/geoeffnet.log")" = "$erwartet" ] || fehler "opened: $(cat "$arbeit/geoeffnet.log")"

echo "varno-tabelle --pdf, with and without a display, whatever the platform"
for plattform in "" xcb wayland; do
    rm -f "$arbeit/liste.pdf"
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${plattform:+QT_QPA_PLATFORM=$plattform} \
        "$prefix/bin/varno-tabelle" --pdf "$arbeit/liste.pdf" >"$arbeit/tabelle.log" 2>&1 \
        || { cat "$arbeit/tabelle.log" >&2; fehler "varno-tabelle --pdf with QT_QPA_PLATFORM=$plattform"; }
    [ "$(head -c 5 "$arbeit/liste.pdf")" = "%PDF-" ] || fehler "no PDF written with QT_QPA_PLATFORM=$plattform"
    pdftotext "$arbeit/liste.pdf" - | grep -q "Rindergülle" || fehler "the PDF holds no listing"
done

echo "varno-tabelle --schlag, through its sibling beside it"
"$prefix/bin/varno-buch" --datenbank "$arbeit/buch.sqlite" schlag anlegen --name Koppel --ha 2 --nutzung acker >/dev/null \
    && "$prefix/bin/varno-tabelle" --schlag Koppel --datenbank "$arbeit/buch.sqlite" --ziel 20 --format csv \
        >"$arbeit/schlag.csv" 2>"$arbeit/schlag.log" \
    || { cat "$arbeit/schlag.log" >&2; fehler "varno-tabelle --schlag"; }
grep -qx 'Fläche;2,00;ha' "$arbeit/schlag.csv" || fehler "the field's area is not in the plan"

# The menu entry names the window's class, so a dock ties the two together.
starten
xprop -id "$haupt" WM_CLASS | grep -q '"Varno"$' || fehler "window class $(xprop -id "$haupt" WM_CLASS)"
beenden

if [ "$(id -u)" -eq 0 ]; then
    echo "an ordinary user: own inputs in their own data folder"
    if ! id varnotest >/dev/null 2>&1 && ! useradd --no-create-home --shell /usr/sbin/nologin varnotest 2>/dev/null; then
        echo "no ordinary user could be made; that part is skipped"
    else
        export HOME=$arbeit/benutzer
        mkdir -p "$HOME"
        chown varnotest "$HOME"
        cp "$XAUTHORITY" "$HOME/.Xauthority"
        chown varnotest "$HOME/.Xauthority"
        mkdir -m 700 "$arbeit/laufzeit2"
        chown varnotest "$arbeit/laufzeit2"
        als_benutzer=(runuser -u varnotest -- env XAUTHORITY="$HOME/.Xauthority" XDG_RUNTIME_DIR="$arbeit/laufzeit2")
        datei=$HOME/.local/share/Varno/VArno.DAT
        starten
        tabelle_oeffnen
        tabelle_schliessen
        beenden
        [ "$(hex "$datei")" = "$standard" ] || fehler "the user's VArno.DAT is not the default record"
        [ "$(stat -c %U "$datei")" = varnotest ] || fehler "the user's VArno.DAT belongs to $(stat -c %U "$datei")"
        [ -z "$(unter_prefix_geschrieben)" ] || fehler "written under the prefix: $(unter_prefix_geschrieben)"
        export HOME=$arbeit/home
    fi
fi

echo "desktop entry and metainfo"
desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fehler "desktop-file-validate"
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >"$arbeit/as.log" 2>&1 \
    || { cat "$arbeit/as.log"; fehler "appstreamcli validate"; }
! grep -q "^[EWIP]:" "$arbeit/as.log" || { cat "$arbeit/as.log"; fehler "appstreamcli has remarks"; }
grep -qx "StartupWMClass=Varno" "$prefix/share/applications/$app_id.desktop" || fehler "no StartupWMClass"
grep -qx "Exec=Varno" "$prefix/share/applications/$app_id.desktop" || fehler "the desktop entry does not start Varno"
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop" || fehler "the desktop entry names another icon"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fehler "no icon for the desktop entry"

echo "installed Varno works"

#!/usr/bin/env bash
# Installs what is missing, builds Varno and starts it. Without a display
# it computes the setting table instead and prints it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VARNO_BUILD_DIR:-build}
# A build tree has no installed data folder: its documents are the source's.
export VARNO_DATEN=$PWD/docs
# Installing and building report on standard error: standard output is
# for the table when there is no window to show it in.
{
    source scripts/install-deps.sh
    [ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" --target Varno varno-tabelle varno-tabelle-pdf
} >&2
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Keine Anzeige gefunden: hier die Einstelltabelle ohne Fenster; das Fenster startet mit 'xvfb-run $build/src/Varno'." >&2
    # The inputs the window would load: VArno.DAT beside the program, or,
    # where that folder cannot be written, in the user's data folder.
    programm="$build/src"
    gespeichert="$programm/VArno.DAT"
    if ! { [ -e "$gespeichert" ] && [ ! -d "$gespeichert" ]; } && [ ! -w "$programm" ]; then
        gespeichert="${XDG_DATA_HOME:-$HOME/.local/share}/Varno/VArno.DAT"
    fi
    if [ -e "$gespeichert" ] && [ ! -d "$gespeichert" ]; then
        exec "$programm/varno-tabelle" --datei "$gespeichert"
    fi
    exec "$programm/varno-tabelle"
fi
exec "$build/src/Varno"

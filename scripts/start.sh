#!/usr/bin/env bash
# Installs what is missing, builds Varno and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target Varno varno-tabelle varno-tabelle-pdf
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Keine Anzeige gefunden: starten Sie Varno mit 'xvfb-run build/src/Varno' oder rechnen Sie ohne Fenster mit 'build/src/varno-tabelle --hilfe'." >&2
    exit 1
fi
exec build/src/Varno

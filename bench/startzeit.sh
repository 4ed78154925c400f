#!/usr/bin/env bash
# Start-up time of Varno against the least a Qt program shows (an empty
# main window with a menu bar), both started on the same virtual display
# with a window manager, taking turns: from starting the process until its
# main window is viewable. Prints the medians, the ratio Varno / empty
# window and the peak resident memory of each.
#
#   bench/startzeit.sh [BUILD_DIR [RUNS [VARNO]]]
#
# BUILD_DIR defaults to build, RUNS (each program) to 21; VARNO is the
# program to time, build_dir/src/Varno unless given (say, a copy of an
# older build to compare against). The machine should be otherwise idle:
# the numbers are wall-clock times.
set -euo pipefail
build=${1:-build}
runden=${2:-21}
varno=${3:-$build/src/Varno}
leer=$build/bench/leerfenster
uhr=$build/bench/startuhr

for p in "$varno" "$leer" "$uhr"; do
    [ -x "$p" ] || { echo "$p fehlt: cmake --build $build --target Varno leerfenster startuhr" >&2; exit 1; }
done
for p in xvfb-run openbox xprop; do
    command -v "$p" >/dev/null || { echo "$p fehlt: scripts/install-deps.sh installiert es" >&2; exit 1; }
done
[ "$runden" -ge 11 ] || { echo "mindestens 11 Runden" >&2; exit 1; }

varno=$(realpath "$varno")
leer=$(realpath "$leer")
uhr=$(realpath "$uhr")

# Both on the same platform whatever the caller's environment says.
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

xvfb-run -a -s "-screen 0 1280x1024x24" bash -s "$varno" "$leer" "$uhr" "$runden" <<'INNEN'
set -euo pipefail
varno=$1 leer=$2 uhr=$3 runden=$4
openbox >/dev/null 2>&1 & wm=$!
trap 'kill $wm 2>/dev/null; wait $wm 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "openbox kam nicht hoch" >&2; exit 1; }

lauf() { # TITLE PROGRAM: "ms kib"
    "$uhr" "$1" 300 "$2" 2>/dev/null
}
median() {
    sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'
}

# One run each first, so both find their libraries in the page cache.
lauf Varno "$varno" >/dev/null
lauf Leerfenster "$leer" >/dev/null

v_ms=() v_kib=() l_ms=() l_kib=()
for i in $(seq 1 "$runden"); do
    # Taking turns in alternating order, so neither always runs first.
    if [ $((i % 2)) -eq 1 ]; then reihe=(v l); else reihe=(l v); fi
    for wer in "${reihe[@]}"; do
        if [ "$wer" = v ]; then
            read -r ms kib < <(lauf Varno "$varno")
            v_ms+=("$ms") v_kib+=("$kib")
        else
            read -r ms kib < <(lauf Leerfenster "$leer")
            l_ms+=("$ms") l_kib+=("$kib")
        fi
    done
done

vm=$(printf '%s\n' "${v_ms[@]}" | median)
lm=$(printf '%s\n' "${l_ms[@]}" | median)
vk=$(printf '%s\n' "${v_kib[@]}" | median)
lk=$(printf '%s\n' "${l_kib[@]}" | median)
printf 'Varno:        Median %6.1f ms  (%s Läufe: %s)\n' "$vm" "$runden" "$(printf '%s\n' "${v_ms[@]}" | sort -n | tr '\n' ' ')"
printf 'Leerfenster:  Median %6.1f ms  (%s Läufe: %s)\n' "$lm" "$runden" "$(printf '%s\n' "${l_ms[@]}" | sort -n | tr '\n' ' ')"
awk -v v="$vm" -v l="$lm" 'BEGIN {printf "Verhältnis Varno / Leerfenster: %.2f\n", v / l}'
awk -v v="$vk" -v l="$lk" 'BEGIN {printf "Höchster Speicher (RSS, Median): Varno %.1f MiB, Leerfenster %.1f MiB\n", v / 1024, l / 1024}'
INNEN

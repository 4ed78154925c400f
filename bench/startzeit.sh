#!/usr/bin/env bash
# Start-up time of Varno against the least a Qt program shows (an empty
# main window with a menu bar), both started on the same virtual display
# with a window manager, taking turns: from starting the process until its
# main window is viewable. Prints the medians, the ratio Varno / empty
# window and the peak resident memory of each.
#
#   bench/startzeit.sh [BUILD_DIR [RUNS [VARNO …]]]
#
# BUILD_DIR defaults to build, RUNS (each program) to 61; VARNO is the
# program to time, BUILD_DIR/src/Varno unless given. Several can be given
# (an older build beside the new one, say): all take turns in the same
# run. The machine should be otherwise idle: the numbers are wall-clock
# times.
set -euo pipefail
build=${1:-build}
# On a small machine a single start swings by a tenth and the medians of
# 21 rounds still by a few per cent from one run of the script to the next;
# 61 rounds (under a minute) keep them within about two.
runden=${2:-61}
shift $(($# < 2 ? $# : 2))
programme=("$@")
[ ${#programme[@]} -gt 0 ] || programme=("$build/src/Varno")
leer=$build/bench/leerfenster
uhr=$build/bench/startuhr

for p in "${programme[@]}" "$leer" "$uhr"; do
    [ -x "$p" ] || { echo "$p fehlt: cmake --build $build --target Varno leerfenster startuhr" >&2; exit 1; }
done
[ "$runden" -ge 11 ] || { echo "mindestens 11 Runden" >&2; exit 1; }

for i in "${!programme[@]}"; do programme[$i]=$(realpath "${programme[$i]}"); done
leer=$(realpath "$leer")
uhr=$(realpath "$uhr")

# A display of its own with a window manager, all on the same platform
# whatever the caller's environment says, as the window tests have it.
bash "$(dirname "$0")/../tests/support/fenster/unter_x11.sh" --openbox bash -s "$leer" "$uhr" "$runden" "${programme[@]}" <<'INNEN'
set -euo pipefail
leer=$1 uhr=$2 runden=$3
shift 3
programme=("$leer" "$@")
titel=(Leerfenster)
for _ in "$@"; do titel+=(Varno); done
median() {
    sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'
}

ergebnis=$(mktemp -d)
trap 'rm -rf "$ergebnis"' EXIT
n=${#programme[@]}
# One run each first, so all find their libraries in the page cache.
for i in $(seq 0 $((n - 1))); do "$uhr" "${titel[$i]}" 100 "${programme[$i]}" >/dev/null 2>&1; done
for runde in $(seq 1 "$runden"); do
    # Taking turns, starting with a different program each round, so none
    # always runs first.
    for k in $(seq 0 $((n - 1))); do
        i=$(((runde + k) % n))
        "$uhr" "${titel[$i]}" 100 "${programme[$i]}" 2>/dev/null >>"$ergebnis/$i" ||
            { echo "${programme[$i]}: kein Fenster" >&2; exit 1; }
    done
done

# Two ratios: of the medians, and the median of each round's own ratio,
# which a machine that gets slower or faster during the run moves less.
lm=$(cut -d' ' -f1 "$ergebnis/0" | median)
for i in $(seq 0 $((n - 1))); do
    ms=$(cut -d' ' -f1 "$ergebnis/$i" | median)
    kib=$(cut -d' ' -f2 "$ergebnis/$i" | median)
    paarweise=$(paste -d' ' <(cut -d' ' -f1 "$ergebnis/$i") <(cut -d' ' -f1 "$ergebnis/0") | awk '{print $1 / $2}' | median)
    awk -v name="${programme[$i]}" -v ms="$ms" -v l="$lm" -v p="$paarweise" -v kib="$kib" -v r="$runden" \
        'BEGIN {printf "%-45s Median %6.1f ms  Verhältnis %.2f (je Runde %.2f)  höchster Speicher %.1f MiB  (%d Läufe)\n", name, ms, ms / l, p, kib / 1024, r}'
    echo "    $(cut -d' ' -f1 "$ergebnis/$i" | sort -n | tr '\n' ' ')"
done
INNEN

#!/usr/bin/env bash
# Wall time of whole varno-tabelle runs, as scripts see them: the median of
# repeated runs for the 51-row table as CSV and as a PDF listing, and with a
# field of a small record (--schlag), which hands over to its sibling and
# opens the record; the varno-buch beside the program makes that record.
set -euo pipefail
programm=${1:-build/src/varno-tabelle}
runden=${2:-30}
ziel=$(mktemp -d)
trap 'rm -rf "$ziel"' EXIT
median() {
    local label=$1; shift
    local zeiten=()
    for _ in $(seq "$runden"); do
        local t0 t1
        t0=$(date +%s%N)
        "$@" >/dev/null
        t1=$(date +%s%N)
        zeiten+=($(( (t1 - t0) / 1000 )))
    done
    printf '%s: median %s µs over %s runs\n' "$label" \
        "$(printf '%s\n' "${zeiten[@]}" | sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : int((a[NR/2]+a[NR/2+1])/2))}')" "$runden"
}
args=(--von 1 --bis 100 --stufe 1)
median "csv, 51 rows" "$programm" "${args[@]}" --format csv
median "pdf, 51 rows" "$programm" "${args[@]}" --pdf "$ziel/liste.pdf"
buch="$(dirname "$programm")/varno-buch"
if [ -x "$buch" ]; then
    "$buch" --datenbank "$ziel/buch.sqlite" schlag anlegen --name Koppel --ha 12,5 --nutzung gruenland >/dev/null
    for tag in 02.09.2026 10.09.2026 20.09.2026; do
        "$buch" --datenbank "$ziel/buch.sqlite" buchen --schlag Koppel --datum "$tag" --m3 100 --n 4 --nh4 2 \
            --p2o5 1,5 --trotzdem >/dev/null
    done
    median "csv, 51 rows, --schlag" "$programm" "${args[@]}" --format csv --ziel 20 --datum 25.09.2026 \
        --schlag Koppel --datenbank "$ziel/buch.sqlite"
fi

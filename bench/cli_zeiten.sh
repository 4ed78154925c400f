#!/usr/bin/env bash
# Wall time of whole varno-tabelle runs, as scripts see them: the median of
# repeated runs for the 51-row table as CSV and as a PDF listing.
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

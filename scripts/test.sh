#!/usr/bin/env bash
# Installs what is missing, builds Varno with warnings as errors and runs
# every test; then again with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build-ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNO_WERROR=ON
cmake --build build-ci -j"$jobs"
(cd build-ci && ctest --output-on-failure -j"$jobs")

# Qt keeps process-lifetime allocations that LeakSanitizer would report;
# memory errors and undefined behaviour still stop the run.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNO_WERROR=ON -DVARNO_SANITIZE=ON -DVARNO_BENCH=OFF
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure -j"$jobs")

# The fuzz targets, built with clang and libFuzzer, each for a minute on a
# scratch copy of its corpus; any crash, sanitizer report or broken
# property fails the run and leaves its input in the scratch directory.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNO_FUZZ=ON -DVARNO_BENCH=OFF
cmake --build build-fuzz -j"$jobs" --target varno_fuzz
fuzz_tmp=$(mktemp -d)
for ziel in fuzz/corpus/*/; do
    ziel=$(basename "$ziel")
    mkdir -p "$fuzz_tmp/$ziel/corpus" "$fuzz_tmp/$ziel/funde"
    cp fuzz/corpus/"$ziel"/* "$fuzz_tmp/$ziel/corpus/"
    echo "Fuzzing $ziel for 60 s"
    if ! ASAN_OPTIONS=detect_leaks=1 build-fuzz/fuzz/"$ziel" -max_total_time=60 -rss_limit_mb=2048 \
        -artifact_prefix="$fuzz_tmp/$ziel/funde/" -print_final_stats=1 "$fuzz_tmp/$ziel/corpus" \
        > "$fuzz_tmp/$ziel/log" 2>&1; then
        tail -n 40 "$fuzz_tmp/$ziel/log"
        echo "Fuzzing $ziel found a fault; the input is in $fuzz_tmp/$ziel/funde/"
        exit 1
    fi
    grep -E '^stat::number_of_executed_units' "$fuzz_tmp/$ziel/log" || true
done
rm -rf "$fuzz_tmp"

#!/bin/sh
# Builds the libFuzzer harnesses of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs all of them at once, each for FUZZ_SECONDS
# (default 60), seeded from assets/, tests/fixtures and tests/fuzz/seeds. Any finding fails
# the run; the input is left as <out>/<harness>-crash-... (or -timeout-, -oom-) and belongs
# in tests/fuzz/regressions/<harness>/ once fixed, where the ordinary suite replays it.
# Usage: .ci/fuzz.sh [build-dir]   env: FUZZ_SECONDS, FUZZ_OUT (default <build-dir>/fuzz-out)
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$ROOT/build-fuzz}"
SECONDS_EACH="${FUZZ_SECONDS:-60}"
OUT="${FUZZ_OUT:-$BUILD/fuzz-out}"
JOBS="$(nproc)"

CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELVARA_FUZZ=ON -DKELVARA_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target fuzzers

# Seeds of each harness: folders, the first of which (new finds) is a fresh work folder.
seeds() {
    case "$1" in
        stage_sheet) echo "$ROOT/tests/fixtures $ROOT/assets/texts" ;;
        asset_library) echo "$ROOT/assets/symbols $ROOT/assets/sounds $ROOT/assets/texts" ;;
        *) echo "$ROOT/tests/fuzz/seeds/$1" ;;
    esac
}
# Inputs past these sizes only slow the search: every parser refuses them whole.
maxlen() {
    case "$1" in
        asset_library) echo 131072 ;;
        html_view) echo 16384 ;;
        picture) echo 32768 ;;
        *) echo 8192 ;;
    esac
}
# A libFuzzer dictionary of the input's structure, where tests/fuzz/dict has one.
dict() {
    [ -f "$ROOT/tests/fuzz/dict/$1.dict" ] && echo "-dict=$ROOT/tests/fuzz/dict/$1.dict"
    return 0
}

rm -rf "$OUT"
mkdir -p "$OUT"
HARNESSES="stage_sheet csv asset_library save_loader html_view ad_list picture push"
for h in $HARNESSES; do
    mkdir -p "$OUT/corpus-$h"
    for d in $(seeds "$h"); do [ -d "$d" ] || { echo "fuzz: no seed folder $d"; exit 1; }; done
    # shellcheck disable=SC2046
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        LSAN_OPTIONS="suppressions=$ROOT/tests/fuzz/lsan.supp:print_suppressions=0" \
        "$BUILD/fuzz_$h" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2048 \
        -max_len="$(maxlen "$h")" $(dict "$h") -print_final_stats=1 -close_fd_mask=2 \
        -artifact_prefix="$OUT/$h-" "$OUT/corpus-$h" $(seeds "$h") >"$OUT/$h.log" 2>&1 &
    echo $! >"$OUT/$h.pid"
done
FAILED=""
for h in $HARNESSES; do
    if wait "$(cat "$OUT/$h.pid")"; then :; else FAILED="$FAILED $h"; fi
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$OUT/$h.log" | tail -1)"
    echo "fuzz $h: ${runs:-?} executions in ${SECONDS_EACH} s"
done
if [ -n "$FAILED" ]; then
    for h in $FAILED; do
        echo "fuzz $h found a fault (log $OUT/$h.log):"
        grep -E "ERROR|SUMMARY|Test unit written" "$OUT/$h.log" | head -5
    done
    exit 1
fi
echo "Fuzzing found nothing."

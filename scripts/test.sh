#!/bin/sh
# Installs what is missing, builds, and runs every test. With CI=true the build treats
# warnings as errors, every C++ file must match .clang-format (scripts/format-check.sh), a
# second build runs the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, the
# fuzz harnesses run for a minute each (.ci/fuzz.sh), the game is started in a real window
# under Xvfb, and the build is installed into a temporary root, run from there and packaged
# (scripts/install-check.sh).
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
JOBS="$(nproc)"
WERROR=OFF
[ "$CI" = "true" ] && WERROR=ON
"$ROOT/scripts/setup.sh" "$ROOT/build" -DKELVARA_WERROR=$WERROR
ctest --test-dir "$ROOT/build" --output-on-failure -j"$JOBS"
if [ "$CI" = "true" ]; then
    "$ROOT/scripts/format-check.sh"
    # A few seconds: install, run the installed game from /, validate, build the .deb.
    "$ROOT/scripts/install-check.sh" "$ROOT/build"
    "$ROOT/scripts/setup.sh" "$ROOT/build-asan" -DKELVARA_WERROR=ON -DKELVARA_SANITIZE=ON \
        -DKELVARA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    # The leak check's walk of dynamically loaded libraries' thread-local blocks reads a
    # bogus range in the GL driver's and crashes the check at exit (depending on the memory
    # layout, so only some runs); those blocks are left out of the walk.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
        UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$ROOT/build-asan" --output-on-failure -j"$JOBS"
    # The fuzz harnesses, about a minute each, all at once; any finding fails.
    "$ROOT/.ci/fuzz.sh" "$ROOT/build-fuzz"
    if [ -x "$ROOT/.ci/xvfb-check.sh" ]; then "$ROOT/.ci/xvfb-check.sh" "$ROOT/build/kelvara"; fi
    [ ! -x "$ROOT/build/kelvara_bench" ] || "$ROOT/build/kelvara_bench" --benchmark_min_time=0.05 >/dev/null 2>&1 || \
        { echo "benchmarks failed to run"; exit 1; }
    SECS=1 RUNS=1 PINGUS=off "$ROOT/bench/window-bench.sh" "$ROOT/build" >/dev/null ||
        { echo "the window benchmark failed to run"; exit 1; }
fi
echo "All tests passed."

#!/bin/sh
# Sets up what is missing, builds, and runs every test. Exits non-zero when anything fails.
#   scripts/test.sh        Release build in build/
#   scripts/test.sh --ci   warnings as errors, then the tests again under AddressSanitizer and
#                          UndefinedBehaviorSanitizer in build-asan/
set -eu
cd "$(dirname "$0")/.."
ci=0
[ "${1:-}" = "--ci" ] && ci=1

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 4 ] && jobs=4

if [ "$ci" -eq 1 ]; then
    scripts/setup.sh build -DQUILLORN_WERROR=ON
else
    scripts/setup.sh build
fi
ctest --test-dir build --output-on-failure -j "$jobs"

if [ "$ci" -eq 1 ]; then
    scripts/setup.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORN_WERROR=ON -DQUILLORN_SANITIZE=ON -DQUILLORN_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir build-asan --output-on-failure -j "$jobs"
fi

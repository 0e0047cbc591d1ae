#!/bin/sh
# Sets up what is missing, builds, and runs every test. Exits non-zero when anything fails.
#   scripts/test.sh        Release build in build/
#   scripts/test.sh --ci   warnings as errors, then the tests again under AddressSanitizer and
#                          UndefinedBehaviorSanitizer in build-asan/
#   scripts/test.sh --web  the browser build instead (scripts/web.sh): the logic tests built for
#                          WebAssembly under node, then the page played in headless chromium
set -eu
cd "$(dirname "$0")/.."
ci=0
[ "${1:-}" = "--ci" ] && ci=1

if [ "${1:-}" = "--web" ]; then
    if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
    missing=""
    dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed" || missing="chromium"
    command -v npm >/dev/null 2>&1 || missing="$missing npm"
    if [ -n "$missing" ]; then
        echo "quillorn test: installing $missing"
        $SUDO apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
    fi
    scripts/web.sh --tests
    # The browser driver, without a browser of its own: it drives Debian's chromium.
    npm_dir=.cache/web/npm
    if [ ! -d "$npm_dir/node_modules/playwright-core" ]; then
        mkdir -p "$npm_dir"
        (cd "$npm_dir" && npm install --no-audit --no-fund --silent playwright-core@1.64.1)
    fi
    jobs="$(nproc 2>/dev/null || echo 2)"
    [ "$jobs" -gt 4 ] && jobs=4
    status=0
    ctest --test-dir build-web --output-on-failure -j "$jobs" || status=1
    # The page is played against the clock of a real browser, with adverts and gifts that come
    # when they will: a run that fails is told in full and played once more from a fresh browser;
    # a fault of the game fails both.
    if ! node web/smoke.mjs build-web/site build-web/smoke "$npm_dir"; then
        echo "quillorn test: the browser test failed (above); once more, from a fresh browser"
        node web/smoke.mjs build-web/site build-web/smoke "$npm_dir" || status=1
    fi
    echo "quillorn test: the browser's pictures are in build-web/smoke/"
    exit "$status"
fi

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

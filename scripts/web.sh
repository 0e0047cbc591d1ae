#!/bin/sh
# The game in the browser: installs the missing Debian packages, fetches the sources of the
# libraries the game links from Debian's source archive and builds them for WebAssembly (once, into
# .cache/web/), builds the game with emscripten into build-web/, and serves the page on a local port.
#   scripts/web.sh               build, then serve on 127.0.0.1:8080 (Ctrl-C stops)
#   scripts/web.sh --port N      serve on port N
#   scripts/web.sh --build       build only (the page is build-web/site/index.html)
#   scripts/web.sh --tests       build only, the logic tests for node too (scripts/test.sh --web runs them)
set -eu
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
port=8080
serve=1
tests=0
while [ $# -gt 0 ]; do
    case "$1" in
        --port) port="${2:?--port needs a number}"; shift ;;
        --build) serve=0 ;;
        --tests) serve=0; tests=1 ;;
        *) echo "quillorn web: unknown option '$1' (--port N, --build, --tests)" >&2; exit 2 ;;
    esac
    shift
done

jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 4 ] && jobs=4
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

# --- Debian packages -------------------------------------------------------------------------
# The fonts are the desktop's: the page carries copies of the four the game draws with.
PACKAGES="emscripten nodejs cmake ninja-build make gcc tcl xz-utils bzip2 ca-certificates debian-archive-keyring
nlohmann-json3-dev fonts-dejavu-core fonts-noto-color-emoji fonts-wqy-microhei fonts-tlwg-loma-ttf"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "quillorn web: installing$missing"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
# The optimiser of this emscripten needs Debian's JavaScript parser, found through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

CACHE="$ROOT/.cache/web"
FETCH="$CACHE/fetch"
SRC="$CACHE/src"
WORK="$CACHE/build"
PREFIX="$CACHE/prefix"
mkdir -p "$FETCH" "$SRC" "$WORK" "$PREFIX/include" "$PREFIX/lib"

# --- Sources from Debian's source archive -----------------------------------------------------
# A private list of source packages: the system's own sources stay as they are.
SOURCES="libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image freetype zlib libpng1.6 harfbuzz imgui sqlite3 fribidi googletest"
if [ ! -f "$FETCH/.done" ]; then
    suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
    # The archive the system already installs from.
    uri="$(awk '/^URIs:/ { u = $2 } /^Suites:/ { if (u !~ /security/) { print u; exit } }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)"
    [ -n "$uri" ] || uri="$(awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list 2>/dev/null || true)"
    [ -n "$uri" ] || { echo "quillorn web: no Debian archive found in the system's package sources" >&2; exit 1; }
    mkdir -p "$FETCH/lists/partial" "$FETCH/parts"
    cat > "$FETCH/sources.sources" <<EOF
Types: deb-src
URIs: $uri
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    APT="-o Dir::Etc::SourceList=$FETCH/sources.sources -o Dir::Etc::SourceParts=$FETCH/parts -o Dir::State::Lists=$FETCH/lists"
    echo "quillorn web: fetching the sources of$(echo " $SOURCES")"
    # shellcheck disable=SC2086
    apt-get $APT update -qq
    # shellcheck disable=SC2086
    (cd "$FETCH" && apt-get $APT source --download-only -qq $SOURCES 2>&1 | grep -v "unsandboxed" || true)
    touch "$FETCH/.done"
fi

# Unpacks the upstream tarball of a source package into $SRC once; prints the folder.
unpack() {
    tarball="$(ls "$FETCH"/"$1"_*.orig.tar.* | grep -v -e '\.asc$' -e '-ft2' -e '-www' | head -n 1)"
    [ -n "$tarball" ] || { echo "quillorn web: no source of $1 in $FETCH" >&2; exit 1; }
    top="$(tar tf "$tarball" | head -n 1 | cut -d/ -f1)"
    [ -d "$SRC/$top" ] || tar xf "$tarball" -C "$SRC"
    echo "$SRC/$top"
}
stamp() { [ -f "$PREFIX/.built-$1" ]; }
built() { touch "$PREFIX/.built-$1"; }
CFLAGS_DEP="-O2"

# --- The libraries, built for WebAssembly ------------------------------------------------------
# SDL2 (no threads: the page's one thread runs everything, see src/engine/Platform.h).
if ! stamp sdl2; then
    echo "quillorn web: building SDL2 (a few minutes, once)"
    s="$(unpack libsdl2)"
    rm -rf "$WORK/sdl2" && mkdir -p "$WORK/sdl2"
    (cd "$WORK/sdl2" && emcmake cmake "$s" -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF -DSDL_STATIC=ON \
        -DSDL_TEST=OFF -DSDL_THREADS=OFF -DCMAKE_INSTALL_PREFIX="$PREFIX" >cmake.log 2>&1 &&
        emmake make -j"$jobs" >make.log 2>&1 && make install >install.log 2>&1) ||
        { echo "quillorn web: SDL2 did not build; see $WORK/sdl2/*.log" >&2; exit 1; }
    built sdl2
fi

# Compiles the C or C++ files given after the library name and flags into lib$1.a.
#   archive NAME "FLAGS" FILE...
archive() {
    name="$1"; flags="$2"; shift 2
    out="$WORK/$name"
    rm -rf "$out" && mkdir -p "$out"
    for f in "$@"; do
        o="$out/$(basename "$f").o"
        case "$f" in
            *.cpp) echo "em++ $CFLAGS_DEP $flags -c $f -o $o" ;;
            *) echo "emcc $CFLAGS_DEP $flags -c $f -o $o" ;;
        esac
    done > "$out/commands"
    # One compiler per line, $jobs at a time.
    tr '\n' '\0' < "$out/commands" | xargs -0 -P "$jobs" -n 1 sh -c >"$out/compile.log" 2>&1 ||
        { echo "quillorn web: $name did not build; see $out/compile.log" >&2; exit 1; }
    emar rcs "$PREFIX/lib/lib$name.a" "$out"/*.o
}

# zlib and libpng: FreeType reads the colour emoji font's pictures (PNG) with them.
if ! stamp zlib; then
    echo "quillorn web: building zlib and libpng"
    s="$(unpack zlib)"
    archive z "-DHAVE_UNISTD_H -DHAVE_STDARG_H" $(for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite \
        infback inffast inflate inftrees trees uncompr zutil; do echo "$s/$f.c"; done)
    cp "$s/zlib.h" "$s/zconf.h" "$PREFIX/include/"
    built zlib
fi
if ! stamp png; then
    s="$(unpack libpng1.6)"
    cp "$s/scripts/pnglibconf.h.prebuilt" "$PREFIX/include/pnglibconf.h"
    archive png "-I$PREFIX/include -DPNG_ARM_NEON_OPT=0" $(for f in png pngerror pngget pngmem pngpread pngread pngrio \
        pngrtran pngrutil pngset pngtrans pngwio pngwrite pngwtran pngwutil; do echo "$s/$f.c"; done)
    cp "$s/png.h" "$s/pngconf.h" "$PREFIX/include/"
    built png
fi

# FreeType, for the fonts of both the toolkit and SDL2_ttf, with PNG for the emoji.
if ! stamp freetype-png; then
    echo "quillorn web: building FreeType"
    s="$(unpack freetype)"
    rm -rf "$WORK/freetype" && mkdir -p "$WORK/freetype"
    (cd "$WORK/freetype" && emcmake cmake "$s" -DCMAKE_BUILD_TYPE=Release -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_REQUIRE_PNG=ON -DPNG_LIBRARY="$PREFIX/lib/libpng.a" -DPNG_PNG_INCLUDE_DIR="$PREFIX/include" \
        -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DCMAKE_INSTALL_PREFIX="$PREFIX" >cmake.log 2>&1 &&
        emmake make -j"$jobs" >make.log 2>&1 && make install >install.log 2>&1) ||
        { echo "quillorn web: FreeType did not build; see $WORK/freetype/*.log" >&2; exit 1; }
    built freetype-png
fi

SDL_INC="-I$PREFIX/include/SDL2"
# HarfBuzz shapes what SDL2_ttf draws, as on the desktop: a flag's two letters become one flag,
# an emoji's variation selector takes no room. Its one-file build, for one thread.
if ! stamp harfbuzz; then
    echo "quillorn web: building HarfBuzz"
    s="$(unpack harfbuzz)"
    archive harfbuzz "-DHAVE_FREETYPE=1 -DHB_NO_MT -I$PREFIX/include/freetype2" "$s/src/harfbuzz.cc"
    mkdir -p "$PREFIX/include/harfbuzz"
    cp "$s"/src/hb*.h "$PREFIX/include/harfbuzz/"
    built harfbuzz
fi
if ! stamp sdl2_ttf-shaped; then
    echo "quillorn web: building SDL2_ttf"
    s="$(unpack libsdl2-ttf)"
    archive SDL2_ttf "$SDL_INC -I$PREFIX/include/freetype2 -I$PREFIX/include/harfbuzz -DTTF_USE_HARFBUZZ=1" "$s/SDL_ttf.c"
    cp "$s/SDL_ttf.h" "$PREFIX/include/SDL2/"
    built sdl2_ttf-shaped
fi
# SDL2_mixer: WAV only (the game makes its own sounds and music); no codec libraries.
if ! stamp sdl2_mixer; then
    echo "quillorn web: building SDL2_mixer"
    s="$(unpack libsdl2-mixer)"
    archive SDL2_mixer "$SDL_INC -I$s/include -I$s/src -I$s/src/codecs -DMUSIC_WAV" \
        "$s"/src/*.c "$s/src/codecs/load_aiff.c" "$s/src/codecs/load_voc.c" "$s/src/codecs/music_wav.c" "$s/src/codecs/mp3utils.c"
    cp "$s/include/SDL_mixer.h" "$PREFIX/include/SDL2/"
    built sdl2_mixer
fi
# SDL2_image: PNG through its own readers (stb) and writer (miniz), for the game's pictures.
if ! stamp sdl2_image; then
    echo "quillorn web: building SDL2_image"
    s="$(unpack libsdl2-image)"
    archive SDL2_image "$SDL_INC -I$s -DUSE_STBIMAGE -DLOAD_PNG -DSAVE_PNG -DLOAD_BMP" \
        "$s/IMG.c" "$s/IMG_png.c" "$s/IMG_stb.c" "$s/IMG_bmp.c"
    cp "$s/SDL_image.h" "$PREFIX/include/SDL2/"
    built sdl2_image
fi
# Dear ImGui: the core and the FreeType font builder (the game draws the lists itself).
if ! stamp imgui; then
    echo "quillorn web: building Dear ImGui"
    s="$(unpack imgui)"
    archive imgui "-I$s -I$PREFIX/include/freetype2" "$s/imgui.cpp" "$s/imgui_draw.cpp" "$s/imgui_tables.cpp" \
        "$s/imgui_widgets.cpp" "$s/misc/freetype/imgui_freetype.cpp"
    mkdir -p "$PREFIX/include/imgui"
    cp "$s"/imgui.h "$s"/imconfig.h "$s"/imgui_internal.h "$s"/imstb_*.h "$s/misc/freetype/imgui_freetype.h" "$PREFIX/include/imgui/"
    built imgui
fi
# SQLite: the amalgamation is made with the native tools (tclsh), then compiled for one thread,
# with the rollback journal (the write-ahead log needs shared memory the page does not have).
if ! stamp sqlite3; then
    echo "quillorn web: building SQLite"
    s="$(unpack sqlite3)"
    mkdir -p "$WORK/sqlite-amalgamation"
    (cd "$WORK/sqlite-amalgamation" && { [ -f Makefile ] || "$s/configure" >configure.log 2>&1; } && make sqlite3.c >make.log 2>&1) ||
        { echo "quillorn web: the SQLite amalgamation was not made; see $WORK/sqlite-amalgamation/*.log" >&2; exit 1; }
    archive sqlite3 "-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0" \
        "$WORK/sqlite-amalgamation/sqlite3.c"
    cp "$WORK/sqlite-amalgamation/sqlite3.h" "$PREFIX/include/"
    built sqlite3
fi
# FriBidi: its C files as they are, with the two configuration headers its build would write.
if ! stamp fribidi; then
    echo "quillorn web: building FriBidi"
    s="$(unpack fribidi)"
    mkdir -p "$PREFIX/include/fribidi" "$WORK/fribidi-config"
    version="$(sed -n 's/^ *version *: *.\([0-9.]*\).*/\1/p' "$s/meson.build" | head -n 1)"
    major="${version%%.*}"; rest="${version#*.}"; minor="${rest%%.*}"; micro="${rest#*.}"
    sed -e "s/@PACKAGE@/fribidi/; s/@PACKAGE_NAME@/GNU FriBidi/; s/@PACKAGE_BUGREPORT@//; s/@FRIBIDI_VERSION@/$version/" \
        -e "s/@FRIBIDI_MAJOR_VERSION@/$major/; s/@FRIBIDI_MINOR_VERSION@/$minor/; s/@FRIBIDI_MICRO_VERSION@/$micro/" \
        -e "s/@FRIBIDI_INTERFACE_VERSION@/4/g; s/@SIZEOF_INT@/4/; s/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//; s/@configure_input@//" \
        "$s/lib/fribidi-config.h.in" > "$PREFIX/include/fribidi/fribidi-config.h"
    printf '%s\n' "#define HAVE_STDLIB_H 1" "#define HAVE_STRING_H 1" "#define HAVE_MEMSET 1" "#define HAVE_MEMMOVE 1" \
        "#define HAVE_STRINGIZE 1" "#define HAVE_STDINT_H 1" "#define HAVE_INTTYPES_H 1" "#define STDC_HEADERS 1" \
        > "$WORK/fribidi-config/config.h"
    archive fribidi "-DHAVE_CONFIG_H -I$WORK/fribidi-config -I$PREFIX/include/fribidi -I$s/lib" "$s"/lib/*.c
    cp "$s"/lib/fribidi*.h "$PREFIX/include/fribidi/"
    built fribidi
fi
# nlohmann-json is headers only: the Debian package's, as the desktop uses them.
if ! stamp json; then
    rm -rf "$PREFIX/include/nlohmann" && cp -r /usr/include/nlohmann "$PREFIX/include/"
    built json
fi
# GoogleTest, for the logic tests under node.
if [ "$tests" -eq 1 ] && ! stamp gtest; then
    echo "quillorn web: building GoogleTest"
    s="$(unpack googletest)"
    archive gtest "-std=c++20 -I$s/googletest/include -I$s/googletest" "$s/googletest/src/gtest-all.cc"
    archive gtest_main "-std=c++20 -I$s/googletest/include" "$s/googletest/src/gtest_main.cc"
    rm -rf "$PREFIX/include/gtest" && cp -r "$s/googletest/include/gtest" "$PREFIX/include/"
    built gtest
fi

# --- The game -----------------------------------------------------------------------------------
echo "quillorn web: building the game"
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLORN_WEB_PREFIX="$PREFIX" \
    -DQUILLORN_BENCH=OFF -DQUILLORN_WEB_TESTS="$( [ "$tests" -eq 1 ] && echo ON || echo OFF )" >/dev/null
cmake --build build-web -j"$jobs"
echo "quillorn web: the page is build-web/site/index.html"

if [ "$serve" -eq 1 ]; then
    exec node web/serve.mjs build-web/site "$port"
fi

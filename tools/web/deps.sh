#!/usr/bin/env bash
# Builds the libraries the game links, for WebAssembly, from Debian's own source packages, into
# build/web/deps/prefix. Each library is built once (a stamp each); later runs only check stamps.
# Emscripten's ports download from the internet, so they are never used.
#   tools/web/deps.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
deps=$root/build/web/deps
src=$deps/src
prefix=$deps/prefix
stamps=$deps/stamps
jobs=${1:-$(nproc)}
mkdir -p "$src" "$prefix/include" "$prefix/lib" "$stamps" "$deps/build"

# Source package name for each library, in build order (later ones use the earlier ones).
libs=(zlib libpng1.6 sqlite3 tinyxml2 libsdl2 libsdl2-image libsdl2-mixer)

missing=()
for lib in "${libs[@]}"; do
    [ -f "$stamps/$lib" ] || missing+=("$lib")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

# apt-get source needs deb-src lines: the machine's own deb entries, copied as deb-src.
ensure_deb_src() {
    if apt-get source --print-uris zlib >/dev/null 2>&1; then return 0; fi
    local list=/etc/apt/sources.list.d/pocket-towers-src.sources
    if [ "$(id -u)" -ne 0 ]; then
        echo "deps: apt has no deb-src entries; as root, run tools/web/deps.sh once" >&2
        exit 1
    fi
    echo "deps: adding deb-src entries copied from this machine's apt sources into $list" >&2
    local tmp
    tmp=$(mktemp)
    shopt -s nullglob
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ "$f" = "$list" ] && continue
        # deb822 stanzas: each one that lists deb, again as deb-src.
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
                 sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        # One-line form: deb [opts] URI suite components.
        sed -n 's/^[[:space:]]*deb[[:space:]]\+\(.*\)$/Types: deb-src\nURIs-line: \1\n/p' "$f" |
            awk 'BEGIN { RS = ""; ORS = "\n\n" }
                 { split($0, l, "\n"); sub(/^URIs-line: /, "", l[2]);
                   n = split(l[2], w, /[ \t]+/); o = 1; opts = "";
                   if (w[1] ~ /^\[/) { while (w[o] !~ /\]$/) { opts = opts " " w[o]; o++ }
                                       opts = opts " " w[o]; o++ }
                   if (opts != "") next   # options: left to the deb822 form
                   comps = ""; for (i = o + 2; i <= n; i++) comps = comps " " w[i];
                   print "Types: deb-src\nURIs: " w[o] "\nSuites: " w[o + 1] "\nComponents:" comps }' >>"$tmp"
    done
    if [ ! -s "$tmp" ]; then
        rm -f "$tmp"
        echo "deps: no deb entries found in this machine's apt sources" >&2
        exit 1
    fi
    install -m 644 "$tmp" "$list"
    rm -f "$tmp"
    echo "deps: apt-get update (once, for the source lists)" >&2
    apt-get update -qq
}

fetch() {
    local lib=$1
    local dir=$src/$lib
    if [ -f "$dir/.unpacked" ]; then return 0; fi
    rm -rf "$dir"
    mkdir -p "$dir/dl"
    (cd "$dir/dl" && apt-get source -qq --download-only "$lib" >/dev/null 2>&1 ||
        apt-get source -q --download-only "$lib")
    # The upstream tarball is all the build needs; Debian's own packaging is not used.
    local orig
    orig=$(ls "$dir"/dl/*.orig.tar.* | grep -v '\.asc$' | head -1)
    mkdir -p "$dir/tree"
    tar -xf "$orig" -C "$dir/tree" --strip-components=1
    touch "$dir/.unpacked"
}

ensure_deb_src
for lib in "${missing[@]}"; do fetch "$lib"; done

# Debian's emscripten runs its JS tools with node and needs Debian's node modules (acorn), which a
# node from elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
cflags="-O2"

cmake_lib() {
    local lib=$1
    shift
    local b=$deps/build/$lib
    rm -rf "$b"
    emcmake cmake -S "$src/$lib/tree" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" "$@" >"$b.log" 2>&1 ||
        { tail -40 "$b.log"; return 1; }
    cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 || { tail -40 "$b.log"; return 1; }
    cmake --install "$b" >>"$b.log" 2>&1
}

# Compiles C files into one static archive through a ninja file of our own: no configure step,
# whose checks run one after another and cost more than the compiling on Emscripten.
#   archive BUILD_DIR LIBRARY "FLAGS" FILE...
archive() {
    local b=$1 lib=$2 flags=$3
    shift 3
    rm -rf "$b"
    mkdir -p "$b/obj"
    {
        echo "rule cc"
        echo "  command = emcc $cflags $flags -c \$in -o \$out"
        echo "rule ar"
        echo "  command = emar rcs \$out \$in"
        local objs="" f o
        for f in "$@"; do
            o=obj/$(echo "$f" | tr / _).o
            echo "build $o: cc $f"
            objs="$objs $o"
        done
        echo "build $lib: ar$objs"
    } >"$b/build.ninja"
    (ninja -C "$b" -j "$jobs" >"$b.log" 2>&1) || { tail -40 "$b.log"; return 1; }
    cp "$b/$lib" "$prefix/lib/"
}

build_zlib() {
    local t=$src/zlib/tree
    archive "$deps/build/zlib" libz.a "-DHAVE_UNISTD_H -DHAVE_STDARG_H" \
        $(for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
            trees uncompr zutil; do echo "$t/$f.c"; done)
    cp "$t/zlib.h" "$t/zconf.h" "$prefix/include/"
    write_pc zlib "$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$t/zlib.h")" -lz
}

build_libpng1.6() {
    # libpng's own configuration for a plain build (scripts/pnglibconf.h.prebuilt).
    local t=$src/libpng1.6/tree b=$deps/build/libpng1.6
    mkdir -p "$b.conf"
    cp "$t/scripts/pnglibconf.h.prebuilt" "$b.conf/pnglibconf.h"
    archive "$b" libpng16.a "-I$b.conf -I$prefix/include -DPNG_ARM_NEON_OPT=0 -DPNG_INTEL_SSE_OPT=0" \
        $(for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio \
            pngwrite pngwtran pngwutil; do echo "$t/$f.c"; done)
    cp "$t/png.h" "$t/pngconf.h" "$b.conf/pnglibconf.h" "$prefix/include/"
    write_pc libpng16 "$(sed -n 's/^#define PNG_LIBPNG_VER_STRING "\(.*\)"/\1/p' "$t/png.h")" -lpng16
}

build_sqlite3() {
    # Debian ships the full source tree: its amalgamation is made with host tools, then the one
    # C file is compiled for the browser, for size (a few saves a session: its speed is no matter).
    # No threads there, no extension loading.
    local t=$src/sqlite3/tree b=$deps/build/sqlite3
    rm -rf "$b"
    mkdir -p "$b"
    (cd "$b" && "$t/configure" --disable-tcl --disable-readline >"$b.log" 2>&1 &&
        make -j "$jobs" sqlite3.c >>"$b.log" 2>&1 &&
        emcc -Os -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
            -c sqlite3.c -o sqlite3.o >>"$b.log" 2>&1 &&
        emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/") ||
        { tail -40 "$b.log"; return 1; }
    write_pc sqlite3 "$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$b/sqlite3.h")" -lsqlite3
}

build_tinyxml2() {
    local t=$src/tinyxml2/tree b=$deps/build/tinyxml2
    rm -rf "$b"
    mkdir -p "$b"
    (em++ $cflags -c "$t/tinyxml2.cpp" -o "$b/tinyxml2.o" &&
        emar rcs "$prefix/lib/libtinyxml2.a" "$b/tinyxml2.o" && cp "$t/tinyxml2.h" "$prefix/include/") >"$b.log" 2>&1 ||
        { tail -40 "$b.log"; return 1; }
    write_pc tinyxml2 "$(sed -n 's/.*TIXML2_MAJOR_VERSION = \([0-9]*\).*/\1/p' "$t/tinyxml2.h").0" -ltinyxml2
}

build_libsdl2() {
    # With SDL's own configuration for Emscripten (include/SDL_config_emscripten.h) and a fixed
    # list of sources: SDL's configure runs a few hundred checks one after another, minutes on
    # Emscripten, to find what that header already says. No threads (SDL_THREADS_DISABLED).
    local t=$src/libsdl2/tree b=$deps/build/libsdl2
    local dirs="src src/atomic src/audio src/audio/disk src/audio/dummy src/audio/emscripten src/cpuinfo
        src/dynapi src/events src/file src/filesystem/emscripten src/haptic src/haptic/dummy src/joystick
        src/joystick/emscripten src/loadso/dlopen src/locale src/locale/emscripten src/misc
        src/misc/emscripten src/power src/power/emscripten src/render src/render/software
        src/render/opengles2 src/sensor src/sensor/dummy src/stdlib src/thread src/thread/generic
        src/timer src/timer/unix src/video src/video/emscripten src/video/yuv2rgb"
    local files=() d f
    for d in $dirs; do
        for f in "$t/$d"/*.c; do files+=("$f"); done
    done
    archive "$b" libSDL2.a "-I$t/include" "${files[@]}"
    mkdir -p "$prefix/include/SDL2"
    cp "$t"/include/*.h "$prefix/include/SDL2/"
    local version
    version=$(sed -n 's/^#define SDL_\(MAJOR_VERSION\|MINOR_VERSION\|PATCHLEVEL\) *\([0-9]*\).*/\2/p' \
        "$t/include/SDL_version.h" | paste -sd.)
    write_pc sdl2 "$version" -lSDL2 -I\${includedir}/SDL2
    # What SDL_image's and SDL_mixer's CMake look for.
    mkdir -p "$prefix/lib/cmake/SDL2"
    cat >"$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<EOF
add_library(SDL2::SDL2-static STATIC IMPORTED)
set_target_properties(SDL2::SDL2-static PROPERTIES IMPORTED_LOCATION "$prefix/lib/libSDL2.a"
                      INTERFACE_INCLUDE_DIRECTORIES "$prefix/include;$prefix/include/SDL2")
set(SDL2_FOUND TRUE)
EOF
    cat >"$prefix/lib/cmake/SDL2/SDL2ConfigVersion.cmake" <<EOF
set(PACKAGE_VERSION "$version")
set(PACKAGE_VERSION_COMPATIBLE TRUE)
EOF
}

build_libsdl2-image() {
    # PNG only, through the libpng built above (the engine reads PNGs with it too).
    cmake_lib libsdl2-image -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
        -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
        -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
        -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
        -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
        -DSDL2IMAGE_XV=OFF -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a" \
        -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

build_libsdl2-mixer() {
    # The sounds are Ogg Vorbis: the mixer's own stb_vorbis decodes them, nothing else is needed.
    cmake_lib libsdl2-mixer -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF \
        -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OGG=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

write_pc() {
    local name=$1 version=$2 libs=$3 extra=${4:-}
    mkdir -p "$prefix/lib/pkgconfig"
    cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $name
Description: $name for WebAssembly
Version: $version
Libs: -L\${libdir} $libs
Cflags: -I\${includedir} $extra
EOF
}

for lib in "${missing[@]}"; do
    start=$(date +%s)
    echo "deps: building $lib for WebAssembly ($jobs jobs)" >&2
    "build_$lib"
    touch "$stamps/$lib"
    echo "deps: $lib built in $(($(date +%s) - start)) s" >&2
done

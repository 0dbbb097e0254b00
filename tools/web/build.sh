#!/usr/bin/env bash
# Builds the browser site into build/web/site: the libraries the first time (tools/web/deps.sh),
# the assets with a desktop build's tools (ASSETS_BUILD, default build/release), then the game
# with em++ into build/web (CMake's files beside deps/ and site/).
#   tools/web/build.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${1:-$(nproc)}
native=${TD_WEB_ASSETS_BUILD:-build/release}
# Debian's emscripten runs its JS tools with node and needs Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

tools/web/deps.sh "$jobs"

if [ ! -f "$native/build.ninja" ]; then
    cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTD_BUILD_TESTS=OFF \
        -DTD_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$native" -j "$jobs" --target assets

assets=$(cd "$native" && pwd)/assets
if [ ! -f build/web/build.ninja ] || ! grep -qx "TD_ASSETS_FROM:PATH=$assets" build/web/CMakeCache.txt; then
    emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DTD_BUILD_TESTS=OFF \
        -DTD_BUILD_BENCH=OFF -DTD_ASSETS_FROM="$assets" >/dev/null
fi
cmake --build build/web -j "$jobs"
echo "web: the site is in build/web/site" >&2

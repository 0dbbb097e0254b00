#!/usr/bin/env bash
# ThreadSanitizer over the code that runs on more than one thread: the engine's tests (worker
# pool, texture decoding, store) and the game's tests (battles, screens), in their own build.
# Uses the pictures of another build when given (they are the same), else builds them.
#   tools/tsan.sh [BUILD_DIR [ASSETS_DIR]]        default build/tsan
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
build=${1:-build/tsan}
assets=${2:-}
# -O1 with line tables only: a third less to compile than -O2 -g, and the reports keep their lines.
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1"
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" -DTD_TSAN=ON -DTD_BUILD_BENCH=OFF)
[ -z "$assets" ] || options+=(-DTD_ASSETS_FROM="$(cd "$assets" && pwd)")
if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja "${options[@]}"
fi
cmake --build "$build" -j "$(nproc)" --target engine_tests game_tests
# halt_on_error: the first race fails the test that met it, with both stacks in its output.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 900 -R '^(engine|game)\.'

#!/usr/bin/env bash
# clang-tidy (the checks in .clang-tidy) over engine/ and Classes/, using a build folder's
# compile_commands.json; engine/src/web is built for the browser only, so not here. Exits 1 on
# any finding.   tools/tidy.sh BUILD_DIR [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tools/tidy.sh BUILD_DIR [JOBS]}
jobs=${2:-$(nproc)}
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json" >&2; exit 2; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
find engine/src Classes -name '*.cpp' -not -path 'engine/src/web/*' -print0 |
    xargs -0 -P "$jobs" -n 4 clang-tidy -p "$build" --quiet >"$out" 2>/dev/null || true
if grep -qE '(warning|error):' "$out"; then
    grep -E -A3 '(warning|error):' "$out" >&2
    echo "tidy: $(grep -cE '(warning|error):' "$out") findings" >&2
    exit 1
fi
echo "tidy: clean ($(find engine/src Classes -name '*.cpp' -not -path 'engine/src/web/*' | wc -l) files; engine/src/web is the browser's only)"

#!/usr/bin/env bash
# clang-tidy (the checks in .clang-tidy) over engine/ and Classes/, using a build folder's
# compile_commands.json; engine/src/web is built for the browser only, so not here. Exits 1 on
# any finding, 2 when clang-tidy is missing or does not run through (a crash, a file it cannot
# read): an unchecked file is not a clean one.
#   tools/tidy.sh BUILD_DIR [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tools/tidy.sh BUILD_DIR [JOBS]}
jobs=${2:-$(nproc)}
command -v clang-tidy >/dev/null || { echo "tidy: no clang-tidy (Debian package clang-tidy)" >&2; exit 2; }
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json" >&2; exit 2; }
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
files=$(find engine/src Classes -name '*.cpp' -not -path 'engine/src/web/*' | wc -l)
# xargs: 123 when a run exits 1..125 (clang-tidy's findings with WarningsAsErrors, or its own
# failure), 124..127 when one is killed or cannot start.
rc=0
find engine/src Classes -name '*.cpp' -not -path 'engine/src/web/*' -print0 |
    xargs -0 -P "$jobs" -n 4 clang-tidy -p "$build" --quiet >"$out" 2>"$err" || rc=$?
if grep -qE '(warning|error):' "$out"; then
    grep -E -A3 '(warning|error):' "$out" >&2
    echo "tidy: $(grep -cE '(warning|error):' "$out") findings" >&2
    exit 1
fi
if [ "$rc" -ne 0 ]; then
    # Failed with no finding to show: clang-tidy itself went wrong.
    grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$err" | sort | uniq -c | sort -rn | head -20 >&2
    echo "tidy: clang-tidy failed (xargs exit $rc) without a finding; nothing is known clean" >&2
    exit 2
fi
echo "tidy: clean ($files files; engine/src/web is the browser's only)"

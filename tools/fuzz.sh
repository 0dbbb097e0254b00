#!/usr/bin/env bash
# Runs the libFuzzer harnesses of a TD_FUZZ build for SECONDS each, over working corpora kept in
# the build folder (BUILD/fuzz/corpus/NAME) and seeded from the game's files, the test fixtures
# and the kept regression inputs. A crash or a check that fails stops that harness, saves the
# input as BUILD/fuzz/crashes/NAME-* and makes the whole run fail; keep such an input in
# fuzz/regressions/NAME/ once it is fixed, so that every test run replays it.
#   tools/fuzz.sh BUILD SECONDS [NAME...]      TD_FUZZ_JOBS harnesses at a time (default 2)
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
shift 2
wanted=" $* "
jobs=${TD_FUZZ_JOBS:-2}
seeds_list=$build/fuzz/seeds.txt
[ -f "$seeds_list" ] || { echo "no $seeds_list: configure with -DTD_FUZZ=ON first" >&2; exit 2; }

# run_one NAME SEED...: one harness; prints one line, returns non-zero on a finding.
run_one() {
    local name=$1
    shift
    local program=$build/fuzz/fuzz_$name
    local seeds=$build/fuzz/seeds/$name corpus=$build/fuzz/corpus/$name
    local log=$build/fuzz/logs/$name.log
    rm -rf "$seeds"
    mkdir -p "$seeds" "$corpus" "$build/fuzz/crashes" "$build/fuzz/logs"
    local path file
    for path in "$@"; do
        # A folder, a file, or a "folder/*.ending" pattern, as in the CMake seed lists.
        for file in $path; do
            if [ -d "$file" ]; then cp -p "$file"/* "$seeds"/ 2>/dev/null || true; elif [ -f "$file" ]; then cp -p "$file" "$seeds"/; fi
        done
    done
    # The words of its format, so that mutations reach past the parser.
    local dict=()
    case $name in
        level_file | data_tables | battle) dict=(-dict="$dicts/xml.dict") ;;
        tmx_map) dict=(-dict="$dicts/tmx.dict") ;;
        atlas | particles) dict=(-dict="$dicts/plist.dict") ;;
        replay_file) dict=(-dict="$dicts/replay.dict") ;;
        store) dict=(-dict="$dicts/store.dict") ;;
    esac
    if "$program" "$corpus" "$seeds" "${dict[@]}" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/fuzz/crashes/$name-" >"$log" 2>&1; then
        echo "fuzz $name: $(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs in ${seconds}s, nothing found"
    else
        echo "fuzz $name: FOUND A FAULT; input in $build/fuzz/crashes/, log $log"
        grep -a -m1 -B2 -A25 'ERROR:\|fuzz check failed\|runtime error' "$log" | sed 's/^/  /'
        return 1
    fi
}
export -f run_one
dicts=$(cd "$(dirname "$0")/../fuzz/dicts" && pwd)
export build seconds dicts

status=0
while read -r name paths; do
    [ "$wanted" = "  " ] || [[ $wanted == *" $name "* ]] || continue
    echo "$name $paths"
done <"$seeds_list" | xargs -P "$jobs" -L 1 bash -c 'run_one "$@"' _ || status=1
exit $status

#!/bin/bash
# Records the golden replays again: each tests/replays/sources/NAME.td, played headless from a
# fresh save folder, becomes tests/replays/NAME.replay. For a change of the rules that is meant
# (tables, levels, battle code); check the wins still are wins, then commit the new files.
#   tools/record_replays.sh GAME ASSETS      (or: cmake --build BUILD --target record_replays)
set -euo pipefail
game=${1:?usage: tools/record_replays.sh GAME ASSETS}
assets=${2:?usage: tools/record_replays.sh GAME ASSETS}
here=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for source in "$here"/tests/replays/sources/*.td; do
    name=$(basename "$source" .td)
    out="$here/tests/replays/$name.replay"
    if ! SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --headless --script "$source" --record "$out.new" \
        --save-dir "$scratch/$name" --out "$scratch/$name-out" --assets "$assets"; then
        echo "$name: the script failed; $out is left as it was" >&2
        rm -f "$out.new"
        status=1
        continue
    fi
    mv "$out.new" "$out"
    echo "$name: $(tail -n 1 "$out")"
done
exit $status

#!/usr/bin/env bash
# Runs the real game headless against a save folder in one hostile condition and checks what the
# player is told, what progress the game shows, and what is left on disk.
#   save_conditions.sh GAME ASSETS CASE
# Exit 77 (skipped) when this machine cannot make the condition (no root, no mount).
set -uo pipefail
game=$1
assets=$2
case_name=$3

work=$(mktemp -d /tmp/td-hostile-XXXXXX)
chmod 755 "$work"
mounts=()
pid=""
cleanup() {
    local m
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
    for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($case_name): $*" >&2
    [ -f "$work/log" ] && sed 's/^/  log: /' "$work/log" >&2
    exit 1
}
skip() {
    echo "skipped ($case_name): $*"
    exit 77
}

# play SAVE_DIR [RUNNER...] < script: runs the game with the script on standard input.
play() {
    local save=$1
    shift
    "$@" "$game" --headless --script - --save-dir "$save" --assets "$assets" --out "$work" >"$work/log" 2>&1
}

# The saved progress the game shows: level reached and cards, from its own dump.
shown() {
    local level cards
    level=$(grep -o '"ALL_GuanQia_1":-\?[0-9]*' "$1" | head -1 | cut -d: -f2)
    cards=$(grep -o '"ALL_Monster_OpenNum":-\?[0-9]*' "$1" | head -1 | cut -d: -f2)
    echo "$level $cards"
}

# One clean run that reaches level 7 with 5 cards: the store and its last-good copy.
seed() {
    mkdir -p "$1"
    printf 'progress ALL_GuanQia_1 7\nprogress ALL_Monster_OpenNum 5\nquit\n' | play "$1" || fail "seeding failed"
    [ -f "$1/progress.sqlite.last-good" ] || fail "a clean exit left no last-good copy"
    if [ -s "$1/progress.sqlite-wal" ]; then fail "a clean exit left values in the journal"; fi
}

# look SAVE_DIR [RUNNER...]: what the player sees, into $work/seen.
look() {
    local save=$1
    shift
    mkdir -p "$work/out"
    chmod 777 "$work/out"
    rm -f "$work/out/dump.json"
    printf 'dump %s\nquit\n' "$work/out/dump.json" | play "$save" "$@" || fail "the game did not run to its end"
    [ -f "$work/out/dump.json" ] || fail "no dump"
    shown "$work/out/dump.json" >"$work/seen"
}

expect_seen() {
    [ "$(cat "$work/seen")" = "$1" ] || fail "the game shows progress '$(cat "$work/seen")', expected '$1'"
}

# The player is told once (a message box), with these words.
expect_told_once() {
    local n
    n=$(grep -c '^\[info\] \[message box\] Progress: ' "$work/log")
    [ "$n" = 1 ] || fail "told $n times, expected once"
    grep -q "$1" "$work/log" || fail "not told '$1'"
}

expect_untold() {
    if grep -q '\[message box\]' "$work/log"; then fail "told something on a healthy store"; fi
}

sums() { (cd "$1" && sha256sum progress.sqlite progress.sqlite.last-good 2>/dev/null); }

need_root() { [ "$(id -u)" = 0 ] || skip "needs root"; }
need_mount() {
    need_root
    mkdir -p "$work/probe"
    mount -t tmpfs -o size=64k tmpfs "$work/probe" 2>/dev/null || skip "cannot mount here"
    umount "$work/probe"
}

save=$work/save
case "$case_name" in
    healthy)
        seed "$save"
        look "$save"
        expect_seen "7 5"
        expect_untold
        ;;
    read_only_folder)
        # Another user's folder: readable, not writable (root ignores modes, so play as nobody).
        need_root
        command -v setpriv >/dev/null || skip "no setpriv"
        nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        "${nobody[@]}" test -x "$game" -a -r "$assets" || skip "the game cannot be run as nobody from here"
        seed "$save"
        chmod 755 "$save"
        chmod 644 "$save"/*
        chown nobody "$save/progress.sqlite"  # even a writable file cannot have its journal beside it
        chmod 555 "$save"
        before=$(sums "$save")
        look "$save" "${nobody[@]}" env HOME="$work"
        expect_seen "7 5"
        expect_told_once "cannot be written"
        [ "$(sums "$save")" = "$before" ] || fail "the store changed on disk"
        ;;
    read_only_mount)
        need_mount
        seed "$save"
        before=$(sums "$save")
        mount --bind "$save" "$save" && mounts+=("$save")
        mount -o remount,ro,bind "$save" || skip "cannot remount read-only"
        look "$save"
        expect_seen "7 5"
        expect_told_once "Your progress is shown"
        [ "$(sums "$save")" = "$before" ] || fail "the store changed on disk"
        ;;
    full_disk)
        need_mount
        seed "$work/seeded"
        mkdir -p "$save"
        mount -t tmpfs -o size=256k tmpfs "$save" && mounts+=("$save")
        cp "$work/seeded"/progress.sqlite* "$save"/
        before=$(sums "$save")
        dd if=/dev/zero of="$save/filler" bs=4k >/dev/null 2>&1
        look "$save"
        expect_seen "7 5"
        expect_told_once "progress will not be saved"
        [ "$(sums "$save")" = "$before" ] || fail "the store changed on disk"
        ;;
    disk_fills_while_playing)
        # Saving works at the start; the journal then grows into a full disk; the game goes on
        # showing what the player did, and what was saved before stays saved.
        need_mount
        mkdir -p "$save"
        mount -t tmpfs -o size=1m tmpfs "$save" && mounts+=("$save")
        seed "$save"
        free_kb=$(df --output=avail -k "$save" | tail -1)
        dd if=/dev/zero of="$save/filler" bs=1k count=$((free_kb - 48)) >/dev/null 2>&1
        {
            printf 'progress ALL_GuanQia_1 8\n'
            for i in $(seq 0 14); do printf 'progress ALL_GuanQian_ChengJiu_00_%02d 3\n' "$i"; done
            printf 'progress ALL_Monster_OpenNum 6\ndump %s\nquit\n' "$work/dump.json"
        } | play "$save" || fail "the game did not run to its end"
        shown "$work/dump.json" >"$work/seen"
        expect_seen "8 6"
        expect_told_once "cannot be saved any more"
        rm -f "$save/filler"
        look "$save"
        [ "$(cut -d' ' -f1 "$work/seen")" = 8 ] || fail "what was saved before the disk filled is lost"
        ;;
    disk_fills_and_frees)
        # The disk fills while saving, then frees: the journal never grows into the room that comes
        # back, the saves made then reach the file, and the last one is not lost.
        need_mount
        mkdir -p "$save"
        mount -t tmpfs -o size=1m tmpfs "$save" && mounts+=("$save")
        seed "$save"
        free_kb=$(df --output=avail -k "$save" | tail -1)
        dd if=/dev/zero of="$save/filler" bs=1k count=$((free_kb - 48)) >/dev/null 2>&1
        {
            for i in $(seq 1 40); do printf 'progress ALL_GuanQian_ChengJiu_0%d_%02d %d\n' $((i % 3)) $((i % 15)) $((i % 4)); done
            # Room comes back when the test says so, through the file itself.
            printf 'wait_until 3000 store.ALL_TiaoZhan_Open == true\nprogress ALL_GuanQia_1 9\n'
            for i in $(seq 1 200); do printf 'progress ALL_GuanQian_ChengJiu_0%d_%02d %d\n' $((i % 3)) $((i % 15)) $((i % 4)); done
            printf 'progress ALL_Monster_OpenNum 6\ndump %s\nquit\n' "$work/dump.json"
        } >"$work/play.td"
        "$game" --headless --script "$work/play.td" --save-dir "$save" --assets "$assets" --out "$work" >"$work/log" 2>&1 &
        pid=$!
        for _ in $(seq 200); do grep -q "cannot be saved any more" "$work/log" && break; sleep 0.1; done
        grep -q "cannot be saved any more" "$work/log" || fail "the disk did not fill"
        rm -f "$save/filler"
        sqlite3 "$save/progress.sqlite" "UPDATE kv SET value = 1 WHERE key = 'ALL_TiaoZhan_Open'" || fail "cannot signal the game"
        for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -0 "$pid" 2>/dev/null && fail "the game did not run to its end"
        wait "$pid" || fail "the game failed"
        pid=""
        expect_told_once "cannot be saved any more"
        shown "$work/dump.json" >"$work/seen"
        expect_seen "9 6"
        wal_kb=$(( $(stat -c %s "$save/progress.sqlite-wal" 2>/dev/null || echo 0) / 1024 ))
        [ "$wal_kb" -le 100 ] || fail "the journal grew to $wal_kb KiB"
        look "$save"
        expect_seen "9 6"
        ;;
    damaged_store)
        seed "$save"
        # A page of the store overwritten after the last clean exit.
        printf 'this is not a page of a database' | dd of="$save/progress.sqlite" bs=1 seek=4096 conv=notrunc 2>/dev/null
        printf 'DAMAGED' | dd of="$save/progress.sqlite" bs=1 seek=0 conv=notrunc 2>/dev/null
        broken=$(sha256sum <"$save/progress.sqlite")
        look "$save"
        expect_seen "7 5"
        expect_told_once "restored"
        [ "$(sha256sum <"$save/progress.sqlite.corrupt-1")" = "$broken" ] || fail "the damaged store was not kept as found"
        sqlite3 "$save/progress.sqlite" 'PRAGMA quick_check' | grep -qx ok || fail "the restored store is not sound"
        ;;
    damaged_store_without_copy)
        seed "$save"
        rm "$save/progress.sqlite.last-good"
        printf 'DAMAGED' | dd of="$save/progress.sqlite" bs=1 seek=0 conv=notrunc 2>/dev/null
        look "$save"
        expect_seen "0 0"
        expect_told_once "starts fresh"
        [ -f "$save/progress.sqlite.corrupt-1" ] || fail "the damaged store was not kept"
        ;;
    damaged_journal)
        # A run that saves and is killed leaves its saves in the journal; the journal is then damaged.
        seed "$save"
        # An idle menu steps fast: the wait is long, and a watchdog stops a run left behind.
        { printf 'progress ALL_GuanQia_1 9\nprogress ALL_Monster_OpenNum 6\n'; yes 'wait 3600' | head -1000; } >"$work/long.td"
        "$game" --headless --script "$work/long.td" --save-dir "$save" --assets "$assets" >"$work/log" 2>&1 &
        pid=$!
        # Its own output to /dev/null: a sleep left holding the test's output would keep ctest waiting.
        (sleep 60 && kill -9 "$pid" 2>/dev/null) >/dev/null 2>&1 &
        watchdog=$!
        saved() { sqlite3 "$save/progress.sqlite" "SELECT value FROM kv WHERE key = 'ALL_Monster_OpenNum'" 2>/dev/null; }
        # Read while the game still has the store open: the last one to close it folds the journal in.
        for _ in $(seq 100); do [ "$(saved)" = 6 ] && break; sleep 0.1; done
        [ "$(saved)" = 6 ] || fail "the saves did not arrive"
        kill -9 "$pid" 2>/dev/null || fail "the run ended before it could be killed"
        wait "$pid" 2>/dev/null
        pkill -P "$watchdog" 2>/dev/null || true
        kill "$watchdog" 2>/dev/null || true
        [ -s "$save/progress.sqlite-wal" ] || fail "the killed run left no journal"
        printf 'XXXX' | dd of="$save/progress.sqlite-wal" bs=1 seek=200 conv=notrunc 2>/dev/null
        damaged=$(sha256sum <"$save/progress.sqlite-wal")
        look "$save"
        expect_told_once "journal"
        expect_seen "7 5"
        [ "$(sha256sum <"$save/progress.sqlite-wal.damaged-1")" = "$damaged" ] || fail "the damaged journal was not kept"
        ;;
    store_is_a_folder)
        seed "$save"
        rm "$save/progress.sqlite"
        mkdir "$save/progress.sqlite"
        touch "$save/progress.sqlite/player-file"
        look "$save"
        expect_seen "7 5"
        expect_told_once "is a folder"
        [ -f "$save/progress.sqlite/player-file" ] || fail "the folder was touched"
        ;;
    *)
        fail "no such case"
        ;;
esac
echo "ok ($case_name)"

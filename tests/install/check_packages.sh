#!/usr/bin/env bash
# Builds the Debian packages from a Release build and checks them as a Debian maintainer would:
# the game's Depends name the package of every library the program loads and the data package
# at the same version, the data is architecture-independent, nothing stray is shipped, both
# unpack into a scratch root where the game starts with its data, and lintian finds no error
# and no warning.
#   check_packages.sh BUILD_DIR SCRATCH_DIR VERSION
set -euo pipefail
build=$1
root=$2
version=$3
fail() {
    echo "packages: $*" >&2
    exit 1
}
for tool in cpack dpkg-deb dpkg-shlibdeps lintian file; do
    command -v "$tool" >/dev/null || fail "no $tool (tools/setup.sh lists its Debian package)"
done
rm -rf "$root"
mkdir -p "$root"
out="$root/packages"
(cd "$build" && cpack -G DEB -B "$root/cpack" -D CPACK_OUTPUT_FILE_PREFIX="$out" >"$root/cpack.log" 2>&1) || { cat "$root/cpack.log" >&2; fail "cpack"; }
game="$out/pocket-towers_${version}_$(dpkg --print-architecture).deb"
data="$out/pocket-towers-data_${version}_all.deb"
[ -f "$game" ] && [ -f "$data" ] || { ls "$out" >&2; fail "missing $game or $data"; }

field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$data" Architecture)" = all ] || fail "pocket-towers-data is not Architecture: all"
depends=$(field "$game" Depends)
echo "Depends: $depends"
# The package names alone, one a line (versions and alternatives dropped).
names=$(sed 's/ *([^)]*)//g; s/ *[,|] */\n/g' <<<"$depends")
# Every library the program loads, by the package that holds it here.
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
dpkg-deb -x "$game" "$bin"
arch=$(dpkg --print-architecture)
for soname in $(readelf -d "$bin/usr/games/towerdefense" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    owner=$( (dpkg -S "*/$soname" 2>/dev/null || true) | sed -n "s/^\([^:]*\):$arch: .*/\1/p" | head -1)
    [ -n "$owner" ] || fail "$soname: no installed package of $arch holds it"
    grep -qxF "$owner" <<<"$names" || fail "Depends lacks $owner (for $soname)"
done
grep -qE "(^|, )pocket-towers-data \(= $version\)" <<<"$depends" || fail "Depends lacks pocket-towers-data (= $version)"

# Files only in Debian's places, and no dot files.
for deb in "$game" "$data"; do
    files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }')
    stray=$(grep -vE '^\./usr/(games|share/(games/pocket-towers|doc/pocket-towers(-data)?|man/man6|applications|metainfo|icons/hicolor))/' <<<"$files" || true)
    [ -z "$stray" ] || fail "$(basename "$deb") ships $stray"
    dots=$(grep -E '/\.[^/]*$' <<<"$files" || true)
    [ -z "$dots" ] || fail "$(basename "$deb") ships $dots"
done

# Unpacked together the game finds its data: --version, then a few frames of the main menu.
unpacked="$root/root"
dpkg-deb -x "$data" "$unpacked"
dpkg-deb -x "$game" "$unpacked"
got=$("$unpacked/usr/games/towerdefense" --version)
[ "$got" = "Pocket Towers $version" ] || fail "--version says \"$got\""
printf 'frames 30\nexpect_complete\nquit\n' >"$root/menu.td"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$unpacked/usr/games/towerdefense" --headless \
    --save-dir "$root/save" --script "$root/menu.td" >"$root/menu.log" 2>&1 ||
    { cat "$root/menu.log" >&2; fail "the unpacked game did not run its script"; }

# lintian as a packager runs it: no error, no warning (informational notes are not counted).
rc=0
lintian --fail-on error,warning --tag-display-limit 0 "$game" "$data" >"$root/lintian.log" 2>&1 || rc=$?
if [ "$rc" -ne 0 ] || grep -qE '^[EW]: ' "$root/lintian.log"; then
    grep -v 'root privileges' "$root/lintian.log" >&2
    fail "lintian (exit $rc)"
fi
rm -rf "$root"
echo "packages: ok ($(basename "$game"), $(basename "$data"))"

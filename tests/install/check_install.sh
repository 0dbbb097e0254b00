#!/usr/bin/env bash
# Installs the build into a scratch root and checks the tree as a desktop would see it: the
# standard places, the validators of the desktop entry and the AppStream metainfo, and the
# installed game finding its own assets.
#   check_install.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
root=$2
rm -rf "$root"
mkdir -p "$root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$root.log"

fail() {
    echo "install tree: $*" >&2
    exit 1
}
id=org.smallstudio.PocketTowers
want=(
    usr/games/towerdefense
    usr/share/games/pocket-towers/Plist/UIMenu.plist
    usr/share/games/pocket-towers/XML/Scene.xml
    usr/share/applications/$id.desktop
    usr/share/metainfo/$id.metainfo.xml
)
for size in 16 32 48 64 128 256; do want+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for f in "${want[@]}"; do [ -f "$root/$f" ] || fail "missing /$f"; done
[ -x "$root/usr/games/towerdefense" ] || fail "/usr/games/towerdefense is not executable"
# Each icon is as large as its folder says.
for size in 16 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    got=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$got" = "${size}x${size}" ] || fail "icon ${size}x${size} is $got"
done

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$root.appstream" 2>&1 ||
    { cat "$root.appstream" >&2; fail "appstreamcli validate"; }

# The installed game, with no --assets: it must find share/games/pocket-towers and every
# picture the main menu asks for.
printf 'frames 30\nexpect_complete\nquit\n' >"$root.td"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/usr/games/towerdefense" --headless \
    --save-dir "$root.save" --script "$root.td" || fail "the installed game did not run its script"
"$root/usr/games/towerdefense" --version | grep -q "^Pocket Towers " || fail "--version"
rm -rf "$root" "$root.log" "$root.appstream" "$root.td" "$root.save"
echo "install tree: ok"

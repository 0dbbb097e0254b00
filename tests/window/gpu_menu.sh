#!/usr/bin/env bash
# The main menu drawn through SDL's OpenGL renderer in a real window (on its own Xvfb, Mesa
# there) must be the picture our compositor draws headless: the same places and sizes, only the
# filtering of the pictures may differ. Compared in blocks of 4 x 4 pixels, as the browser test
# does with WebGL; an edge half a pixel off, all over the menu, is some 2 % of the blocks.
# Skipped without Xvfb, ImageMagick or an OpenGL renderer there.
# Usage: gpu_menu.sh GAME ASSETS WORK
set -u
game=$1 assets=$2 work=$3
for tool in Xvfb convert compare; do
    command -v $tool >/dev/null || { echo "no $tool"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work"
printf 'frames 2\ndump menu.json\nshot menu.png\nquit\n' >"$work/menu.td"

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1400x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
read -r -t 10 -u "$fd" number || { echo "Xvfb did not start"; exit 77; }
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

# Mesa's driver is unloaded before the leak check, which then blames its memory on an unknown
# module: leaks are looked for in the other window tests, with SDL's software renderer.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    DISPLAY=:$number SDL_RENDER_DRIVER=opengl SDL_AUDIODRIVER=dummy "$game" --assets "$assets" \
    --save-dir "$work/gl-save" --script "$work/menu.td" --out "$work/gl" 2>"$work/gl.log" ||
    { echo "the window's run failed"; cat "$work/gl.log"; exit 1; }
grep -q '"drawing":"opengl"' "$work/gl/menu.json" ||
    { echo "no OpenGL renderer here: $(grep -o '"drawing":"[^"]*"' "$work/gl/menu.json")"; exit 77; }
"$game" --headless --assets "$assets" --save-dir "$work/soft-save" --script "$work/menu.td" \
    --out "$work/soft" 2>"$work/soft.log" || { echo "the headless run failed"; cat "$work/soft.log"; exit 1; }

# A block differs when its mean differs by more than 16 of 255 (ImageMagick's fuzz).
for way in gl soft; do convert "$work/$way/menu.png" -alpha off -scale 25% "$work/$way/blocks.png"; done
differ=$(compare -metric AE -fuzz 6.3% "$work/gl/blocks.png" "$work/soft/blocks.png" "$work/blocks-diff.png" 2>&1)
blocks=$(($(identify -format '%w * %h' "$work/soft/blocks.png")))
echo "blocks that differ: $differ of $blocks"
# At most 0.5 %, as in the browser.
[ "${differ%%.*}" -le $((blocks / 200)) ] || { echo "the OpenGL menu is not the compositor's (shots in $work)"; exit 1; }

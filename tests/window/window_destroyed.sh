#!/usr/bin/env bash
# The game in a real window on its own Xvfb (no window manager), the window taken away from
# outside: destroyed by another program (as a window manager or a tool may) on the main menu or
# in a battle, or its connection to the display killed. Each time the game must end with exit 0,
# its progress and window.ini saved, and print neither an X error nor a sanitizer report.
# fullscreen_toggles: F11 and Alt+Enter fill the screen and come back to the window's own place
# and size, which window.ini keeps; a start from a fullscreen window.ini comes back the same way.
# Usage: window_destroyed.sh GAME ASSETS WORK CASE
#   CASE: menu_destroyed battle_destroyed menu_killed fullscreen_toggles
set -u
game=$1 assets=$2 work=$3 case=$4
for tool in Xvfb xdotool xwininfo import compare; do
    command -v $tool >/dev/null || { echo "no $tool"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work/save"

# A display of its own: Xvfb picks a free number and writes it to the pipe.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1400x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
read -r -t 10 -u "$fd" number || { echo "Xvfb did not start"; exit 77; }
export DISPLAY=:$number
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

start() {
    SDL_AUDIODRIVER=dummy "$game" --assets "$assets" --save-dir "$work/save" >"$work/out.log" 2>>"$work/err.log" &
    pid=$!
    win=""
    for _ in $(seq 100); do
        win=$(xdotool search --name "Pocket Towers" 2>/dev/null | head -1)
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || { echo "no window"; cat "$work/err.log"; kill $pid; exit 1; }
    sleep 1.5
}
# "X Y W H" of the window as the X server has it.
geometry() {
    xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}
expect_geometry() {
    local now
    now=$(geometry)
    [ "$now" = "$1" ] || { echo "$2: the window is at $now, not $1"; kill $pid; exit 1; }
}
start

# A click at a design point (800 x 480, origin bottom-left) of the 1200 x 720 window.
click() {
    xdotool mousemove --window "$win" "$(($1 * 3 / 2))" "$(((480 - $2) * 3 / 2))" click 1
    sleep "$3"
}
case $case in
    menu_destroyed) xdotool windowclose "$win" ;;
    battle_destroyed)
        click 400 240 1.5   # adventure
        click 400 240 1.5   # chapter 1
        click 400 240 4     # level 1: its battle loads and counts down
        [ -n "${TD_WINDOW_SHOT:-}" ] && import -window root "$TD_WINDOW_SHOT"
        xdotool windowclose "$win" ;;
    menu_killed) xdotool windowkill "$win" ;;
    fullscreen_toggles)
        windowed=$(geometry)
        import -window "$win" "$work/before.png"
        xdotool key --window "$win" F11
        sleep 1
        expect_geometry "0 0 1400 900" "F11"
        xdotool key --window "$win" F11
        sleep 1
        expect_geometry "$windowed" "F11 again"
        # The same picture as before, not the fullscreen one cropped by the smaller window.
        import -window "$win" "$work/after.png"
        differ=$(compare -metric AE -fuzz 12% "$work/before.png" "$work/after.png" null: 2>&1)
        [ "${differ%%.*}" -lt 40000 ] || { echo "back in the window the picture differs in $differ pixels"; kill $pid; exit 1; }
        xdotool key --window "$win" alt+Return
        sleep 1
        expect_geometry "0 0 1400 900" "Alt+Enter"
        xdotool windowclose "$win"
        wait $pid
        grep -q "^width=1200$" "$work/save/window.ini" && grep -q "^height=720$" "$work/save/window.ini" &&
            grep -q "^fullscreen=1$" "$work/save/window.ini" ||
            { echo "window.ini keeps the windowed size and fullscreen:"; cat "$work/save/window.ini"; exit 1; }
        start
        expect_geometry "0 0 1400 900" "a start in fullscreen"
        xdotool key --window "$win" F11
        sleep 1
        expect_geometry "$windowed" "F11 after a start in fullscreen"
        xdotool windowclose "$win" ;;
    *) echo "unknown case $case"; kill $pid; exit 2 ;;
esac

# A hang, not a slow end: a sanitized build on a loaded machine takes seconds to write its reports.
for _ in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "the game did not end within 30 s"; kill -9 $pid; exit 1; fi
wait $pid
rc=$?
fail=0
[ $rc -eq 0 ] || { echo "exit code $rc"; fail=1; }
[ -s "$work/save/window.ini" ] || { echo "no window.ini"; fail=1; }
[ -s "$work/save/progress.sqlite" ] || { echo "no progress"; fail=1; }
if grep -E "X Error|XIO|AddressSanitizer|LeakSanitizer|runtime error|double free" "$work/err.log"; then fail=1; fi
[ $fail -eq 0 ] || { echo "--- standard error:"; cat "$work/err.log"; }
exit $fail

# On a Wayland output without room for 800 x 600 the switch is refused: the box says so (SDL
# shows it through zenity), and once it is dismissed with Return the demo runs in a window.
source "$(dirname "$0")/../support/wayland_lib.sh"
start_weston 640x480

start_wayland_demo
wait_box_up
grep -qx 'Error: Unable to switch to fullscreen!' "$WORK/stderr" || fail "the box's text is not on standard error"
sleep 2
screenshot "$WORK/box.png"
light=$(convert "$WORK/box.png" -fx '(r>0.9&&g>0.9&&b>0.9)?1:0' -format '%[fx:round(mean*w*h)]' info:)
[ "$light" -gt 20000 ] || fail "the box is not on the screen ($light light pixels)"
read -r red blue < <(mean_colour "$WORK/box.png" 640x400+0+60)
[ "$blue" -le "$red" ] || fail "the demo drew before the box was dismissed (mean red $red, blue $blue)"

press Return
for i in $(seq 50); do
  box_up || break
  sleep 0.1
done
box_up && fail "Return did not dismiss the box"
sleep 3
screenshot "$WORK/window.png"
read -r red blue < <(mean_colour "$WORK/window.png" 640x400+0+60)
[ "$blue" -gt $((red + 100)) ] || fail "the demo does not show after the box (mean red $red, blue $blue)"
# Fullscreen would cover weston's panel along the top of the output; a window leaves it.
read -r red blue < <(mean_colour "$WORK/window.png" 640x24+0+0)
[ "$blue" -le $((red + 50)) ] || fail "the demo covers the panel: not windowed (mean red $red, blue $blue)"
[ "$(grep -c . "$WORK/stderr")" = 1 ] || fail "more than the one message"
press Escape
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo "wayland_refused_mode: ok"

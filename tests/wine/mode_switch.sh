# demo.exe as made, on a screen that has an 800 x 600 mode beside its own: the display is
# switched to 800 x 600 for the run, the window covering it, and every end gives the screen
# its own mode back: Escape, a close request from the window manager, Alt+F4.
source "$(dirname "$0")/../support/wine_lib.sh"
: "${WM_CLOSE:?path of the close-request helper}"
make_prefix
start_xvnc 1024x768
screen_mode() { xrandr --current | sed -n 's/.*current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'; }
[ "$(screen_mode)" = 1024x768 ] && xrandr | grep -q '^ *800x600 ' ||
  fail "the screen is not at 1024 x 768 with an 800 x 600 mode: $(xrandr)"

for end in escape wm alt-f4; do
  start_wine_window '^64K Demo' 30
  for _ in $(seq 100); do
    [ "$(screen_mode)" = 800x600 ] && break
    sleep 0.1
  done
  during=$(screen_mode)
  [ "$during" = 800x600 ] || fail "$end: the display was not switched: it is at $during"
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] && [ "$X" = 0 ] && [ "$Y" = 0 ] ||
    fail "$end: the window is $WIDTH x $HEIGHT at $X, $Y"
  sleep 1
  if [ "$end" = escape ]; then
    xdotool windowfocus --sync "$WINDOW"
    press Escape
  else
    request_close "$end" "$WINDOW"
  fi
  wait_exit 10
  [ "$EXIT_CODE" = 0 ] || fail "$end: exit code $EXIT_CODE"
  after=$(screen_mode)
  [ "$after" = 1024x768 ] || fail "$end: the screen was left at $after"
  [ ! -s "$WORK/stderr" ] || fail "$end: something was reported: $(cat "$WORK/stderr")"
done
echo "mode_switch: ok"

# demo.exe --screen under Wine on a 1920 x 1080 screen: no display switch (the mode stays, no
# box), a popup covering the screen at (0, 0), a frame of the credits held at a known caption
# time matching the recorder's at that size, Escape ending it with 0. --window follows its
# window to a wider size, the picture centred between black bars; a bad option is refused
# with exit code 2 before a window opens.
source "$(dirname "$0")/../support/wine_lib.sh"
: "${CAPTURE:?path of the recorder}"
make_prefix
start_xvfb 1920x1080
screen_mode() { xrandr --current | sed -n 's/.*current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'; }
shoot_screen() { import -window root "$1"; }

DEMO_ARGS=(--window 0x600)
start_wine_demo
wait_exit 30
[ "$EXIT_CODE" = 2 ] || fail "--window 0x600: exit code $EXIT_CODE"
# Standard error is in text mode: each line ends with a carriage return and a line feed.
tr -d '\r' <"$WORK/stderr" | grep -qx "64K Demo: a window size is WxH, 1 to 16384 each, not '0x600'; see --help" ||
  fail "--window 0x600 said: $(cat "$WORK/stderr")"

DEMO_ARGS=(--screen)
start_wine_window '^64K Demo' 30
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
[ "$WIDTH" = 1920 ] && [ "$HEIGHT" = 1080 ] && [ "$X" = 0 ] && [ "$Y" = 0 ] ||
  fail "the window is $WIDTH x $HEIGHT at $X, $Y"
shoot_held "$WINDOW" 50000 shoot_screen
during=$(screen_mode)
xdotool windowfocus --sync "$WINDOW"
press Escape
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after Escape"
[ "$during" = 1920x1080 ] && [ "$(screen_mode)" = 1920x1080 ] || fail "the mode changed to $during"
! grep -E '^(Error|BMP Texture|BMP Unit): ' "$WORK/stderr" || fail "a box was shown"
FRAME_SIZE=1920x1080
expect_recorder_frame "$WORK/held-50000.png" wine-screen-1920x1080

# The client area of the window is the size asked for; dragged wider, the picture follows.
DEMO_ARGS=(--window 640x480)
start_wine_window '^64K Demo' 30
sleep 2
for row in "640x480 640 480 0 0" "1280x480 640 480 320 0"; do
  read -r size expected <<<"$row"
  xdotool windowsize --sync "$WINDOW" "${size%x*}" "${size#*x}" 2>/dev/null || true
  sleep 1
  area=$(picture_area "$WINDOW")
  [ "$area" = "$expected" ] || fail "in a $size window the picture covers '$area', not '$expected'"
done
xdotool windowfocus --sync "$WINDOW"
press Escape
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "the window: exit code $EXIT_CODE after Escape"
echo "screen_modes: ok"

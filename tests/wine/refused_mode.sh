# On a screen without an 800 x 600 mode Windows refuses the switch: one box says so, and once
# a key press has answered it the demo runs in an ordinary window with a frame, and ends on
# Escape with exit code 0 and no other box.
source "$(dirname "$0")/../support/wine_lib.sh"
make_prefix
start_xvfb 1024x768
start_wine_demo
answer_box 'Unable to switch to fullscreen!'
window=$(wait_window '^64K Demo' 10)
eval "$(xdotool getwindowgeometry --shell "$window")"
# The outer size is 800 x 600, so the client area inside the frame is smaller.
[ "$WIDTH" -lt 800 ] && [ "$HEIGHT" -lt 600 ] && [ "$Y" -gt 0 ] ||
  fail "the window is $WIDTH x $HEIGHT at $X, $Y: not an ordinary window at the top left"
sleep 1
xdotool windowfocus --sync "$window"
press Escape
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
[ "$(grep -c . "$WORK/stderr")" = 1 ] || fail "more than the one message: $(cat "$WORK/stderr")"
echo "refused_mode: ok (client area $WIDTH x $HEIGHT at $X, $Y)"

# On a screen without an 800 x 600 mode the switch is refused: one box says so, and once it is
# dismissed with Return the demo runs in an ordinary window.
source "$(dirname "$0")/../support/e2e_lib.sh"
start_xvfb 1024x768
start_demo
box=$(wait_window '^Error$')
grep -qx 'Error: Unable to switch to fullscreen!' "$WORK/stderr" || fail "the box's text is not on standard error"
find_window '^64K Demo' >/dev/null && fail "the window opened before the box was dismissed"
xdotool windowfocus --sync "$box"
press Return
window=$(wait_window '^64K Demo' 10)
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -lt 1024 ] || fail "the window covers the screen ($WIDTH x $HEIGHT): not windowed"
[ "$(grep -c . "$WORK/stderr")" = 1 ] || fail "more than the one message"
xdotool windowfocus --sync "$window"
press Escape
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo "refused_mode: ok (window $WIDTH x $HEIGHT)"

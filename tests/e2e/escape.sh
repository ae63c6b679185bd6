# The demo opens its window titled "64K Demo", shows the live caption, and Escape ends it.
source "$(dirname "$0")/../support/e2e_lib.sh"
start_xvfb 800x600
start_demo
window=$(wait_window '^64K Demo')
caption='^64K Demo   \[[0-9]+ FPS\]   Time = [0-9]+$'
wait_window "$caption" 5 >/dev/null
first=$(xdotool getwindowname "$window" | sed 's/.*Time = //')
sleep 0.5
second=$(xdotool getwindowname "$window" | sed 's/.*Time = //')
[ "$second" -gt "$first" ] || fail "the caption's time did not move on ($first, then $second)"
xdotool windowfocus --sync "$window"
press Escape
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after Escape"
[ ! -s "$WORK/stderr" ] || fail "the demo wrote to standard error"
echo "escape: ok (caption time $first -> $second)"

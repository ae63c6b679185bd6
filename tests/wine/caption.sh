# The window's caption under Wine: "64K Demo" until the first tick of timer 1, then the frame
# rate and the demo time, written anew every 100 ms. Escape ends the run with exit code 0 and
# no box on the way out.
source "$(dirname "$0")/../support/wine_lib.sh"
make_prefix
start_xvfb 800x600
start_wine_window '^64K Demo' 30
window=$WINDOW
# The switched display is covered by a borderless window at the top left.
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] && [ "$X" = 0 ] && [ "$Y" = 0 ] ||
  fail "the window is $WIDTH x $HEIGHT at $X, $Y"

first="" second=""
for i in $(seq 100); do
  first=$(caption_time "$window")
  [ -n "$first" ] && break
  sleep 0.1
done
[ -n "$first" ] || fail "no caption with the frame rate and time: '$(xdotool getwindowname "$window")'"
sleep 1
name=$(xdotool getwindowname "$window")
[[ "$name" =~ $CAPTION_PATTERN ]] || fail "the caption reads '$name'"
second=${name##*Time = }
# A second later the time has moved by about a second: the caption follows the clock.
[ "$second" -gt $((first + 500)) ] && [ "$second" -lt $((first + 3000)) ] ||
  fail "the caption's time went from $first to $second in a second"

xdotool windowfocus --sync "$window"
press Escape
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after Escape"
[ ! -s "$WORK/stderr" ] || fail "something was reported: $(cat "$WORK/stderr")"
echo "caption: ok ('$name', then Escape)"

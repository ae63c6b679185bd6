# The display lost at any moment, from the start of the demo to the middle of its run: the X
# server or the Wayland compositor killed outright, or the compositor told to end. The demo
# ends with exit code 1 and one line on standard error that says so (that there is no display,
# when it had none yet), never a hang or a crash inside a library, and leaves nothing running.
source "$(dirname "$0")/../support/wayland_lib.sh"
: "${LOST_LINE_MEETING:?path of the library that makes two finders of the loss meet}"

# Where two threads find the loss at once, each line waits until the other has come too
# (LOST_LINE_MEETING): still one line is said.
# server: x11 or wayland | the signal it is sent | the demo's arguments | moments after the
# demo's start to send it at, in ms
while IFS='|' read -r server signal args moments; do
  for ms in $moments; do
    case="$server $signal@${ms}ms${args:+ ($args)}"
    if [ "$server" = x11 ]; then
      start_xvfb 800x600
      LD_PRELOAD=$LOST_LINE_MEETING start_demo $args
      victim=$XVFB_PID
    else
      start_weston 800x600
      start_wayland_demo LD_PRELOAD="$LOST_LINE_MEETING" -- $args
      victim=$WESTON_PID
    fi
    [ "$ms" = 0 ] || sleep "$(awk "BEGIN { print $ms / 1000 }")"
    kill -s "$signal" "$victim"
    wait "$victim" 2>/dev/null || true
    wait_exit 20
    [ "$EXIT_CODE" = 1 ] || fail "$case: exit code $EXIT_CODE"
    lines=$(grep -c . "$WORK/stderr" || true)
    [ "$lines" = 1 ] && grep -Eq '^64K Demo: (the display was lost|no display to show the demo on)' "$WORK/stderr" ||
      fail "$case: standard error is not the one line that says the display is gone"
    wait_nothing_left 10
    # The next case starts afresh: a weston's X server goes too, and so do the files.
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID="" WESTON_PID=""
    rm -rf "$WORK/runtime" "$WORK/display"
  done
done <<ROWS
x11|KILL||0 20 50 70 150 400 2000
wayland|KILL||0 20 30 50 70 150 400 2000
wayland|TERM|--window|100 400
ROWS
echo "display_lost: ok"

# The display lost at any moment, from the start of the demo to the middle of its run: the X
# server or the Wayland compositor killed outright. The demo ends with exit code 1 and one line
# on standard error that says so (that there is no display, when it had none yet), never a
# hang or a crash inside a library, and leaves nothing running.
source "$(dirname "$0")/../support/wayland_lib.sh"

# server: x11 or wayland | moments after the demo's start to kill it at, in ms
while read -r server moments; do
  for ms in $moments; do
    case=$server@${ms}ms
    if [ "$server" = x11 ]; then
      start_xvfb 800x600
      start_demo
      victim=$XVFB_PID
    else
      start_weston 800x600
      start_wayland_demo
      victim=$WESTON_PID
    fi
    [ "$ms" = 0 ] || sleep "$(awk "BEGIN { print $ms / 1000 }")"
    kill -s KILL "$victim"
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
x11 0 20 50 70 150 400 2000
wayland 0 20 30 50 70 150 400 2000
ROWS
echo "display_lost: ok"

# Without a display to show it on the demo fails at once instead of running unseen, and says
# so in one true line, with no text of a step that never ran and no toolkit's complaints; where
# a display for a box exists (an X server, when the demo was sent to a Wayland compositor that
# is not there), the box shows the same words.
source "$(dirname "$0")/../support/e2e_lib.sh"
mkdir -m 700 "$WORK/runtime"
# A display number that names nothing: far above those the tests' servers take, and free.
n=990
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n - 1)); done
gone=:$n

# The one line each run says.
one_line() {
  [ "$(grep -c . "$WORK/stderr")" = 1 ] && grep -Eqx '64K Demo: no display to show the demo on \(.+\)' "$WORK/stderr" ||
    fail "$1: standard error is not the one line that says there is no display"
}

# what is there | the environment the demo starts with
while IFS='|' read -r what environment; do
  (cd "$WORK" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR $environment \
     DEMO_TEST_RUN="$WORK" "$DEMO" >"$WORK/stdout" 2>"$WORK/stderr") &
  DEMO_PID=$!
  wait_exit 10
  [ "$EXIT_CODE" = 1 ] || fail "$what: exit code $EXIT_CODE"
  one_line "$what"
  wait_nothing_left 5
done <<ROWS
no display named|
an X display that is not there|DISPLAY=$gone
a Wayland display that is not there|WAYLAND_DISPLAY=wayland-none XDG_RUNTIME_DIR=$WORK/runtime
both, neither there|DISPLAY=$gone WAYLAND_DISPLAY=wayland-none XDG_RUNTIME_DIR=$WORK/runtime
ROWS

# Sent to Wayland that is not there, with an X server beside it: the box shows on X, in the
# line's own words; dismissed, the demo ends with 1.
start_xvfb 800x600
(cd "$WORK" && exec env SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=wayland-none XDG_RUNTIME_DIR="$WORK/runtime" \
   DEMO_TEST_RUN="$WORK" "$DEMO" >"$WORK/stdout" 2>"$WORK/stderr") &
DEMO_PID=$!
box=$(wait_window '^Error$')
one_line "the box on X"
xdotool windowfocus --sync "$box"
press Return
wait_exit 10
[ "$EXIT_CODE" = 1 ] || fail "exit code $EXIT_CODE after the box"
one_line "after the box"
echo "no_display: ok"

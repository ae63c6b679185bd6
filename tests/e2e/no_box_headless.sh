# With a display at hand, the demo on an invisible driver and a recorder whose offscreen context
# fails say so on standard error alone: no box comes up to wait for a click nobody gives.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${CAPTURE:?path of the recorder}"
start_xvfb 800x600

# Each row: the program | its arguments | the environment that makes it fail | its message.
while IFS='|' read -r program args environment message; do
  (cd "$WORK" && exec env $environment "$program" $args >"$WORK/stdout" 2>"$WORK/stderr") &
  DEMO_PID=$!
  wait_exit 10
  [ "$EXIT_CODE" = 1 ] || fail "exit code $EXIT_CODE from $program under $environment"
  grep -qx "$message" "$WORK/stderr" || fail "'$message' is not on standard error"
  find_window '^Error$' >/dev/null && fail "a box came up for $program under $environment"
done <<ROWS
$DEMO||SDL_VIDEODRIVER=dummy|Error: Unable to create window!
$CAPTURE|sheet sheet.png|SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so|demo-capture: no offscreen GL context of 800x600
ROWS
echo "no_box_headless: ok"

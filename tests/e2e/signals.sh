# Interrupt, terminate and hang-up end the run as a close request does: at once, exit code 0,
# so that the display mode is given back on the way out.
source "$(dirname "$0")/../support/e2e_lib.sh"
start_xvfb 800x600
for signal in INT TERM HUP; do
  start_demo
  wait_window '^64K Demo' >/dev/null
  sleep 0.3
  kill -s "$signal" "$DEMO_PID"
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after SIG$signal"
done
echo "signals: ok"

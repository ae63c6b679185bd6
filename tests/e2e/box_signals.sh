# On a 640 x 480 screen the refused mode's box waits for a click; interrupt, terminate and
# hang-up end the run at once all the same, with the exit code of a signal at any other
# time, and take the box with them.
source "$(dirname "$0")/lib.sh"
start_xvfb 640x480
for signal in INT TERM HUP; do
  start_demo
  wait_window '^Error$' >/dev/null
  kill -s "$signal" "$DEMO_PID"
  wait_exit 3
  [ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after SIG$signal during the box"
  for i in $(seq 30); do find_window '^Error$' >/dev/null || break; sleep 0.1; done
  find_window '^Error$' >/dev/null && fail "the box outlived the run after SIG$signal"
done
echo "box_signals: ok"

# On a 640 x 480 screen the refused mode's box waits for a click. Interrupt, terminate and
# hang-up end the run all the same, at any moment: during the set-up before the box is up
# (the box is then never shown), and while it waits (it is taken down), with the exit code of
# a signal at any other time. Killed outright while the box waits, the demo takes the box
# with it: nothing it started is left running.
source "$(dirname "$0")/../support/e2e_lib.sh"
start_xvfb 640x480

# end_run MOMENT SIGNAL: the demo started, sent SIGNAL after MOMENT seconds or once the box is
# up ("box"); it must end within 3 s and leave nothing behind.
end_run() {
  start_demo
  if [ "$1" = box ]; then wait_window '^Error$' >/dev/null; else sleep "$1"; fi
  kill -s "$2" "$DEMO_PID" 2>/dev/null || true
  wait_exit 3
  wait_nothing_left 3
  for i in $(seq 30); do find_window '^Error$' >/dev/null || break; sleep 0.1; done
  find_window '^Error$' >/dev/null && fail "the box outlived the run after SIG$2 at $1"
  return 0
}

# A signal before the demo has taken the ending signals over ends it by their default action.
signal_code() { echo $((128 + $(kill -l "$1"))); }
for moment in 0.02 0.04 0.06 0.08 0.1 0.15 0.25; do
  for signal in INT TERM HUP; do
    end_run "$moment" "$signal"
    [ "$EXIT_CODE" = 0 ] || [ "$EXIT_CODE" = "$(signal_code "$signal")" ] ||
      fail "exit code $EXIT_CODE after SIG$signal at $moment s"
    echo "SIG$signal at $moment s: exit code $EXIT_CODE"
  done
done
for signal in INT TERM HUP; do
  end_run box "$signal"
  [ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after SIG$signal during the box"
done
end_run box KILL
echo "box_signals: ok"

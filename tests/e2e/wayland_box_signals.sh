# On a Wayland output without room for 800 x 600 the refused mode's box (zenity, below a child
# of the demo) waits for a click. Interrupt, terminate and hang-up end the run all the same,
# during the set-up before the box is up and while it waits; killed outright while the box
# waits, the demo takes the box with it. Nothing the demo started is left running.
source "$(dirname "$0")/../support/wayland_lib.sh"
start_weston 640x480

# end_run MOMENT SIGNAL: as in box_signals.sh, with the box seen by its process.
end_run() {
  start_wayland_demo
  if [ "$1" = box ]; then wait_box_up; else sleep "$1"; fi
  kill -s "$2" "$DEMO_PID" 2>/dev/null || true
  wait_exit 3
  wait_nothing_left 3
}

for moment in 0.03 0.06 0.1 0.2 0.4; do
  end_run "$moment" TERM
  [ "$EXIT_CODE" = 0 ] || [ "$EXIT_CODE" = 143 ] || fail "exit code $EXIT_CODE after SIGTERM at $moment s"
  echo "SIGTERM at $moment s: exit code $EXIT_CODE"
done
for signal in INT TERM HUP; do
  end_run box "$signal"
  [ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after SIG$signal during the box"
done
end_run box KILL
echo "wayland_box_signals: ok"

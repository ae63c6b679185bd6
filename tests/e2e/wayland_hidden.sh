# When the compositor stops showing the window (after a short idle time its output fades out
# and goes to sleep, as under a lock screen), the demo goes on: Escape once it is shown
# again, a signal while it is hidden, and its own end at 68 s all end it with exit code 0.
source "$(dirname "$0")/../support/wayland_lib.sh"
WESTON_CONFIG=$'[shell]\nlocking=false' start_weston 800x600 --idle-time=2

# hidden_for SECONDS: waits while the demo is hidden, and must go on running.
hidden_for() {
  sleep "$1"
  kill -0 "$DEMO_PID" 2>/dev/null || fail "the demo ended while hidden"
  import -window root "$WORK/hidden.png"
  read -r _ _ red blue < <(screen_stats "$WORK/hidden.png")
  [ "$blue" -le "$red" ] || fail "weston still shows the demo (mean red $red, blue $blue)"
}

# Hidden, then shown again: Escape.
start_wayland_demo
hidden_for 6
wake_to_demo
press Escape
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after Escape once shown again"

# Hidden: a signal, answered within a second (two, for a loaded machine).
start_wayland_demo
hidden_for 6
kill -s TERM "$DEMO_PID"
wait_exit 2
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after SIGTERM while hidden"

# Started while the output sleeps and never shown: the end of the timeline, on time.
started=$(date +%s)
start_wayland_demo
hidden_for 6
wait_exit 150
elapsed=$(( $(date +%s) - started ))
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE at the end of the timeline while hidden"
[ "$elapsed" -ge 68 ] || fail "ended after $elapsed s, before the end of the timeline"
echo "wayland_hidden: ok (the last run ended after $elapsed s)"

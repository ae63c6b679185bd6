# Left alone, the demo plays its whole timeline and ends by itself, with exit code 0.
source "$(dirname "$0")/lib.sh"
start_xvfb 800x600
started=$(date +%s)
start_demo
window=$(wait_window '^64K Demo')
last=""
while kill -0 "$DEMO_PID" 2>/dev/null; do
  name=$(xdotool getwindowname "$window" 2>/dev/null || true)
  [ -n "$name" ] && last=$name
  [ $(( $(date +%s) - started )) -lt 150 ] || fail "still running after 150 s"
  sleep 0.5
done
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE at the end of the timeline"
elapsed=$(( $(date +%s) - started ))
# The demo clock never runs ahead of real time, so the run cannot end before 68 s.
[ "$elapsed" -ge 68 ] || fail "ended after $elapsed s, before the end of the timeline"
time=${last##*Time = }
[ "$time" -gt 60000 ] || fail "the last caption showed Time = $time"
echo "full_run: ok ($elapsed s, last caption '$last')"

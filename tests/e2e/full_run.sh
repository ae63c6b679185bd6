# Left alone, the demo plays its whole timeline and ends by itself with exit code 0. On the
# way, a screenshot of each scene shows what it should: the blue tunnel alone, the blob in
# its outline, the cube star in its square, the blob with the credits.
source "$(dirname "$0")/lib.sh"
start_xvfb 800x600
started=$(date +%s%N)
start_demo
window=$(wait_window '^64K Demo')
ms_since_start() { echo $(( ($(date +%s%N) - started) / 1000000 )); }

last=""
next=0
while kill -0 "$DEMO_PID" 2>/dev/null; do
  name=$(xdotool getwindowname "$window" 2>/dev/null || true)
  [ -n "$name" ] && last=$name
  if [ "$next" -lt ${#SCENE_SHOTS[@]} ] && [ "$(ms_since_start)" -ge "${SCENE_SHOTS[$next]}" ]; then
    import -window root "$WORK/shot-${SCENE_SHOTS[$next]}.png" 2>/dev/null || true
    next=$((next + 1))
  fi
  [ "$(ms_since_start)" -lt 150000 ] || fail "still running after 150 s"
  sleep 0.2
done
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE at the end of the timeline"
elapsed=$(( $(ms_since_start) / 1000 ))
# The demo clock never runs ahead of real time, so the run cannot end before 68 s.
[ "$elapsed" -ge 68 ] || fail "ended after $elapsed s, before the end of the timeline"
time=${last##*Time = }
[ "$time" -gt 60000 ] || fail "the last caption showed Time = $time"

check_scene_shots
echo "full_run: ok ($elapsed s, last caption '$last')"

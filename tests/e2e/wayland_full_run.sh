# On Wayland too, left alone, the demo plays its whole timeline fullscreen and ends by itself
# with exit code 0, and a screenshot of each scene shows what it should.
source "$(dirname "$0")/wayland_lib.sh"
start_weston 800x600
started=$(date +%s%N)
start_wayland_demo
ms_since_start() { echo $(( ($(date +%s%N) - started) / 1000000 )); }

next=0
while kill -0 "$DEMO_PID" 2>/dev/null; do
  if [ "$next" -lt ${#SCENE_SHOTS[@]} ] && [ "$(ms_since_start)" -ge "${SCENE_SHOTS[$next]}" ]; then
    screenshot "$WORK/shot-${SCENE_SHOTS[$next]}.png"
    next=$((next + 1))
  fi
  [ "$(ms_since_start)" -lt 150000 ] || fail "still running after 150 s"
  sleep 0.2
done
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE at the end of the timeline"
elapsed=$(( $(ms_since_start) / 1000 ))
[ "$elapsed" -ge 68 ] || fail "ended after $elapsed s, before the end of the timeline"
check_scene_shots
echo "wayland_full_run: ok ($elapsed s)"

# On Wayland, Escape, Alt+F4 and the signals INT, TERM and HUP end the run with exit code 0;
# a signal within two seconds (it takes a frame or two; the margin is for a loaded machine).
source "$(dirname "$0")/../support/wayland_lib.sh"
start_weston 800x600
# case: how the run is ended, and the seconds it may take to end
for case in "key Escape 5" "key alt+F4 5" "signal INT 2" "signal TERM 2" "signal HUP 2"; do
  read -r kind what seconds <<<"$case"
  start_wayland_demo
  wait_connected "^$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY\$"
  sleep 1
  if [ "$kind" = key ]; then press "$what"; else kill -s "$what" "$DEMO_PID"; fi
  wait_exit "$seconds"
  [ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after $kind $what"
  [ ! -s "$WORK/stderr" ] || fail "the demo wrote to standard error"
done
echo "wayland_endings: ok"

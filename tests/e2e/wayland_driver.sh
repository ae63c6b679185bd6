# On a Wayland desktop the demo talks to the compositor and to no X server, even where
# XWayland's DISPLAY is set too; it falls back to X11 when the compositor cannot be reached,
# and SDL_VIDEODRIVER still picks the driver when it is set.
source "$(dirname "$0")/../support/wayland_lib.sh"
start_weston 800x600
wayland_socket="^$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY\$"
x_socket="X11-unix/X${DISPLAY#:}\$"
# case: environment, the socket the demo must reach, the one it must not
cases=(
  "-u DISPLAY|$wayland_socket|$x_socket"
  "DISPLAY=$DISPLAY|$wayland_socket|$x_socket"
  "DISPLAY=$DISPLAY SDL_VIDEODRIVER=x11|$x_socket|$wayland_socket"
  "DISPLAY=$DISPLAY WAYLAND_DISPLAY=gone|$x_socket|$wayland_socket"
)
for case in "${cases[@]}"; do
  IFS='|' read -r environment reached avoided <<<"$case"
  # shellcheck disable=SC2086
  (cd "$WORK" && exec env $environment "$DEMO" >"$WORK/stdout" 2>"$WORK/stderr") &
  DEMO_PID=$!
  wait_connected "$reached"
  sleep 1
  kill -0 "$DEMO_PID" 2>/dev/null || fail "the demo ended early with '$environment'"
  [ "$(socket_peers "$DEMO_PID" "$avoided")" = 0 ] || fail "with '$environment' the demo reached $avoided too"
  kill -s TERM "$DEMO_PID"
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE with '$environment'"
done
echo "wayland_driver: ok"

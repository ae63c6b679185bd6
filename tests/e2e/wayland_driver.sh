# On a Wayland desktop the demo talks to the compositor and to no X server, even where
# XWayland's DISPLAY is set too; it falls back to X11 when the compositor cannot be reached,
# and SDL_VIDEODRIVER still picks the driver when it is set. A compositor with no input seat
# (weston's headless backend), on which SDL's Wayland side would crash, is passed over for X11
# where DISPLAY is set; else the demo says in one line that it has no display and ends with 1,
# in every mode, with no box that nobody there could answer.
source "$(dirname "$0")/../support/wayland_lib.sh"
start_weston 800x600
wayland_socket="^$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY\$"
x_socket="X11-unix/X${DISPLAY#:}\$"
seatless=wayland-seatless
weston --backend=headless-backend.so --use-pixman --socket="$seatless" --config="$WORK/weston.ini" \
  --log="$WORK/seatless.log" </dev/null >/dev/null 2>&1 &
SEATLESS_PID=$!
trap '[ -n "$WESTON_PID" ] && kill "$WESTON_PID" 2>/dev/null; kill "$SEATLESS_PID" 2>/dev/null; cleanup' EXIT
for i in $(seq 100); do
  grep -q 'launching .*weston-desktop-shell' "$WORK/seatless.log" 2>/dev/null && break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$seatless" ] || fail "the seatless weston did not start: $(cat "$WORK/seatless.log")"
# case: environment, the socket the demo must reach, the one it must not
cases=(
  "-u DISPLAY|$wayland_socket|$x_socket"
  "DISPLAY=$DISPLAY|$wayland_socket|$x_socket"
  "DISPLAY=$DISPLAY SDL_VIDEODRIVER=x11|$x_socket|$wayland_socket"
  "DISPLAY=$DISPLAY WAYLAND_DISPLAY=gone|$x_socket|$wayland_socket"
  "DISPLAY=$DISPLAY WAYLAND_DISPLAY=$seatless|$x_socket|$seatless\$"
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

# Nowhere else to go: environment | the demo's arguments
while IFS='|' read -r environment args; do
  # shellcheck disable=SC2086
  (cd "$WORK" && exec env $environment DEMO_TEST_RUN="$WORK" WAYLAND_DISPLAY=$seatless "$DEMO" $args \
     >"$WORK/stdout" 2>"$WORK/stderr") &
  DEMO_PID=$!
  wait_exit 20
  [ "$EXIT_CODE" = 1 ] || fail "the seatless compositor, '$environment $args': exit code $EXIT_CODE"
  [ "$(grep -c . "$WORK/stderr")" = 1 ] &&
    grep -qx '64K Demo: no display to show the demo on (its Wayland compositor has no input seat)' "$WORK/stderr" ||
    fail "the seatless compositor, '$environment $args': standard error is not the one line that says so"
  wait_nothing_left 5
done <<ROWS
-u DISPLAY|
-u DISPLAY|--window
-u DISPLAY|--screen
DISPLAY=$DISPLAY SDL_VIDEODRIVER=wayland|--window
ROWS
echo "wayland_driver: ok"

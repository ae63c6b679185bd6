# Shared helpers of the end-to-end tests on Wayland: a weston of the test's own on its x11
# backend inside a private X server (its headless backend has no input seat, and SDL fails
# on that), with a private runtime directory. The demo is started with no DISPLAY, so that
# it can only reach Wayland; keys reach it through weston's window on the X server, pictures
# come from weston's screenshooter. Weston composites with pixman, which costs a fifth of the
# processor time that its GL renderer takes on the software rasteriser.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

WESTON_PID=""
trap '[ -n "$WESTON_PID" ] && kill "$WESTON_PID" 2>/dev/null; cleanup' EXIT

# start_weston WIDTHxHEIGHT [WESTON-OPTION...]: a compositor with one output of that size, its
# socket exported as WAYLAND_DISPLAY; DISPLAY names the X server it runs on, for xdotool and
# the X-side checks. WESTON_WINDOW is weston's window there. WESTON_CONFIG, if set, is the
# text of its weston.ini.
start_weston() {
  local width=${1%x*} height=${1#*x} i
  start_xvfb "$1"
  shift
  export XDG_RUNTIME_DIR="$WORK/runtime" WAYLAND_DISPLAY=wayland-test
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  printf '%s\n' "${WESTON_CONFIG:-}" >"$WORK/weston.ini"
  weston --backend=x11-backend.so --use-pixman --width="$width" --height="$height" --socket="$WAYLAND_DISPLAY" \
    --config="$WORK/weston.ini" --debug --log="$WORK/weston.log" "$@" </dev/null >"$WORK/weston.out" 2>&1 &
  WESTON_PID=$!
  for i in $(seq 100); do
    WESTON_WINDOW=$(sed -n 's/.*x11 output .*, window id \([0-9]*\).*/\1/p' "$WORK/weston.log" 2>/dev/null || true)
    # The desktop shell is the last thing weston starts; a client arriving earlier is not shown.
    [ -n "$WESTON_WINDOW" ] && grep -q 'launching .*weston-desktop-shell' "$WORK/weston.log" && break
    kill -0 "$WESTON_PID" 2>/dev/null || fail "weston did not start: $(cat "$WORK/weston.log" "$WORK/weston.out")"
    sleep 0.1
  done
  [ -n "$WESTON_WINDOW" ] || fail "weston did not open its window: $(cat "$WORK/weston.log")"
  sleep 0.5
  xdotool windowfocus --sync "$WESTON_WINDOW"
}

# start_wayland_demo [VAR=VALUE...]: the demo in the background, with no X display to reach.
start_wayland_demo() {
  (cd "$WORK" && exec env -u DISPLAY DEMO_TEST_RUN="$WORK" "$@" "$DEMO" >"$WORK/stdout" 2>"$WORK/stderr") &
  DEMO_PID=$!
}

# socket_peers PID PATH-REGEX: how many of the process's sockets are connected to a listening
# socket whose path matches (a client's end has no name of its own, so its peer tells).
socket_peers() {
  local inodes
  inodes=$(ls -l "/proc/$1/fd" 2>/dev/null | sed -n 's/.*socket:\[\([0-9]*\)\]$/\1/p' | sort -u)
  [ -n "$inodes" ] || { echo 0; return; }
  ss -xa | awk -v re="$2" '$5 ~ re { print $8 }' | sort -u | comm -12 - <(echo "$inodes") | grep -c . || true
}

# wait_connected PATH-REGEX [SECONDS]: waits until the demo has a connection to that socket.
wait_connected() {
  local i
  for i in $(seq $((${2:-10} * 10))); do
    [ "$(socket_peers "$DEMO_PID" "$1")" -gt 0 ] && return 0
    kill -0 "$DEMO_PID" 2>/dev/null || fail "the demo ended before it connected to '$1'"
    sleep 0.1
  done
  fail "the demo did not connect to '$1' within ${2:-10} s"
}

# screenshot FILE: the output as weston shows it; fails rather than waiting for long.
screenshot() {
  local dir="$WORK/shooter" shot
  rm -rf "$dir" && mkdir "$dir"
  (cd "$dir" && timeout 10 weston-screenshooter) >/dev/null 2>&1 || fail "weston-screenshooter failed"
  shot=$(ls "$dir"/*.png 2>/dev/null | head -n1)
  [ -n "$shot" ] || fail "weston-screenshooter wrote no picture"
  mv "$shot" "$1"
}

# wake_to_demo: wakes weston's output with a key that the demo does not take (Shift), waits
# until the demo shows on weston's window again and clicks on it: a window that opened while
# the output slept has not been given the keyboard.
wake_to_demo() {
  local i red blue
  for i in $(seq 20); do
    press shift
    import -window root "$WORK/awake.png"
    read -r _ _ red blue < <(screen_stats "$WORK/awake.png")
    if [ "$blue" -gt $((red + 100)) ]; then
      eval "$(xdotool getwindowgeometry --shell "$WESTON_WINDOW")"
      xdotool mousemove --window "$WESTON_WINDOW" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
      sleep 0.3
      return 0
    fi
    sleep 0.5
  done
  fail "the demo did not show again after waking the output (mean red $red, blue $blue)"
}

# mean_colour FILE GEOMETRY: "RED BLUE", the mean of each in thousandths, over that part of it.
mean_colour() {
  convert "$1" -crop "$2" +repage -format '%[fx:round(1000*mean.r)] %[fx:round(1000*mean.b)]\n' info:
}

# box_up: zenity runs somewhere below the demo (the box is shown by a child of its own).
box_up() {
  local queue=("$DEMO_PID") pid child
  while [ ${#queue[@]} -gt 0 ]; do
    pid=${queue[0]}
    queue=("${queue[@]:1}")
    for child in $(pgrep -P "$pid"); do
      [ "$(cat "/proc/$child/comm" 2>/dev/null)" = zenity ] && return 0
      queue+=("$child")
    done
  done
  return 1
}

# wait_box_up [SECONDS]: waits until the demo's box is up.
wait_box_up() {
  local i
  for i in $(seq $((${1:-10} * 10))); do
    box_up && return 0
    kill -0 "$DEMO_PID" 2>/dev/null || fail "the demo ended without showing the box"
    sleep 0.1
  done
  fail "no box within ${1:-10} s"
}

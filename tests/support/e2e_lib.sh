# Shared helpers of the end-to-end tests: an X server of the test's own, the demo started
# from a scratch directory, waits that end in a failure instead of hanging.
set -euo pipefail

: "${DEMO:?path of the demo executable}"
WORK=$(mktemp -d)
XVFB_PID=""
DEMO_PID=""

cleanup() {
  [ -n "$DEMO_PID" ] && kill -9 "$DEMO_PID" 2>/dev/null || true
  local pid
  for pid in $(left_behind); do kill -9 "$pid" 2>/dev/null || true; done
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$WORK/stderr" ] && { echo "--- demo stderr:" >&2; cat "$WORK/stderr" >&2; }
  exit 1
}

# start_xvfb WIDTHxHEIGHT [ARGS...]: a fresh X server on a free display, exported as DISPLAY,
# with further arguments of Xvfb's. A Wayland display of the desktop the tests run on is
# forgotten, since the demo would prefer it.
start_xvfb() { start_x_server Xvfb -screen 0 "$1x24" "${@:2}"; }

# start_xvnc WIDTHxHEIGHT: as start_xvfb, but a screen that has the common modes beside its
# own (800 x 600 among them), which a program may switch to; nobody can connect to it.
start_xvnc() { start_x_server Xvnc -geometry "$1" -depth 24 -SecurityTypes None -rfbport -1; }

# start_x_server PROGRAM [ARGS...]: the X server PROGRAM on a free display, as DISPLAY.
start_x_server() {
  unset WAYLAND_DISPLAY
  exec 3>"$WORK/display"
  "$1" -displayfd 3 -nolisten tcp -noreset "${@:2}" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec 3>&-
  local i
  for i in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
  done
  [ -s "$WORK/display" ] || fail "$1 did not start: $(cat "$WORK/xvfb.log")"
  export DISPLAY=":$(head -n1 "$WORK/display")"
}

# start_demo [ARG...]: runs the demo in the background from the scratch directory, with those
# arguments. What it starts inherits its mark in the environment, which left_behind looks for.
start_demo() {
  (cd "$WORK" && exec env DEMO_TEST_RUN="$WORK" "$DEMO" "$@" >"$WORK/stdout" 2>"$WORK/stderr") &
  DEMO_PID=$!
}

# left_behind: the processes still alive that the demo of this test started, or the demo
# (a process that has ended shows no environment).
left_behind() {
  grep -lazx "DEMO_TEST_RUN=$WORK" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true
}

# wait_nothing_left SECONDS: waits until nothing the demo started is alive.
wait_nothing_left() {
  local i left
  for i in $(seq $(($1 * 10))); do
    left=$(left_behind)
    [ -z "$left" ] && return 0
    sleep 0.1
  done
  fail "left running: $(for pid in $left; do echo "$pid $(cat /proc/$pid/comm 2>/dev/null)"; done | tr '\n' ' ')"
}

# start_recorder ARGS...: runs the recorder in the background from the scratch directory;
# wait_exit and the clean-up treat it as they treat the demo.
start_recorder() {
  (cd "$WORK" && exec "$CAPTURE" "$@" >"$WORK/stdout" 2>"$WORK/stderr") &
  DEMO_PID=$!
}

# wait_file PATTERN [SECONDS]: waits until a non-empty file matching the glob exists.
wait_file() {
  local i f
  for i in $(seq $((${2:-20} * 10))); do
    for f in $1; do [ -s "$f" ] && return 0; done
    kill -0 "$DEMO_PID" 2>/dev/null || fail "ended before $1 appeared"
    sleep 0.1
  done
  fail "no $1 within ${2:-20} s"
}

# find_window NAME-REGEX: the id of the first mapped top-level window whose name matches.
# (xwininfo sees the names that SDL's message box sets, which xdotool's search misses.)
find_window() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null |
              sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": .*/\1 \2/p' |
              while read -r id name; do [[ "$name" =~ $1 ]] && echo "$id"; done); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$id"; return 0; }
  done
  return 1
}

# wait_window NAME-REGEX [SECONDS]: prints the id of the first visible window so named.
wait_window() {
  local i id
  for i in $(seq $((${2:-10} * 10))); do
    id=$(find_window "$1" || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$DEMO_PID" 2>/dev/null || fail "the demo ended before a window named '$1' appeared"
    sleep 0.1
  done
  fail "no window named '$1' within ${2:-10} s"
}

# wait_exit SECONDS: waits for the demo to end and sets EXIT_CODE to its exit code.
wait_exit() {
  local i
  for i in $(seq $(($1 * 10))); do
    if ! kill -0 "$DEMO_PID" 2>/dev/null; then
      EXIT_CODE=0
      wait "$DEMO_PID" || EXIT_CODE=$?
      DEMO_PID=""
      return 0
    fi
    sleep 0.1
  done
  fail "the demo did not end within $1 s"
}

# request_close HOW WINDOW: asks the window to close as a window manager does (wm) or as a
# user does, with Alt+F4 on it (alt-f4).
request_close() {
  if [ "$1" = wm ]; then
    "$WM_CLOSE" "$2" || fail "could not send the close request"
  else
    xdotool windowfocus --sync "$2"
    press alt+F4
  fi
}

# completions FUNCTION COMMAND WORD...: what the bash completion FUNCTION offers for the words
# typed after COMMAND, the last the one being completed, in the order bash shows them.
completions() {
  COMP_WORDS=("${@:2}")
  COMP_CWORD=$(($# - 2))
  COMPREPLY=()
  "$1"
  printf '%s\n' "${COMPREPLY[@]}" | sort | sed '/^$/d' | tr '\n' ' ' | sed 's/ $//'
}

# check_completions FUNCTION COMMAND: fails unless each row of standard input, "the words
# typed, the last the one being completed ('_' for an empty one) | what is offered", is so.
check_completions() {
  local typed offered words got
  while IFS='|' read -r typed offered; do
    read -ra words <<<"$typed"
    [ "${words[-1]}" = _ ] && words[-1]=""
    got=$(completions "$1" "$2" "${words[@]}")
    [ "$got" = "$offered" ] || fail "completing '$typed': '$got', not '$offered'"
  done
}

# press KEY: a real key press on the focused window, through the XTEST extension. The key is
# held for a while, as a hand holds it: a tap shorter than a frame goes unseen by design.
press() {
  xdotool keydown "$1"
  sleep 0.3
  xdotool keyup "$1"
}

# screen_stats FILE: "WARM WHITE RED BLUE" for a screenshot: the pixels clearly redder than
# blue (the colours texture, never the blue tunnel), the white pixels (outlines and text),
# and the mean red and blue in thousandths.
screen_stats() {
  convert "$1" \( +clone -fx '(r>b+0.1)?1:0' -format '%[fx:round(mean*w*h)] ' -write info: +delete \) \
    \( +clone -fx '(r>0.97&&g>0.97&&b>0.97)?1:0' -format '%[fx:round(mean*w*h)] ' -write info: +delete \) \
    -format '%[fx:round(1000*mean.r)] %[fx:round(1000*mean.b)]\n' info:
}

# The moments of a full run's screenshots, in ms from the start: demo time trails the wall
# clock by a frame or so, and each shot is well inside its scene.
SCENE_SHOTS=(2000 12000 32000 50000)

# watch_full_run STARTED-NS SHOOT [PASS]: waits for the demo, started at STARTED-NS, to end by
# itself, running `SHOOT FILE` at each moment of SCENE_SHOTS (into $WORK/shot-MS.png) and PASS
# on every pass; it must end with exit code 0, and not before the end of its timeline: the
# demo clock never runs ahead of real time. ELAPSED: the seconds it ran.
watch_full_run() {
  local next=0 ms
  while kill -0 "$DEMO_PID" 2>/dev/null; do
    [ -z "${3:-}" ] || "$3"
    ms=$(( ($(date +%s%N) - $1) / 1000000 ))
    if [ "$next" -lt ${#SCENE_SHOTS[@]} ] && [ "$ms" -ge "${SCENE_SHOTS[$next]}" ]; then
      "$2" "$WORK/shot-${SCENE_SHOTS[$next]}.png"
      next=$((next + 1))
    fi
    [ "$ms" -lt 150000 ] || fail "still running after 150 s"
    sleep 0.2
  done
  wait_exit 1
  [ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE at the end of the timeline"
  ELAPSED=$(( ($(date +%s%N) - $1) / 1000000000 ))
  [ "$ELAPSED" -ge 68 ] || fail "ended after $ELAPSED s, before the end of the timeline"
}

# check_shot MS WARM-AT-LEAST WARM-AT-MOST WHITE-AT-LEAST WHITE-AT-MOST: the shot $WORK/shot-MS.png
# has that many warm and white pixels, and more blue than red.
check_shot() {
  local file="$WORK/shot-$1.png"
  [ -s "$file" ] || fail "no screenshot at $1 ms"
  read -r warm white red blue < <(screen_stats "$file")
  [ "$warm" -ge "$2" ] && [ "$warm" -le "$3" ] && [ "$white" -ge "$4" ] && [ "$white" -le "$5" ] &&
    [ "$blue" -gt "$red" ] ||
    fail "the screenshot at $1 ms: $warm warm and $white white pixels, mean red $red, blue $blue"
}
# check_scene_shots: each scene's shot shows what it should: the blue tunnel alone, the blob in
# its outline, the cube star in its square, the blob with the credits.
check_scene_shots() {
  check_shot 2000 0 100 0 100         # the tunnel alone
  check_shot 12000 20000 480000 1000 480000    # the blob and its outline
  check_shot 32000 10000 480000 1000 480000    # the cubes and their square
  check_shot 50000 10000 480000 8000 480000    # the blob, its outline and lines of text
}

# The share of pixels, in millionths, that may differ from the recorder's frame by more than
# the fuzz (10 % of the range, 25 of 255) in a channel. The demo, under Wine too, hands the GL
# calls to the same Mesa that the recorder draws with, and renders "Arial" with the same face
# and FreeType: measured under Wine, the closest frame is the same to the bit at 2, 12, 32 and
# 50 s, while a frame 1 ms off differs in 0.4 to 4.8 % of the pixels once anything moves
# (0.001 % at 2 s). FRAME_SIZE is the size of the screenshots and so of the recorder's frames.
FUZZ_PERCENT=10
MOST_DIFFERING_PPM=${MOST_DIFFERING_PPM:-500}
FRAME_SIZE=${FRAME_SIZE:-800x600}

# differing_ppm A B: the millionths of the pixels of A that differ from B beyond the fuzz.
differing_ppm() {
  local count
  count=$(compare -metric AE -fuzz "$FUZZ_PERCENT%" "$1" "$2" null: 2>&1 >/dev/null || true)
  count=${count%% *}
  [[ "$count" =~ ^[0-9.e+]+$ ]] || { echo 1000000; return; }
  awk -v c="$count" -v pixels=$((${FRAME_SIZE%x*} * ${FRAME_SIZE#*x})) 'BEGIN { printf "%d\n", c * 1000000 / pixels }'
}

# closest_frame SHOT TIME: the recorder's frame closest to a screenshot of the demo held
# while its caption showed TIME; the frame on the screen follows the caption by up to a timer
# period and a frame. Searched from 20 ms before TIME to 250 ms after it in steps of 10 ms,
# then at every millisecond, the clock's own step, between the best one's two neighbours: the
# picture's time lies between two steps of 10 ms, and the one nearer in pixels need not be
# the one nearer in time (a picture at 50066 ms may look more like 50060 than 50070).
# Prints "PPM MS FILE".
closest_frame() {
  local dir="$WORK/frames-$2" from=$(($2 - 20)) best=1000000 bestMs=0 bestFile="" k frame ppm ms
  "$CAPTURE" frames "$dir" --size "$FRAME_SIZE" --from "$from" --to $(($2 + 250)) --fps 100 >/dev/null 2>&1 ||
    fail "the recorder made no frames from $from ms"
  # Each file is named for its frame at 100 a second: frame n is at 10 n ms.
  for frame in "$dir"/frame-*.png; do
    ppm=$(differing_ppm "$1" "$frame")
    k=${frame##*/frame-}
    if [ "$ppm" -lt "$best" ]; then best=$ppm; bestMs=$((10 * 10#${k%.png})); fi
  done
  local around=$bestMs
  # At 1000 frames a second every millisecond is a frame's time, and names its file.
  "$CAPTURE" frames "$dir/ms" --size "$FRAME_SIZE" --from $((around - 10)) --to $((around + 10)) --fps 1000 \
    >/dev/null 2>&1 || fail "the recorder made no frames from $((around - 10)) ms"
  for ms in $(seq $((around - 10)) $((around + 10))); do
    frame=$(printf '%s/ms/frame-%05d.png' "$dir" "$ms")
    ppm=$(differing_ppm "$1" "$frame")
    if [ "$ppm" -le "$best" ]; then best=$ppm; bestMs=$ms; bestFile=$frame; fi
  done
  echo "$best $bestMs $bestFile"
}

# expect_recorder_frame SHOT NAME: the held SHOT matches the recorder's frame closest to the
# caption's time (HELD_TIME) at FRAME_SIZE, or the test fails; says which frame and how close.
# With SHOTS_DIR set, both pictures are kept there, the shot as NAME-TIME.png.
expect_recorder_frame() {
  local ppm ms file
  read -r ppm ms file < <(closest_frame "$1" "$HELD_TIME")
  echo "$2: caption at $HELD_TIME ms, closest recorder frame $ms ms, $ppm ppm of the pixels differ"
  if [ -n "${SHOTS_DIR:-}" ]; then
    mkdir -p "$SHOTS_DIR"
    cp "$1" "$SHOTS_DIR/$2-$HELD_TIME.png"
    cp "$file" "$SHOTS_DIR/recorder-$FRAME_SIZE-$ms.png"
  fi
  [ "$ppm" -le "$MOST_DIFFERING_PPM" ] ||
    fail "$2: the held frame differs from every recorder frame near it by more than $MOST_DIFFERING_PPM ppm"
}

# The picture's area in a window: the part that is not black bars, as "WIDTH HEIGHT LEFT TOP".
picture_area() {
  import -window "$1" "$WORK/window.png"
  convert "$WORK/window.png" -fuzz 2% -trim -format '%w %h %X %Y\n' info: | tr -d +
}

# The caption with the frame rate and the demo time, as the caption timer writes it.
CAPTION_PATTERN='^64K Demo   \[[0-9]+ FPS\]   Time = [0-9]+$'

# caption_time WINDOW: the demo time in the window's caption, empty before the first tick.
caption_time() {
  local name
  name=$(xdotool getwindowname "$1" 2>/dev/null || true)
  [[ "$name" =~ $CAPTION_PATTERN ]] && echo "${name##*Time = }"
  return 0
}

# shoot_held WINDOW MS SHOOT: once the caption shows MS or later, the demo is held while
# `SHOOT $WORK/held-MS.png` takes the screen, so that the shot shows a frame from within a
# caption period of the caption's time however slowly it is taken; the clock, on the system's
# tick, makes up for the pause. HELD_TIME: the caption's time while held.
shoot_held() {
  local time="" i
  for i in $(seq 1500); do
    time=$(caption_time "$1")
    [ -n "$time" ] && [ "$time" -ge "$2" ] && break
    kill -0 "$DEMO_PID" 2>/dev/null || fail "the demo ended before its caption showed $2 ms"
    sleep 0.05
  done
  [ -n "$time" ] && [ "$time" -ge "$2" ] || fail "the caption never showed $2 ms"
  kill -STOP "$DEMO_PID"
  HELD_TIME=$(caption_time "$1")
  HELD_TIME=${HELD_TIME:-$time}
  "$3" "$WORK/held-$2.png"
  kill -CONT "$DEMO_PID"
}

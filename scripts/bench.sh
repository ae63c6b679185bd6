#!/usr/bin/env bash
# Whole-run benchmarks, never a test: the demo's frames per second by scene on two pinned
# cores against one full-screen textured quad of the same size, as made (800x600) and with
# --screen on a 1920x1080 screen, the recorder's timings over the whole timeline, exec to the
# first frame that is not black, and the stripped size.
#
#   scripts/bench.sh [--runs N] [--starts N] [--no-recorder] [--build DIR] [--cpus 0,1]
#                    [--recorder-cpus 0-3]
#
# Needs a build with its tests (the preloaded swap clock, the exec stamp and the quad live
# there). Figures are medians over the runs; the machine is shared, so quote ratios.
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=3
STARTS=10
RECORDER=1
BUILD=build
# The demo's two cores; the recorder is given four, as a user's machine would.
DEMO_CPUS=0,1
RECORDER_CPUS=0-3
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS=$2; shift 2 ;;
    --starts) STARTS=$2; shift 2 ;;
    --no-recorder) RECORDER=0; shift ;;
    --build) BUILD=$2; shift 2 ;;
    --cpus) DEMO_CPUS=$2; shift 2 ;;
    --recorder-cpus) RECORDER_CPUS=$2; shift 2 ;;
    *) echo "usage: scripts/bench.sh [--runs N] [--starts N] [--no-recorder] [--build DIR] [--cpus LIST] [--recorder-cpus LIST]" >&2
       exit 2 ;;
  esac
done

DEMO=$(realpath "$BUILD/demo")
CAPTURE=$(realpath "$BUILD/demo-capture")
SHIM=$(realpath "$BUILD/tests/libbench_swap_clock.so")
EXEC_CLOCK=$(realpath "$BUILD/tests/bench_exec_clock")
QUAD=$(realpath "$BUILD/tests/bench_textured_quad")
MUSIC=$(realpath resources/music.mid)
for f in "$DEMO" "$CAPTURE" "$SHIM" "$EXEC_CLOCK" "$QUAD"; do
  [ -x "$f" ] || [ -f "$f" ] || { echo "bench: $f is missing; build first" >&2; exit 1; }
done

WORK=$(mktemp -d)
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# start_screen WIDTHxHEIGHT: a fresh X server of that size, in DISPLAY, in place of the last.
start_screen() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null || true; fi
  rm -f "$WORK/display"
  exec 3>"$WORK/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
  [ -s "$WORK/display" ] || { echo "bench: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$WORK/display")"
}
start_screen 800x600

# The music is rendered as with a sound card (the synth pulls samples in real time) and
# thrown away.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
cp "$MUSIC" "$WORK/music.mid"

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# stamped STAMPS PROGRAM [ARG ...]: one run of PROGRAM on the demo's cores, its swaps stamped.
stamped() {
  local stamps=$1
  shift
  (cd "$WORK" && BENCH_STAMPS="$stamps" LD_PRELOAD="$SHIM" \
     taskset -c "$DEMO_CPUS" "$EXEC_CLOCK" "$@" >/dev/null 2>"$WORK/stderr") ||
    { echo "bench: $* failed: $(cat "$WORK/stderr")" >&2; exit 1; }
}

# Scene windows in demo time, whose clock starts at the first frame; a swap is placed by
# its wall-clock time since the first swap (the demo's smoothed clock trails it by about
# a frame, so a boundary may move a frame or two between neighbours).
SCENES="tunnel:0:4000 blob:4000:22000 cubes:22000:42000 finale:44000:68000"

# scene_rates STAMPS: "NAME FPS FRAMES" per scene, then "startup" figures in milliseconds.
scene_rates() {
  awk -v scenes="$SCENES" '
    $1 == "exec" { exec_ns = $2 }
    $1 == "shown" { shown = $2 }
    $1 == "soundfont" { sf_from = $2; sf_to = $3 }
    $1 == "nonblack" { lit = $2 }
    $1 == "swap" { if (first == "") first = $2; t = ($2 - first) / 1e6; times[++n] = t }
    END {
      count = split(scenes, list, " ")
      for (k = 1; k <= count; ++k) {
        split(list[k], part, ":")
        frames = 0
        for (i = 1; i <= n; ++i) if (times[i] >= part[2] && times[i] < part[3]) ++frames
        printf "%s %.1f %d\n", part[1], frames * 1000 / (part[3] - part[2]), frames
      }
      printf "all %.1f %d\n", n * 1000 / times[n], n
      if (exec_ns > 0) {
        printf "startup %.0f %.0f %.0f %.0f\n", (shown - exec_ns) / 1e6,
               (sf_from > 0 ? (sf_to - sf_from) / 1e6 : -1), (first - exec_ns) / 1e6,
               (lit > 0 ? (lit - exec_ns) / 1e6 : -1)
      }
    }' "$1"
}

# The runs of each mode: a name, the screen's size, the demo's arguments.
MODES=("made 800x600" "screen 1920x1080 --screen")
for mode in "${MODES[@]}"; do
  read -r name size args <<<"$mode"
  start_screen "$size"
  echo "== demo ($name): $RUNS whole runs on cores $DEMO_CPUS, ${args:-no option} on a $size screen under Xvfb"
  for r in $(seq "$RUNS"); do
    # shellcheck disable=SC2086
    stamped "$WORK/demo-$name-$r.stamps" "$DEMO" $args
    scene_rates "$WORK/demo-$name-$r.stamps" >"$WORK/demo-$name-$r.rates"
    echo "run $r: $(awk '$1 != "startup" { printf "%s %s  ", $1, $2 }' "$WORK/demo-$name-$r.rates")"
  done
  echo "== ceiling ($name): one full-screen textured quad of $size, $RUNS runs of 10 s on cores $DEMO_CPUS"
  for r in $(seq "$RUNS"); do
    stamped "$WORK/quad-$name-$r.stamps" "$QUAD" 10 "${size%x*}" "${size#*x}"
    awk '$1 == "swap" { if (f == "") f = $2; l = $2; ++n } END { printf "%.1f\n", (n - 1) * 1e9 / (l - f) }' \
      "$WORK/quad-$name-$r.stamps" >"$WORK/quad-$name-$r.rate"
    echo "run $r: $(cat "$WORK/quad-$name-$r.rate") frames/s"
  done
done
start_screen 800x600
scene_median() { cat "$WORK"/demo-"$1"-*.rates | awk -v s="$2" -v c="$3" '$1 == s { print $c }' | median; }

# The start-up alone, many times over: each run is ended by SIGTERM, as a close request,
# once its first frames are up.
echo "== start-up: $STARTS starts on cores $DEMO_CPUS, each ended after 1.5 s"
for r in $(seq "$STARTS"); do
  (cd "$WORK" && BENCH_STAMPS="$WORK/start-$r.stamps" LD_PRELOAD="$SHIM" \
     exec taskset -c "$DEMO_CPUS" "$EXEC_CLOCK" "$DEMO" >/dev/null 2>&1) &
  pid=$!
  sleep 1.5
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || true
  scene_rates "$WORK/start-$r.stamps" | awk '$1 == "startup"' >"$WORK/start-$r.rates"
done
echo "exec to first non-black frame, ms: $(cat "$WORK"/start-*.rates | awk '{ print $5 }' | sort -n | tr '\n' ' ')"

if [ "$RECORDER" = 1 ]; then
  echo "== recorder: the whole timeline at 60 frames/s, 800x600, on cores $RECORDER_CPUS"
  (unset DISPLAY && RUNS=$RUNS CPUS=$RECORDER_CPUS SIZES=800x600 KINDS="frames mp4" \
     scripts/bench-recorder.sh "$CAPTURE") |
    tee "$WORK/recorder.txt"
fi

SIZE=$(stat -c %s "$DEMO")

echo
echo "== summary (medians of $RUNS whole runs)"
printf '%-34s %s\n' "what" "figure"
for mode in "${MODES[@]}"; do
  read -r name size _ <<<"$mode"
  ceiling=$(cat "$WORK"/quad-"$name"-*.rate | median)
  for scene in tunnel blob cubes finale; do
    fps=$(scene_median "$name" "$scene" 2)
    printf '%-34s %s frames/s (%s frames), %s of the ceiling\n' "demo $name $size, $scene" "$fps" \
      "$(scene_median "$name" "$scene" 3)" "$(awk -v a="$fps" -v b="$ceiling" 'BEGIN { printf "%.2f", a / b }')"
  done
  printf '%-34s %s frames/s\n' "ceiling: textured quad $size" "$ceiling"
done
[ "$RECORDER" = 1 ] && awk '$2 == "frames" || $2 == "mp4" {
  printf "%-34s %s s: %s frames/s, %sx real time\n", "recorder, " $2 " --fps 60", $3, $5, substr($7, 1, length($7) - 1) }' \
  "$WORK/recorder.txt"
startup() { cat "$WORK"/start-*.rates | awk -v c="$1" '$1 == "startup" { print $c }' | median; }
printf '%-34s %s ms (window shown %s ms, SoundFont load %s ms, first swap %s ms; %s starts)\n' \
  "exec to first non-black frame" "$(startup 5)" "$(startup 2)" "$(startup 3)" "$(startup 4)" "$STARTS"
printf '%-34s %s bytes (goal at most 45056; the 64K limit 65536)\n' "stripped build/demo" "$SIZE"

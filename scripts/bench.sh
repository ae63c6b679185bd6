#!/usr/bin/env bash
# Whole-run benchmarks, never a test: the demo's frames per second by scene on two pinned
# cores, each beside its ceiling measured in the same run (one textured quad: full-screen as
# made at 800x600, picture-sized, 1440x1080, with --screen on a 1920x1080 screen), a blob
# frame's median and 99th-percentile time, each scene's fragments per picture pixel, the
# recorder's timings over the whole timeline, exec to the first frame that is not black, and
# the stripped size. With --base DIR, a build of other code (its demo, and its scene probe
# where it has one) runs in turn with this one, run for run, and both are shown side by side.
#
#   scripts/bench.sh [--runs N] [--base DIR] [--starts N] [--no-recorder] [--build DIR]
#                    [--cpus 0,1] [--recorder-cpus 0-3]
#
# Needs a build with its tests (the preloaded swap clock, the exec stamp, the quad and the
# probe live there). Figures are medians over the runs; the machine is shared, so quote the
# shares of the ceiling and the ratios, which the same run's drift touches alike.
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=3
BASE=""
STARTS=10
RECORDER=1
BUILD=build
# The demo's two cores; the recorder is given four, as a user's machine would.
DEMO_CPUS=0,1
RECORDER_CPUS=0-3
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS=$2; shift 2 ;;
    --base) BASE=$2; shift 2 ;;
    --starts) STARTS=$2; shift 2 ;;
    --no-recorder) RECORDER=0; shift ;;
    --build) BUILD=$2; shift 2 ;;
    --cpus) DEMO_CPUS=$2; shift 2 ;;
    --recorder-cpus) RECORDER_CPUS=$2; shift 2 ;;
    *) echo "usage: scripts/bench.sh [--runs N] [--base DIR] [--starts N] [--no-recorder] [--build DIR] [--cpus LIST] [--recorder-cpus LIST]" >&2
       exit 2 ;;
  esac
done

DEMO=$(realpath "$BUILD/demo")
CAPTURE=$(realpath "$BUILD/demo-capture")
SHIM=$(realpath "$BUILD/tests/libbench_swap_clock.so")
EXEC_CLOCK=$(realpath "$BUILD/tests/bench_exec_clock")
QUAD=$(realpath "$BUILD/tests/bench_textured_quad")
PROBE=$(realpath "$BUILD/tests/bench_scene_probe")
MUSIC=$(realpath resources/music.mid)
for f in "$DEMO" "$CAPTURE" "$SHIM" "$EXEC_CLOCK" "$QUAD" "$PROBE"; do
  [ -x "$f" ] || [ -f "$f" ] || { echo "bench: $f is missing; build first" >&2; exit 1; }
done
# The builds compared: "this" alone, or "base" and "this" in turn.
BUILDS="this"
if [ -n "$BASE" ]; then
  [ -x "$BASE/demo" ] || { echo "bench: $BASE/demo is missing" >&2; exit 1; }
  BUILDS="base this"
fi
demo_of() { if [ "$1" = base ]; then realpath "$BASE/demo"; else echo "$DEMO"; fi; }
probe_of() {
  if [ "$1" = this ]; then echo "$PROBE"; elif [ -x "$BASE/tests/bench_scene_probe" ]; then
    realpath "$BASE/tests/bench_scene_probe"; fi
}
# The ceiling gets the GL threads the demo takes on these cores: two a core, up to four cores.
CORES=$(taskset -c "$DEMO_CPUS" nproc)
GL_THREADS=${LP_NUM_THREADS:-$(( CORES <= 4 ? 2 * CORES : 0 ))}
[ "$GL_THREADS" = 0 ] && GL_THREADS=""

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

# scene_rates STAMPS: "NAME FPS FRAMES MEDIAN_MS P99_MS" per scene (the frame times are the
# gaps between its swaps), then "startup" figures in milliseconds.
scene_rates() {
  awk -v scenes="$SCENES" '
    function pick(list, count, share,   i, j, t) {
      for (i = 2; i <= count; ++i) { t = list[i]; for (j = i - 1; j >= 1 && list[j] > t; --j) list[j + 1] = list[j]; list[j + 1] = t }
      return count == 0 ? 0 : list[int(share * (count - 1) + 0.5) + 1]
    }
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
        gaps = 0
        split("", gap)
        for (i = 1; i <= n; ++i) if (times[i] >= part[2] && times[i] < part[3]) {
          ++frames
          if (i > 1 && times[i - 1] >= part[2]) gap[++gaps] = times[i] - times[i - 1]
        }
        for (i = 1; i <= gaps; ++i) sorted[i] = gap[i]
        median = pick(sorted, gaps, 0.5)
        for (i = 1; i <= gaps; ++i) sorted[i] = gap[i]
        printf "%s %.1f %d %.2f %.2f\n", part[1], frames * 1000 / (part[3] - part[2]), frames,
               median, pick(sorted, gaps, 0.99)
      }
      printf "all %.1f %d\n", n * 1000 / times[n], n
      if (exec_ns > 0) {
        printf "startup %.0f %.0f %.0f %.0f\n", (shown - exec_ns) / 1e6,
               (sf_from > 0 ? (sf_to - sf_from) / 1e6 : -1), (first - exec_ns) / 1e6,
               (lit > 0 ? (lit - exec_ns) / 1e6 : -1)
      }
    }' "$1"
}

# The runs of each mode: a name, the screen's size, the picture's size in it, the demo's
# arguments. Each run is one whole run of each build, then the ceiling, in turn.
MODES=("made 800x600 800x600" "screen 1920x1080 1440x1080 --screen")
for mode in "${MODES[@]}"; do
  read -r name size picture args <<<"$mode"
  start_screen "$size"
  echo "== demo ($name): $RUNS rounds on cores $DEMO_CPUS, ${args:-no option} on a $size screen under Xvfb:" \
    "$BUILDS, then a textured quad of $picture for 10 s (LP_NUM_THREADS=${GL_THREADS:-unset})"
  for r in $(seq "$RUNS"); do
    for build in $BUILDS; do
      # shellcheck disable=SC2086
      stamped "$WORK/demo-$build-$name-$r.stamps" "$(demo_of "$build")" $args
      scene_rates "$WORK/demo-$build-$name-$r.stamps" >"$WORK/demo-$build-$name-$r.rates"
      echo "round $r, $build: $(awk '$1 != "startup" { printf "%s %s  ", $1, $2 }' "$WORK/demo-$build-$name-$r.rates")"
    done
    LP_NUM_THREADS=$GL_THREADS stamped "$WORK/quad-$name-$r.stamps" "$QUAD" 10 "${size%x*}" "${size#*x}" \
      "${picture%x*}" "${picture#*x}"
    awk '$1 == "swap" { if (f == "") f = $2; l = $2; ++n } END { printf "%.1f\n", (n - 1) * 1e9 / (l - f) }' \
      "$WORK/quad-$name-$r.stamps" >"$WORK/quad-$name-$r.rate"
    echo "round $r, ceiling: $(cat "$WORK/quad-$name-$r.rate") frames/s"
  done
done
start_screen 800x600
scene_median() { cat "$WORK"/demo-"$1"-"$2"-*.rates | awk -v s="$3" -v c="$4" '$1 == s { print $c }' | median; }

# The fragments each scene rasterises and passes depth with, per picture pixel, offscreen.
echo "== fragments per picture pixel: every 100 ms of the timeline, offscreen"
for build in $BUILDS; do
  probe=$(probe_of "$build")
  [ -n "$probe" ] || continue
  for mode in "${MODES[@]}"; do
    read -r name size _ <<<"$mode"
    (unset DISPLAY && SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=$GL_THREADS \
       taskset -c "$DEMO_CPUS" "$probe" "${size%x*}" "${size#*x}" 100) >"$WORK/fragments-$build-$name.txt" ||
      { echo "bench: the scene probe failed" >&2; exit 1; }
  done
done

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
echo "== summary (medians of $RUNS rounds; shares of the ceiling measured in the same rounds)"
share() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
for mode in "${MODES[@]}"; do
  read -r name size picture _ <<<"$mode"
  ceiling=$(cat "$WORK"/quad-"$name"-*.rate | median)
  printf '%-34s %s frames/s\n' "ceiling: textured quad $picture" "$ceiling"
  for scene in tunnel blob cubes finale; do
    line=""
    for build in $BUILDS; do
      fps=$(scene_median "$build" "$name" "$scene" 2)
      line+=$(printf '%s %6.1f frames/s, %s of the ceiling   ' "$build" "$fps" "$(share "$fps" "$ceiling")")
    done
    if [ -n "$BASE" ]; then
      line+="x$(share "$(scene_median this "$name" "$scene" 2)" "$(scene_median base "$name" "$scene" 2)")"
    fi
    printf '%-34s %s\n' "demo $name $size, $scene" "$line"
  done
  for build in $BUILDS; do
    printf '%-34s %s ms median, %s ms 99th percentile (x%s)\n' "blob frame time $name, $build" \
      "$(scene_median "$build" "$name" blob 4)" "$(scene_median "$build" "$name" blob 5)" \
      "$(share "$(scene_median "$build" "$name" blob 5)" "$(scene_median "$build" "$name" blob 4)")"
  done
  for build in $BUILDS; do
    [ -f "$WORK/fragments-$build-$name.txt" ] || continue
    printf '%-34s %s\n' "fragments/pixel $name, $build" "$(awk 'NR > 1 {
      printf "%s %s (passing depth %s)  ", $1, $3, $4 }' "$WORK/fragments-$build-$name.txt")"
  done
done
[ "$RECORDER" = 1 ] && awk '$2 == "frames" || $2 == "mp4" {
  printf "%-34s %s s: %s frames/s, %sx real time\n", "recorder, " $2 " --fps 60", $3, $5, substr($7, 1, length($7) - 1) }' \
  "$WORK/recorder.txt"
startup() { cat "$WORK"/start-*.rates | awk -v c="$1" '$1 == "startup" { print $c }' | median; }
printf '%-34s %s ms (window shown %s ms, SoundFont load %s ms, first swap %s ms; %s starts)\n' \
  "exec to first non-black frame" "$(startup 5)" "$(startup 2)" "$(startup 3)" "$(startup 4)" "$STARTS"
printf '%-34s %s bytes (goal at most 45056; the 64K limit 65536)\n' "stripped build/demo" "$SIZE"

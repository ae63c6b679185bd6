#!/usr/bin/env bash
# Times the recorder over the whole timeline at 800 x 600 and 60 frames a second: PNG frames
# and the video, each run RUNS times (default 3), and prints each one's median. A measurement
# to read, never a test: it passes or fails nothing.
#   scripts/bench-recorder.sh [CAPTURE]    CPUS=0-3 pins the runs (default: the first 4)
set -euo pipefail
cd "$(dirname "$0")/.."
capture=${1:-build/demo-capture}
runs=${RUNS:-3}
cpus=${CPUS:-0-$(( $(nproc) < 4 ? $(nproc) - 1 : 3 ))}
[ -x "$capture" ] || { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null &&
                       cmake --build build -j8 --target demo-capture >/dev/null; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
frames=$(( 68001 * 60 / 1000 + 1 ))

# median_seconds LABEL COMMAND...: runs the command $runs times, prints the median wall time.
median_seconds() {
  local label=$1 i start times=()
  shift
  for i in $(seq "$runs"); do
    rm -rf "$scratch/out" && mkdir "$scratch/out"
    start=$(date +%s%N)
    taskset -c "$cpus" "$@" >/dev/null 2>"$scratch/stderr" || { cat "$scratch/stderr" >&2; exit 1; }
    times+=("$(( ($(date +%s%N) - start) / 1000000 ))")
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  awk -v l="$label" -v m="$median" -v f="$frames" -v all="${times[*]}" 'BEGIN {
    printf "%-8s median %6.1f s  %6.1f frames/s  %5.2fx real time  (runs: %s ms)\n",
           l, m / 1000, f * 1000 / m, 68001 / m, all }'
}

echo "recorder: $capture, whole timeline, 800x600, 60 frames/s ($frames frames), CPUs $cpus, $runs runs"
median_seconds frames "$capture" frames "$scratch/out/frames" --fps 60
median_seconds video "$capture" video "$scratch/out/run.mp4" --fps 60 --music resources/music.mid

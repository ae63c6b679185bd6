#!/usr/bin/env bash
# Times the recorder over the whole timeline at 60 frames a second, at 800 x 600 and at
# 1920 x 1080: PNG frames and a video of each kind, each run RUNS times (default 3), and prints
# each one's median with the size of what it wrote. A measurement to read, never a test: it
# passes or fails nothing.
#   scripts/bench-recorder.sh [CAPTURE]    CPUS=0-3 pins the runs (default: the first 4)
#   SIZES="800x600" and KINDS="frames mp4" choose the rows (default: all of them)
set -euo pipefail
cd "$(dirname "$0")/.."
capture=${1:-build/demo-capture}
runs=${RUNS:-3}
cpus=${CPUS:-0-$(( $(nproc) < 4 ? $(nproc) - 1 : 3 ))}
sizes=${SIZES:-800x600 1920x1080}
kinds=${KINDS:-frames mp4 webm mkv mov}
[ -x "$capture" ] || { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null &&
                       cmake --build build -j8 --target demo-capture >/dev/null; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
frames=$(( 68001 * 60 / 1000 + 1 ))

# row SIZE KIND: runs the recording $runs times, prints the median wall time and the size.
row() {
  local size=$1 kind=$2 i start times=() output
  for i in $(seq "$runs"); do
    rm -rf "$scratch/out" && mkdir "$scratch/out"
    if [ "$kind" = frames ]; then
      output=$scratch/out/frames
      set -- frames "$output"
    else
      output=$scratch/out/run.$kind
      set -- video "$output" --music resources/music.mid
    fi
    start=$(date +%s%N)
    if ! taskset -c "$cpus" "$capture" "$@" --size "$size" --fps 60 >/dev/null 2>"$scratch/stderr"; then
      printf '%-10s %-7s failed: %s\n' "$size" "$kind" "$(grep -v 'frames in' "$scratch/stderr" | head -1)"
      return
    fi
    times+=("$(( ($(date +%s%N) - start) / 1000000 ))")
  done
  local median bytes
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  bytes=$(du -sb "$output" | cut -f1)
  awk -v s="$size" -v k="$kind" -v m="$median" -v f="$frames" -v b="$bytes" -v all="${times[*]}" 'BEGIN {
    printf "%-10s %-7s %7.1f s %7.1f frames/s %6.2fx real time %9.1f MB  (runs: %s ms)\n",
           s, k, m / 1000, f * 1000 / m, 68001 / m, b / 1e6, all }'
}

echo "recorder: $capture, whole timeline, 60 frames/s ($frames frames), CPUs $cpus, $runs runs, medians"
for size in $sizes; do
  for kind in $kinds; do row "$size" "$kind"; done
done

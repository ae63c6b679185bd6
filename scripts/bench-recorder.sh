#!/usr/bin/env bash
# Times the recorder over the whole timeline at 60 frames a second, at 800 x 600 and at
# 1920 x 1080: PNG frames and a video of each kind, each run RUNS times (default 3), and prints
# each one's median with the size of what it wrote, the share of the pinned cores it kept busy
# (its whole tree's CPU time over cores x wall time: 1 is the ceiling, every core busy
# throughout) and the whole tree's peak resident memory; then 4 s of 3840 x 2160 as an .mp4,
# the same figures (LARGE=0 leaves it out). A measurement to read, never a test: it passes or
# fails nothing.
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
cores=$(taskset -c "$cpus" nproc)

# sampled COMMAND...: runs it, its output thrown away and its errors in $scratch/stderr,
# sampling its whole process tree's resident memory every 0.1 s; "WALL_MS CPU_MS PEAK_KB"
# into $scratch/sample, the command's status as its own.
sampled() {
  local peak=0 kb pid status
  (TIMEFORMAT='%R %U %S' && time "$@" >/dev/null 2>"$scratch/stderr") 2>"$scratch/times" &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    kb=$(ps -eo pid=,ppid=,rss= | awk -v root="$pid" '{ parent[$1] = $2; rss[$1] = $3 }
      END { for (p in rss) { q = p; while (q != "" && q != 0 && q != root) q = parent[q]
            if (q == root) sum += rss[p] } print sum + 0 }')
    [ "$kb" -gt "$peak" ] && peak=$kb
    sleep 0.1
  done
  status=0
  wait "$pid" || status=$?
  awk -v peak="$peak" 'END { printf "%d %d %d\n", $1 * 1000, ($2 + $3) * 1000, peak }' \
    "$scratch/times" >"$scratch/sample"
  return "$status"
}

# row SIZE KIND [TO_MS]: runs the recording $runs times (the whole timeline, or up to TO_MS),
# prints the medians of its wall time, cores busy and peak memory, and the size.
row() {
  local size=$1 kind=$2 to=${3:-68001} times=() busy=() peaks=() output
  local frames=$(( to * 60 / 1000 + 1 ))
  for _ in $(seq "$runs"); do
    rm -rf "$scratch/out" && mkdir "$scratch/out"
    if [ "$kind" = frames ]; then
      output=$scratch/out/frames
      set -- frames "$output"
    else
      output=$scratch/out/run.$kind
      set -- video "$output" --music resources/music.mid
    fi
    if ! sampled taskset -c "$cpus" "$capture" "$@" --size "$size" --fps 60 --to "$to"; then
      printf '%-10s %-7s failed: %s\n' "$size" "$kind" "$(grep -v 'frames in' "$scratch/stderr" | head -1)"
      return
    fi
    read -r wall cpu peak <"$scratch/sample"
    times+=("$wall")
    busy+=("$(awk -v c="$cpu" -v w="$wall" -v n="$cores" 'BEGIN { printf "%.2f", c / (w * n) }')")
    peaks+=("$(( peak / 1024 ))")
  done
  local median bytes
  mid() { printf '%s\n' "$@" | sort -g | sed -n "$(( (runs + 1) / 2 ))p"; }
  median=$(mid "${times[@]}")
  bytes=$(du -sb "$output" | cut -f1)
  awk -v s="$size" -v k="$kind" -v m="$median" -v f="$frames" -v t="$to" -v b="$bytes" \
      -v busy="$(mid "${busy[@]}")" -v n="$cores" -v peak="$(mid "${peaks[@]}")" -v all="${times[*]}" 'BEGIN {
    printf "%-10s %-7s %7.1f s %7.1f frames/s %6.2fx real time %9.1f MB  %s of %d cores busy, peak %d MB  (runs: %s ms)\n",
           s, k, m / 1000, f * 1000 / m, t / m, b / 1e6, busy, n, peak, all }'
}

echo "recorder: $capture, 60 frames/s, CPUs $cpus ($cores), $runs runs, medians; the whole timeline:"
for size in $sizes; do
  for kind in $kinds; do row "$size" "$kind"; done
done
if [ "${LARGE:-1}" = 1 ]; then
  echo "the first 4 s at 4K:"
  row 3840x2160 mp4 4000
fi

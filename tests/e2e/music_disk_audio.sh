# The demo plays music.mid while the picture runs, written by SDL's disk audio driver, and
# Escape still ends the run at once with exit code 0.
set -euo pipefail
: "${DEMO:?path of the demo executable}" "${SOURCE_DIR:?path of the source tree}"

work=$(mktemp -d)
xvfb_pid=""
demo_pid=""
cleanup() {
  [ -n "$demo_pid" ] && kill -9 "$demo_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/stderr" ] && { echo "--- demo stderr:" >&2; cat "$work/stderr" >&2; }
  exit 1
}

# Peak of the raw 16-bit stereo samples in a file, as a fraction of full scale.
peak_of() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -n stat 2>&1 |
    awk '/^Maximum amplitude/ { hi = $3 } /^Minimum amplitude/ { lo = -$3 }
         END { print (hi > lo ? hi : lo) }'
}

# An X server of the test's own, on a display number it picks itself.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

cp "$SOURCE_DIR/resources/music.mid" "$work/music.mid"
audio="$work/audio.raw"
(cd "$work" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" exec "$DEMO" \
   >"$work/stdout" 2>"$work/stderr") &
demo_pid=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^64K Demo' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before its window appeared"
  sleep 0.1
done
[ -n "$window" ] || fail "no window named '64K Demo' within 10 s"

# The tunnel's quiet opening, while the picture runs.
sleep 3
kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended by itself within 3 s"
[ -s "$audio" ] || fail "no sound written while the demo runs"
cp "$audio" "$work/first.raw"
peak=$(peak_of "$work/first.raw")
awk -v p="$peak" 'BEGIN { exit !(p > 0.005) }' || fail "the first seconds are silent (peak $peak)"

xdotool windowfocus --sync "$window"
xdotool key Escape
exit_code=""
for _ in $(seq 100); do
  if ! kill -0 "$demo_pid" 2>/dev/null; then
    exit_code=0
    wait "$demo_pid" || exit_code=$?
    demo_pid=""
    break
  fi
  sleep 0.1
done
[ -n "$exit_code" ] || fail "the demo did not end within 10 s of Escape"
[ "$exit_code" = 0 ] || fail "exit code $exit_code after Escape"

# SDL's disk driver announces itself; beyond that notice the run says nothing.
if grep -v -e 'disk i/o audio driver' -e 'Writing to file \[' "$work/stderr" | grep -q .; then
  fail "the demo wrote to standard error"
fi

size=$(stat -c %s "$audio")
seconds=$(awk -v s="$size" 'BEGIN { printf "%.1f", s / 176400 }')
echo "music_disk_audio: ok ($seconds s of sound, peak $peak in the first 3 s)"

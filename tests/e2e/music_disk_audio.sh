# The demo plays music.mid while the picture runs, written by SDL's disk audio driver, and
# Escape still ends the run at once with exit code 0.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${SOURCE_DIR:?path of the source tree}"

# Peak of the raw 16-bit stereo samples in a file, as a fraction of full scale.
peak_of() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -n stat 2>&1 |
    awk '/^Maximum amplitude/ { hi = $3 } /^Minimum amplitude/ { lo = -$3 }
         END { print (hi > lo ? hi : lo) }'
}

start_xvfb 800x600
cp "$SOURCE_DIR/resources/music.mid" "$WORK/music.mid"
audio="$WORK/audio.raw"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
start_demo
window=$(wait_window '^64K Demo')

# The tunnel's quiet opening, while the picture runs.
sleep 3
kill -0 "$DEMO_PID" 2>/dev/null || fail "the demo ended by itself within 3 s"
[ -s "$audio" ] || fail "no sound written while the demo runs"
cp "$audio" "$WORK/first.raw"
peak=$(peak_of "$WORK/first.raw")
awk -v p="$peak" 'BEGIN { exit !(p > 0.005) }' || fail "the first seconds are silent (peak $peak)"

xdotool windowfocus --sync "$window"
press Escape
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after Escape"

# SDL's disk driver announces itself; beyond that notice the run says nothing.
if grep -v -e 'disk i/o audio driver' -e 'Writing to file \[' "$WORK/stderr" | grep -q .; then
  fail "the demo wrote to standard error"
fi

seconds=$(awk -v s="$(stat -c %s "$audio")" 'BEGIN { printf "%.1f", s / 176400 }')
echo "music_disk_audio: ok ($seconds s of sound, peak $peak in the first 3 s)"

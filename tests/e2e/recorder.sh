# The recorder writes frames, a contact sheet and a video of the timeline with no display.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${CAPTURE:?path of the recorder}"
unset DISPLAY
cd "$WORK"

# Frames are named for their place at the rate from 0 ms: 2000 ms at 20 frames/s is frame 40.
"$CAPTURE" frames shots --from 2000 --to 2100 --fps 20 --size 320x240 >/dev/null || fail "frames"
[ "$(ls shots | tr '\n' ' ')" = "frame-00040.png frame-00041.png frame-00042.png " ] ||
  fail "frames written: $(ls shots)"
[ "$(identify -format '%w %h' shots/frame-00042.png)" = "320 240" ] || fail "frame size"
# So two stretches recorded apart give the files of the whole, also at a fractional rate.
for stretch in "0 400" "400 1000" "0 1000"; do
  set -- $stretch
  dir=$([ "$1 $2" = "0 1000" ] && echo whole || echo parts)
  "$CAPTURE" frames "$dir" --from "$1" --to "$2" --fps 30000/1001 --size 80x60 >/dev/null 2>&1 ||
    fail "frames from $1 to $2"
done
[ "$(ls whole | wc -l)" = 30 ] || fail "$(ls whole | wc -l) frames in a second at 29.97 frames/s"
diff -r whole parts >/dev/null || fail "two stretches do not join: $(diff -rq whole parts | head -3)"

"$CAPTURE" sheet sheet.png --count 5 --columns 3 --from 4000 --to 44000 >/dev/null || fail "sheet"
[ "$(identify -format '%w %h' sheet.png)" = "976 492" ] || fail "sheet size $(identify -format '%w %h' sheet.png)"

"$CAPTURE" video clip.mp4 --from 12000 --to 12500 --fps 10 --size 160x120 --music "$SOURCE_DIR/resources/music.mid" \
  --preset ultrafast --crf 30 >/dev/null 2>"$WORK/stderr" || fail "video"
# x264 writes the settings it encoded with into the stream.
settings=$(grep -ao 'crf=[0-9.]* \| subme=[0-9]*' clip.mp4 | tr -d ' ' | tr '\n' ' ')
[ "$settings" = "subme=0 crf=30.0 " ] || fail "the video's encoder settings: $settings"
frames=$(ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of csv=p=0 clip.mp4)
[ "$frames" = 6 ] || fail "video frames: $frames"
streams=$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 clip.mp4 | tr '\n' ' ')
[ "$streams" = "video audio " ] || fail "video streams: $streams"
ffmpeg -v error -i clip.mp4 -f wav sound.wav
rms=$(sox sound.wav -n stat 2>&1 | sed -n 's/^RMS *amplitude: *//p')
awk -v r="$rms" 'BEGIN { exit !(r > 0.005) }' || fail "the video's soundtrack is silent (RMS $rms)"

mkdir "$WORK/tmp"
TMPDIR="$WORK/tmp" PATH=/nonexistent "$CAPTURE" video none.mp4 --to 100 --music "$SOURCE_DIR/resources/music.mid" \
  2>/dev/null && fail "a video without ffmpeg was reported as written"
[ -z "$(ls -A "$WORK/tmp")" ] || fail "a failed video left $(ls "$WORK/tmp") behind"

# A closed standard error loses no file and changes no result (the reader is gone before the
# recorder writes its first line): how it is run | the file it writes.
while IFS='|' read -r args made; do
  code=0
  { (sleep 0.2; exec "$CAPTURE" $args) 2>&1 | true; } || code=$?
  [ "$code" = 0 ] || fail "'$args' with a closed standard error exited with $code"
  [ -s "$made" ] || fail "'$args' with a closed standard error did not write $made"
done <<ROWS
sheet closed.png --count 4|closed.png
video closed.mp4 --to 200 --size 160x120 --no-music|closed.mp4
frames closed --to 200 --size 160x120|closed/frame-00006.png
ROWS

# An output that can never be written is refused before the first frame: how it is run | what
# standard error says.
mkdir taken.png taken.mp4 taken.wav
touch file
while IFS='|' read -r args said; do
  "$CAPTURE" $args >/dev/null 2>"$WORK/stderr" && fail "'$args' was reported as written"
  grep -q "$said" "$WORK/stderr" || fail "'$args' does not say '$said': $(cat "$WORK/stderr")"
  ! grep -q 'frames in' "$WORK/stderr" || fail "'$args' was refused only after recording"
done <<ROWS
sheet taken.png|cannot write taken.png: it is a directory
video taken.mp4 --to 500|cannot write taken.mp4: it is a directory
audio taken.wav --music $SOURCE_DIR/resources/music.mid|cannot write taken.wav: it is a directory
frames file --to 500|cannot write frames to file: it is not a directory
sheet no/such/place.png|cannot write no/such/place.png: No such file
ROWS

# A renderer that gets no GL context fails the recording, which says so and writes nothing.
for mode in "sheet nogl.png" "frames nogl" "video nogl.mp4"; do
  code=0
  SDL_VIDEODRIVER=none "$CAPTURE" $mode --to 300 --size 160x120 --no-music >/dev/null 2>"$WORK/stderr" || code=$?
  [ "$code" = 1 ] || fail "'$mode' without a GL context exited with $code"
  grep -q "the renderer of frame 0 ended without it" "$WORK/stderr" || fail "'$mode' without a GL context: $(cat "$WORK/stderr")"
  [ -z "$(ls -A nogl 2>/dev/null)" ] && [ -z "$(ls -A | grep nogl.png\|nogl.mp4)" ] || fail "'$mode' without a GL context wrote a file"
done

"$CAPTURE" sheet 2>/dev/null && fail "a missing output was accepted"
"$CAPTURE" frames /proc/no/such/place --at 0 2>/dev/null && fail "an unwritable output was reported as written"
echo "recorder: ok"

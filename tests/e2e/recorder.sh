# The recorder writes frames, a contact sheet and a video of the timeline with no display.
source "$(dirname "$0")/lib.sh"
: "${CAPTURE:?path of the recorder}"
unset DISPLAY
cd "$WORK"

"$CAPTURE" frames shots --from 2000 --to 2100 --fps 20 --size 320x240 >/dev/null || fail "frames"
[ "$(ls shots | tr '\n' ' ')" = "frame-00000.png frame-00001.png frame-00002.png " ] ||
  fail "frames written: $(ls shots)"
[ "$(identify -format '%w %h' shots/frame-00002.png)" = "320 240" ] || fail "frame size"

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

"$CAPTURE" sheet 2>/dev/null && fail "a missing output was accepted"
"$CAPTURE" frames /proc/no/such/place --at 0 2>/dev/null && fail "an unwritable output was reported as written"
echo "recorder: ok"

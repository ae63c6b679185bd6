# Every kind of file the recorder writes: the streams, colour tags and exact rate of each
# video; the lossless ones decode to the PNG frames byte for byte; the YUV ones, decoded as a
# player does (the tagged BT.709 matrix, studio range), give the PNG's mean colours; and the
# soundtrack alone is the very samples a video carries.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${CAPTURE:?path of the recorder}"
unset DISPLAY
cd "$WORK"
music="$SOURCE_DIR/resources/music.mid"

# probe FILE STREAM ENTRIES: ffprobe's comma-separated entries of the first such stream.
probe() {
  ffprobe -v error -select_streams "$2" -show_entries "stream=$3" -of csv=p=0 "$1"
}

# 12000 to 12300 ms at 29.97 frames/s: frames 360 to 368, from 12012 ms.
# extension [options] | video codec and pixels | range, matrix, transfer, primaries | sound
while IFS='|' read -r what video colour sound; do
  set -- $what
  file="clip.$1"
  shift
  "$CAPTURE" video "$file" --from 12000 --to 12300 --fps 30000/1001 --size 160x120 --music "$music" "$@" \
    >/dev/null 2>"$WORK/stderr" || fail "$what"
  [ "$(probe "$file" v:0 codec_name,pix_fmt)" = "$video" ] || fail "$what: video $(probe "$file" v:0 codec_name,pix_fmt)"
  got=$(probe "$file" v:0 color_primaries,color_transfer,color_space,color_range)
  [ "$got" = "$colour" ] || fail "$what: colour tagged $got, not $colour"
  [ "$(probe "$file" v:0 r_frame_rate)" = 30000/1001 ] || fail "$what: rate $(probe "$file" v:0 r_frame_rate)"
  frames=$(ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$file")
  [ "$frames" = 9 ] || fail "$what: $frames frames"
  [ "$(probe "$file" a:0 codec_name)" = "$sound" ] || fail "$what: sound $(probe "$file" a:0 codec_name)"
  # 4:2:0 chroma is made on the even columns, between the rows, and the file says so.
  case $video in *yuv420p)
    [ "$(probe "$file" v:0 chroma_location)" = left ] || fail "$what: chroma at $(probe "$file" v:0 chroma_location)"
  esac
done <<ROWS
mp4|h264,yuv420p|tv,bt709,bt709,bt709|aac
webm|vp9,yuv420p|tv,bt709,bt709,bt709|opus
mkv|ffv1,bgr0|pc,gbr,iec61966-2-1,bt709|flac
mov|prores,yuv422p10le|tv,bt709,bt709,bt709|pcm_s16le
mp4 --crf 0|h264,gbrp|pc,gbr,iec61966-2-1,bt709|aac
ROWS

"$CAPTURE" video clip.avi --music "$music" >/dev/null 2>"$WORK/stderr" && fail "an .avi was taken"
grep -q "video FILE ends in .mp4, .webm, .mkv or .mov" "$WORK/stderr" || fail "the .avi's refusal: $(cat "$WORK/stderr")"

# Lossless: the master and x264 at --crf 0 decode to the rendered pixels, every frame.
stretch=(--from 32000 --to 32200 --size 320x240)
"$CAPTURE" frames shots "${stretch[@]}" >/dev/null 2>&1 || fail "the frames"
for f in shots/*.png; do convert "$f" rgb:-; done >frames.rgb
for what in "master.mkv" "lossless.mp4 --crf 0"; do
  set -- $what
  "$CAPTURE" video "$@" "${stretch[@]}" --music "$music" >/dev/null 2>&1 || fail "$what"
  ffmpeg -v error -i "$1" -f rawvideo -pix_fmt rgb24 - >decoded.rgb
  [ "$(stat -c %s decoded.rgb)" = "$(stat -c %s frames.rgb)" ] || fail "$what: $(stat -c %s decoded.rgb) bytes decoded"
  cmp -s decoded.rgb frames.rgb || fail "$what does not decode to the PNG frames: $(cmp -l decoded.rgb frames.rgb | wc -l) bytes differ"
done

# Colour as a player shows it: the YUV planes (upsampled, no matrix applied) turned to RGB
# with BT.709's studio-range matrix, against the PNG's mean colours. Measured: within 0.3 of
# 255 on the blob at 12 s; BT.601's matrix is 2.6 to 2.9 off in red and blue.
"$CAPTURE" frames still --at 12000 --size 320x240 >/dev/null 2>&1 || fail "the frame"
png=$(convert still/frame-00360.png -format '%[fx:mean.r*255] %[fx:mean.g*255] %[fx:mean.b*255]' info:)
for ext in mp4 webm mov; do
  "$CAPTURE" video "still.$ext" --at 12000 --size 320x240 --no-music >/dev/null 2>&1 || fail "still.$ext"
  seen=$(ffmpeg -v error -i "still.$ext" -frames:v 1 -f rawvideo -pix_fmt yuv444p - | od -An -v -tu1 -w1 |
    awk -v n=$((320 * 240)) '{ s[int((NR - 1) / n)] += $1 } END {
      y = s[0] / n - 16; u = s[1] / n - 128; v = s[2] / n - 128
      printf "%.2f %.2f %.2f", 1.164383 * y + 1.792741 * v, 1.164383 * y - 0.213249 * u - 0.532909 * v,
                               1.164383 * y + 2.112402 * u }')
  awk -v a="$png" -v b="$seen" 'BEGIN { split(a, p); split(b, q)
    for (i = 1; i <= 3; i++) if (p[i] - q[i] > 1 || q[i] - p[i] > 1) exit 1 }' ||
    fail "still.$ext shows mean colours $seen where the picture has $png"
done

# The soundtrack alone: the samples of the master's FLAC, as WAV and as FLAC; Opus in Ogg.
ffmpeg -v error -i master.mkv -map 0:a -f s16le video.pcm
for ext in wav flac; do
  "$CAPTURE" audio "tune.$ext" "${stretch[@]}" --music "$music" >/dev/null || fail "audio .$ext"
  ffmpeg -v error -i "tune.$ext" -f s16le "tune-$ext.pcm"
  cmp -s "tune-$ext.pcm" video.pcm || fail "the .$ext is not the video's sound"
done
# Frames 960 to 966 at 30 a second: 7 / 30 s at 44.1 kHz, 10290 samples of 4 bytes.
[ "$(stat -c %s video.pcm)" = $((10290 * 4)) ] || fail "the sound holds $(stat -c %s video.pcm) bytes"
"$CAPTURE" audio tune.opus "${stretch[@]}" --music "$music" >/dev/null || fail "audio .opus"
[ "$(probe tune.opus a:0 codec_name)" = opus ] || fail "tune.opus: $(probe tune.opus a:0 codec_name)"
rms=$(ffmpeg -v error -i tune.opus -f wav - | sox -t wav - -n stat 2>&1 | sed -n 's/^RMS *amplitude: *//p')
awk -v r="$rms" 'BEGIN { exit !(r > 0.005) }' || fail "tune.opus is silent (RMS $rms)"
echo "recorder_formats: ok"

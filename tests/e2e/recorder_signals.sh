# Interrupt, terminate and hang-up stop the recorder after the frame in hand: it keeps what
# it finished (every frame so far, or a playable video of them), says how many frames it
# wrote, leaves no temporary file and exits with 128 and the signal's number.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${CAPTURE:?path of the recorder}"
unset DISPLAY
export TMPDIR="$WORK/tmp"
mkdir "$TMPDIR"

# stopped_after SIGNAL EXIT-CODE: waits for the stop; WRITTEN is the number of frames the
# recorder says it wrote.
stopped_after() {
  wait_exit 20
  [ "$EXIT_CODE" = "$2" ] || fail "exit code $EXIT_CODE after SIG$1, not $2"
  local said
  said=$(sed -n "s/^demo-capture: stopped by SIG$1 after \([0-9]*\) of [0-9]* frames.*/\1/p" "$WORK/stderr")
  [ -n "$said" ] || fail "standard error does not say how many frames were written"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left after SIG$1: $(ls -A "$TMPDIR")"
  WRITTEN=$said
}

no_hidden_files() {  # no_hidden_files DIR: no half-written file stays behind
  [ -z "$(find "$1" -name '.*' ! -name . )" ] || fail "temporary files left in $1: $(ls -A "$1")"
}

# The stop signals are the recorder's alone: its renderers ignore them (a Ctrl-C reaches the
# whole group) and nothing below puts in handlers of its own. Masks of HUP, INT and TERM.
stops=$(( (1 << 0) | (1 << 1) | (1 << 14) ))
start_recorder frames owners --size 1600x1200 --count 1000
wait_file "$WORK/owners/frame-00000.png" 60
renderers=$(pgrep -P "$DEMO_PID" || true)
[ -n "$renderers" ] || fail "no renderer to look at"
for renderer in $renderers; do
  ignored=$((16#$(sed -n 's/^SigIgn:\t//p' "/proc/$renderer/status")))
  caught=$((16#$(sed -n 's/^SigCgt:\t//p' "/proc/$renderer/status")))
  [ $((ignored & stops)) = "$stops" ] && [ $((caught & stops)) = 0 ] ||
    fail "a renderer handles the stop signals itself (ignored $ignored, caught $caught)"
done
kill -s INT "$DEMO_PID"
wait_exit 20

# Frames: each signal in turn; the files on disk are exactly the frames it reports, whole.
for signal in INT:130 TERM:143 HUP:129; do
  name=${signal%:*}
  rm -rf "$WORK/frames"
  start_recorder frames frames --size 160x120
  wait_file "$WORK/frames/frame-00000.png"
  kill -s "$name" "$DEMO_PID"
  stopped_after "$name" "${signal#*:}"
  written=$WRITTEN
  [ "$written" -ge 1 ] && [ "$written" -lt 2041 ] || fail "SIG$name: $written frames reported"
  [ "$(ls "$WORK/frames" | wc -l)" = "$written" ] || fail "SIG$name: $(ls "$WORK/frames" | wc -l) files for $written frames"
  no_hidden_files "$WORK/frames"
  last=$(printf '%s/frames/frame-%05d.png' "$WORK" $((written - 1)))
  [ "$(identify -format '%w %h' "$last")" = "160 120" ] || fail "SIG$name: the last frame is not whole"
done

# A video: the frames encoded so far stay playable under the video's own name, sound included.
mkdir "$WORK/video"
start_recorder video video/clip.mp4 --size 160x120 --music "$SOURCE_DIR/resources/music.mid"
wait_file "$WORK/video/.clip.mp4.*" 60
kill -s TERM "$DEMO_PID"
stopped_after TERM 143
written=$WRITTEN
grep -q "a video of the frames so far" "$WORK/stderr" || fail "the interrupted video is not announced"
frames=$(ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames \
         -of csv=p=0 "$WORK/video/clip.mp4")
[ "$frames" = "$written" ] || fail "the interrupted video has $frames frames, $written reported"
streams=$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$WORK/video/clip.mp4" | tr '\n' ' ')
[ "$streams" = "video audio " ] || fail "the interrupted video's streams: $streams"
no_hidden_files "$WORK/video"

# A signal while ffmpeg finishes the video: the video is still whole, and the stop is told.
mkdir "$WORK/slow"
cat >"$WORK/slow/ffmpeg" <<SCRIPT
#!/bin/sh
$(command -v ffmpeg) "\$@"
code=\$?
echo finishing >"$WORK/finishing"
sleep 2
exit \$code
SCRIPT
chmod +x "$WORK/slow/ffmpeg"
PATH="$WORK/slow:$PATH"
start_recorder video video/late.mp4 --to 300 --size 160x120 --no-music
PATH=${PATH#*:}
wait_file "$WORK/finishing" 30
kill -s TERM "$DEMO_PID"
stopped_after TERM 143
[ "$WRITTEN" = 10 ] || fail "the video stopped while ffmpeg finished reports $WRITTEN frames, not 10"
ffprobe -v error "$WORK/video/late.mp4" || fail "the video stopped while ffmpeg finished does not play"
no_hidden_files "$WORK/video"

# timeout signals the whole process group: ffmpeg is kept out of it and finishes the video.
(cd "$WORK" && exec timeout -s TERM 3 "$CAPTURE" video video/timed.mp4 --no-music \
   >/dev/null 2>"$WORK/stderr") || true
grep -q "stopped by SIGTERM" "$WORK/stderr" || fail "timeout's signal: $(cat "$WORK/stderr")"
ffprobe -v error "$WORK/video/timed.mp4" || fail "the video ended by timeout does not play"
no_hidden_files "$WORK/video"

# A contact sheet is never written half filled.
start_recorder sheet sheet.png --count 200 --columns 20 --size 1600x1200
sleep 1
kill -s HUP "$DEMO_PID"
stopped_after HUP 129
grep -q "no contact sheet written" "$WORK/stderr" || fail "the sheet's stop is not announced"
[ ! -e "$WORK/sheet.png" ] || fail "an interrupted contact sheet was written"
no_hidden_files "$WORK"
echo "recorder_signals: ok"

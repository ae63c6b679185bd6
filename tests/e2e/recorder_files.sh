# The recorder never leaves a broken file: a failed video leaves nothing under its name,
# frames and sheets appear whole even with two recorders at once, any name works, and a
# video without its soundtrack says why.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${CAPTURE:?path of the recorder}" "${NO_SOUNDFONT:?path of the SoundFont-refusing library}"
unset DISPLAY
cd "$WORK"
export TMPDIR="$WORK/tmp"
mkdir "$TMPDIR" out bin
music="$SOURCE_DIR/resources/music.mid"

# An ffmpeg that writes half a file and gives up.
cat >bin/ffmpeg <<'SCRIPT'
#!/bin/sh
for last; do :; done
head -c 1000 /dev/urandom >"${last#file:}"
exit 1
SCRIPT
chmod +x bin/ffmpeg
# An ffmpeg that takes every frame and says it succeeded, having written nothing; and one that
# writes a good video of only the first two frames.
mkdir silent short
printf '#!/bin/sh\ncat >/dev/null\nexit 0\n' >silent/ffmpeg
cat >short/ffmpeg <<SCRIPT
#!/bin/bash
cat >"$WORK/raw"
exec $(command -v ffmpeg) "\${@:1:\$#-1}" -frames:v 2 "\${@: -1}" <"$WORK/raw"
SCRIPT
chmod +x silent/ffmpeg short/ffmpeg

# Failed videos, each in a table row: how it is run | what stands on standard error.
while IFS='|' read -r how said; do
  rm -f out/* && sh -c "$how" 2>"$WORK/stderr" && fail "'$how' was reported as written"
  grep -q "$said" "$WORK/stderr" || fail "'$how' does not say '$said': $(cat "$WORK/stderr")"
  [ -z "$(ls -A out)" ] || fail "'$how' left $(ls -A out)"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "'$how' left $(ls -A "$TMPDIR")"
done <<ROWS
ulimit -f 100; "$CAPTURE" video out/full.mp4 --to 3000 --music "$music"|full.mp4 is not written
PATH="$WORK/bin:\$PATH" "$CAPTURE" video out/early.mp4 --to 1000 --size 160x120|early.mp4 is not written
PATH=/nonexistent "$CAPTURE" video out/none.mp4 --to 100 --music "$music"|cannot start ffmpeg
PATH="$WORK/silent:\$PATH" "$CAPTURE" video out/silent.mp4 --to 500 --size 160x120|h264 video of 16 frames
PATH="$WORK/short:\$PATH" "$CAPTURE" video out/short.mkv --to 500 --size 160x120 --music "$music"|ffv1 video of 16 frames
ROWS

# A colon or a leading dash in the name is a file name to ffmpeg, nothing else.
for name in 'take1:final.mp4' '-dash.mp4'; do
  "$CAPTURE" video "./out/$name" --to 200 --size 160x120 --music "$music" >/dev/null 2>&1 ||
    fail "the video '$name' failed"
  ffprobe -v error "file:out/$name" || fail "the video '$name' does not play"
done
[ "$(stat -c %a "out/take1:final.mp4")" = "$(printf '%o' $((0666 & ~$(umask))))" ] ||
  fail "the video's mode is $(stat -c %a "out/take1:final.mp4")"

# Two recorders writing the same large frame, each at its own size: the file is always one
# of the two whole pictures, and both say they succeeded.
"$CAPTURE" frames one --at 30000 --size 2048x2048 >/dev/null
"$CAPTURE" frames other --at 30000 --size 2000x2000 >/dev/null
for round in 1 2 3; do
  "$CAPTURE" frames both --at 30000 --size 2048x2048 >/dev/null 2>&1 & first=$!
  "$CAPTURE" frames both --at 30000 --size 2000x2000 >/dev/null 2>&1 || fail "the second recorder failed"
  wait "$first" || fail "the first recorder failed"
  cmp -s both/frame-00900.png one/frame-00900.png || cmp -s both/frame-00900.png other/frame-00900.png ||
    fail "round $round: two recorders left a frame that is neither picture"
  [ "$(ls -A both)" = "frame-00900.png" ] || fail "temporary files left: $(ls -A both)"
done

# Why a video is silent, each in a table row: how it is run | what stands on standard error.
printf 'not a tune' >notmidi.mid
while IFS='|' read -r how said; do
  sh -c "$how" >/dev/null 2>"$WORK/stderr" || fail "'$how' failed"
  grep -q "no soundtrack ($said" "$WORK/stderr" || fail "'$how' does not say '$said': $(cat "$WORK/stderr")"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "'$how' left $(ls -A "$TMPDIR")"
done <<ROWS
"$CAPTURE" video out/a.mp4 --to 100 --size 160x120 --music missing.mid|cannot read missing.mid: No such file
"$CAPTURE" video out/b.mp4 --to 100 --size 160x120 --music notmidi.mid|notmidi.mid is not a MIDI file
ulimit -f 40; "$CAPTURE" video out/c.mp4 --to 500 --size 160x120 --music "$music"|cannot write $TMPDIR/demo-capture-.*: File too large
LD_PRELOAD="$NO_SOUNDFONT" "$CAPTURE" video out/d.mp4 --to 100 --size 160x120 --music "$music"|no General MIDI SoundFont
ROWS
echo "recorder_files: ok"

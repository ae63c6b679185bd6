# The recorder never leaves a broken file: a failed video leaves nothing under its name,
# frames and sheets appear whole even with two recorders at once, any name works, at any
# length, and a video without its music is not written, unless asked for, and says why.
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
PATH=/nonexistent "$CAPTURE" video out/none.mp4 --to 100 --music "$music"|video needs ffmpeg: install the ffmpeg package
PATH="$WORK/silent:\$PATH" "$CAPTURE" video out/silent.mp4 --to 500 --size 160x120|h264 video of 16 frames
PATH="$WORK/short:\$PATH" "$CAPTURE" video out/short.mkv --to 500 --size 160x120 --music "$music"|ffv1 video of 16 frames
ROWS

# A colon or a leading dash in the name is a file name to ffmpeg, nothing else.
for name in 'take1:final.mp4' '-dash.mp4'; do
  "$CAPTURE" video "./out/$name" --to 200 --size 160x120 --music "$music" >/dev/null 2>&1 ||
    fail "the video '$name' failed"
  ffprobe -v error "file:out/$name" || fail "the video '$name' does not play"
done
# Every name the filesystem takes is written, up to its longest, though the hidden temporary
# name beside it would be longer.
for length in 234 255; do
  stem=$(printf "%0$((length - 4))d" 0)
  for run in "video|mp4|--to 200 --music $music" "audio|wav|--to 200 --music $music" "sheet|png|--count 2"; do
    IFS='|' read -r mode extension flags <<<"$run"
    "$CAPTURE" $mode "out/$stem.$extension" --size 160x120 $flags >/dev/null 2>"$WORK/stderr" ||
      fail "the $mode of a $length-byte name failed: $(cat "$WORK/stderr")"
    [ -s "out/$stem.$extension" ] || fail "the $mode of a $length-byte name is not there"
    [ "$(ls -A out | grep -c "^\.")" = 0 ] || fail "the $mode of a $length-byte name left $(ls -A out)"
    rm "out/$stem.$extension"
  done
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

# A video or a soundtrack never goes without its music unless asked: each refusal exits with 1,
# says why in one line and writes nothing. The recorder is also run from a prefix of its own
# (bin/ and share/demo64k/) to try the places it looks in, the installed tune put in place
# on the way to show that a music.mid here that does not play is not passed over: how it is
# run | what it says.
printf 'not a tune' >notmidi.mid
mkdir -p refused prefix/bin prefix/share/demo64k elsewhere
cp "$CAPTURE" prefix/bin/demo-capture
moved="$WORK/prefix/bin/demo-capture"
while IFS='|' read -r how said; do
  code=0
  (cd elsewhere && sh -c "$how") >/dev/null 2>"$WORK/stderr" || code=$?
  [ "$code" = 1 ] || fail "'$how' exited with $code: $(cat "$WORK/stderr")"
  [ "$(wc -l <"$WORK/stderr")" = 1 ] && grep -q "$said" "$WORK/stderr" ||
    fail "'$how' does not say '$said' in one line: $(cat "$WORK/stderr")"
  [ -z "$(ls -A "$WORK/refused")$(ls -A "$WORK/elsewhere")" ] ||
    fail "'$how' left $(ls -A "$WORK/refused" "$WORK/elsewhere")"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "'$how' left $(ls -A "$TMPDIR")"
done <<ROWS
"$CAPTURE" video ../refused/a.mp4 --to 100 --size 160x120 --music missing.mid|cannot read missing.mid: No such file.*a.mp4 is not written
"$CAPTURE" video ../refused/b.mp4 --to 100 --size 160x120 --music ../notmidi.mid|notmidi.mid is not a MIDI file
"$CAPTURE" audio ../refused/b.wav --music /|/ is not a file
"$moved" video ../refused/c.mp4 --to 100 --size 160x120|no music: none at music.mid, .*/prefix/bin/music.mid, .*/prefix/share/demo64k/music.mid; give one with --music FILE, or --no-music
"$moved" audio ../refused/c.flac --to 100|no music: none at .*; give one with --music FILE; ../refused/c.flac is not written
cp ../notmidi.mid music.mid; cp "$music" ../prefix/share/demo64k/; "$moved" video ../refused/d.mp4 --to 100; s=\$?; rm music.mid; exit \$s|music.mid is not a MIDI file
ln -s nowhere.mid music.mid; "$moved" video ../refused/g.mp4 --to 100; s=\$?; rm music.mid; exit \$s|cannot read music.mid: a link to nothing; ../refused/g.mp4 is not written
ln -s music.mid ../prefix/bin/music.mid; "$moved" audio ../refused/h.wav --to 100; s=\$?; rm ../prefix/bin/music.mid; exit \$s|cannot read .*/prefix/bin/music.mid: Too many levels of symbolic links; ../refused/h.wav is not written
ulimit -f 40; "$CAPTURE" video ../refused/e.mp4 --to 500 --size 160x120 --music "$music"|no soundtrack (cannot write $TMPDIR/demo-capture-.*: File too large
LD_PRELOAD="$NO_SOUNDFONT" "$CAPTURE" video ../refused/f.mp4 --to 100 --size 160x120 --music "$music"|no soundtrack (no General MIDI SoundFont
ROWS

# Found where it is installed, from any folder, and a video without sound when asked for:
# what the video holds.
for run in "with|video audio " "without|video "; do
  IFS='|' read -r how streams <<<"$run"
  flag=""
  [ "$how" = without ] && flag=--no-music
  (cd elsewhere && "$moved" video ../out/$how.mp4 --from 12000 --to 12500 --size 160x120 $flag >/dev/null 2>&1) ||
    fail "the video $how music"
  got=$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "out/$how.mp4" | tr '\n' ' ')
  [ "$got" = "$streams" ] || fail "the video $how music holds $got"
done
ffmpeg -v error -i out/with.mp4 -f wav with.wav
rms=$(sox with.wav -n stat 2>&1 | sed -n 's/^RMS *amplitude: *//p')
awk -v r="$rms" 'BEGIN { exit !(r > 0.005) }' || fail "the installed tune's video is silent (RMS $rms)"
echo "recorder_files: ok"

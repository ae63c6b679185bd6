# The recorder in a hostile place: an output that is a device or a FIFO is refused and left as
# it is; an ffmpeg or ffprobe that hangs still lets a stop signal end the recording at once;
# an encoder's word is never taken for its work; what a tool prints is shown tamed; and what
# a recorder killed outright left behind is removed by the next one, while nothing of a live
# recorder is touched.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${CAPTURE:?path of the recorder}"
unset DISPLAY
cd "$WORK"
export TMPDIR="$WORK/tmp"
mkdir "$TMPDIR" out
music="$SOURCE_DIR/resources/music.mid"
real_ffmpeg=$(command -v ffmpeg)

nothing_left_in() {  # nothing_left_in DIR WHAT: DIR holds nothing but what the test put there
  [ -z "$(find "$1" -mindepth 1 -name '.*')" ] || fail "$2 left $(ls -A "$1")"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "$2 left $(ls -A "$TMPDIR")"
}

# --- Outputs that are not regular files: refused before the first frame, and untouched.
# A device node needs root; without it the FIFO rows stand alone.
kinds="fifo"
mknod out/probe c 1 3 2>/dev/null && kinds="fifo device" && rm out/probe
for kind in $kinds; do
  # mode | output | the node, where it is not the output itself
  while IFS='|' read -r mode output node; do
    node=${node:-$output}
    rm -rf out && mkdir -p "out/$(dirname "${node#out/}")"
    if [ "$kind" = fifo ]; then mkfifo "$node"; else mknod "$node" c 1 3; fi
    before=$(stat -c '%F %t:%T %i' "$node")
    sh -c "exec timeout 60 \"$CAPTURE\" $mode $output --to 200 --count 2 --size 160x120 --music \"$music\"" \
      >/dev/null 2>"$WORK/stderr" </dev/null && fail "$mode to a $kind at $node was reported as written"
    grep -q "cannot write $node: it is a" "$WORK/stderr" || fail "$mode to a $kind: $(cat "$WORK/stderr")"
    ! grep -q "frames in" "$WORK/stderr" || fail "$mode to a $kind rendered frames first"
    [ "$(stat -c '%F %t:%T %i' "$node")" = "$before" ] || fail "$mode: the $kind at $node was replaced"
    nothing_left_in out "$mode to a $kind"
  done <<ROWS
sheet|out/sheet.png|
video|out/clip.mp4|
video|out/clip.mkv|
audio|out/sound.wav|
audio|out/sound.flac|
frames|out/frames|out/frames/frame-00003.png
ROWS
done

# --- ffmpeg or ffprobe not installed: a video, or a soundtrack it encodes, is refused in one
# line that says what to install, before anything is written; a .wav and frames need neither.
mkdir -p "$WORK/no-tools" "$WORK/ffmpeg-only"
ln -s "$real_ffmpeg" "$WORK/ffmpeg-only/ffmpeg"
# tools on PATH | mode and output | exit code | what standard error says
while IFS='|' read -r tools what code said; do
  rm -rf out && mkdir out
  got=0
  PATH="$WORK/$tools" "$CAPTURE" $what --to 500 --size 160x120 --music "$music" \
    >/dev/null 2>"$WORK/stderr" || got=$?
  [ "$got" = "$code" ] || fail "$tools, $what: exit code $got"
  if [ "$code" = 0 ]; then
    [ -e "${what#* }" ] || fail "$tools, $what: nothing written"
  else
    [ "$(cat "$WORK/stderr")" = "demo-capture: $said" ] || fail "$tools, $what: $(cat "$WORK/stderr")"
    nothing_left_in out "$tools, $what"
    [ -z "$(ls -A out)" ] || fail "$tools, $what wrote $(ls -A out)"
  fi
done <<ROWS
no-tools|video out/clip.mp4|1|video needs ffmpeg: install the ffmpeg package
ffmpeg-only|video out/clip.webm|1|video needs ffprobe: install the ffmpeg package
no-tools|audio out/sound.flac|1|audio to .flac needs ffmpeg: install the ffmpeg package, or write a .wav
no-tools|audio out/sound.wav|0|
no-tools|frames out/frames|0|
ROWS

# --- Outside programs that fail or hang. Stand-ins, one folder each on PATH before the real ones.
stand_in() {  # stand_in NAME PROGRAM SCRIPT: a stand-in for PROGRAM, made of SCRIPT
  mkdir -p "$WORK/$1"
  printf '#!/bin/bash\n%s\n' "$3" >"$WORK/$1/$2"
  chmod +x "$WORK/$1/$2"
}
# Hangs at once, taking nothing; takes every frame, then hangs; a real ffprobe's start, then a
# hang; writes nothing and says it succeeded; encodes the first second only; prints garbage.
stand_in asleep ffmpeg "echo >$WORK/started; exec sleep 600"
stand_in stuck ffmpeg "echo >$WORK/started; cat >/dev/null; exec sleep 600"
stand_in probe-asleep ffprobe "echo >$WORK/started; exec sleep 600"
# Chatter is no progress: an ffprobe that talks without end, and an ffmpeg whose output grows
# without end once it has every frame.
stand_in probe-chatty ffprobe "echo >$WORK/started; while :; do echo chatter; sleep 0.2; done"
stand_in growing ffmpeg "for last; do :; done; echo >$WORK/started; cat >/dev/null
  while :; do echo more >>\"\${last#file:}\"; sleep 0.2; done"
stand_in silent ffmpeg "exit 0"
stand_in short ffmpeg "exec $real_ffmpeg \"\${@:1:\$#-1}\" -t 1 \"\${@: -1}\""
stand_in garbage ffprobe "head -c 3000 /dev/urandom; exit 0"

# A stop signal while a tool hangs: the recorder ends promptly with 128 and the signal's number,
# says it was stopped, and why where a check was cut short, in one message, reaps its renderers
# and ends the tool; no file under the final name. One signal bounds the wait on a tool
# however much it writes (a minute at most, for an encoder finishing a video).
# stand-in | mode and output | signals sent (one after another) | what the line says
while IFS='|' read -r tools what signals said; do
  rm -rf out "$WORK/started" && mkdir out
  (cd "$WORK" && exec env DEMO_TEST_RUN="$WORK" PATH="$WORK/$tools:$PATH" "$CAPTURE" $what \
     --to 1000 --size 160x120 --music "$music" >"$WORK/stdout" 2>"$WORK/stderr") &
  DEMO_PID=$!
  wait_file "$WORK/started" 60
  sleep 1
  # Renderers that have finished their frames are not left as zombies while the tool hangs.
  zombies=$(ps --ppid "$DEMO_PID" -o stat= | grep -c Z || true)
  [ "$zombies" = 0 ] || fail "$tools, $what: $zombies zombie renderers while the tool hangs"
  for signal in $signals; do kill -s "$signal" "$DEMO_PID" 2>/dev/null || true; sleep 0.5; done
  first=${signals%% *}
  wait_exit 120
  [ "$EXIT_CODE" = $((128 + $(kill -l "$first"))) ] || fail "$tools, $what: exit code $EXIT_CODE after $signals"
  [ "$(grep -c '^demo-capture:' "$WORK/stderr")" = 1 ] && grep -q "stopped by SIG$first.*$said" "$WORK/stderr" ||
    fail "$tools, $what: not one line saying '$said': $(cat "$WORK/stderr")"
  output=${what#* }
  [ ! -e "$output" ] || fail "$tools, $what: $output was written"
  wait_nothing_left 10
  nothing_left_in out "$tools, $what"
done <<ROWS
asleep|video out/clip.mp4|INT|no video written
stuck|video out/clip.mkv|TERM|no video written
asleep|audio out/sound.flac|HUP|no soundtrack written
probe-asleep|video out/clip.mp4|TERM|the stop came while ffprobe checked it
probe-asleep|audio out/sound.opus|INT|no soundtrack written
asleep|video out/clip.mp4|INT INT TERM HUP|no video written
probe-chatty|video out/clip.mp4|TERM|the stop came while ffprobe checked it
probe-chatty|audio out/sound.opus|HUP|no soundtrack written
growing|video out/clip.mp4|INT|no video written
ROWS

# An encoder's success is checked against what it made, a tool's words are shown tamed.
# stand-in | mode and output | what standard error says
while IFS='|' read -r tools what said; do
  rm -rf out && mkdir out
  PATH="$WORK/$tools:$PATH" "$CAPTURE" $what --to 3000 --size 160x120 --music "$music" \
    >/dev/null 2>"$WORK/stderr" && fail "$tools, $what was reported as written"
  grep -q "$said" "$WORK/stderr" || fail "$tools, $what does not say '$said': $(cat -v "$WORK/stderr")"
  ! LC_ALL=C grep -q '[^[:print:]]' "$WORK/stderr" || fail "$tools, $what: control bytes on standard error"
  longest=$(awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }' "$WORK/stderr")
  [ "$longest" -le 400 ] || fail "$tools, $what: a line of $longest characters on standard error"
  output=${what#* }
  [ ! -e "$output" ] || fail "$tools, $what: $output was written"
  nothing_left_in out "$tools, $what"
done <<ROWS
silent|audio out/sound.flac|sound.flac is not written
silent|audio out/sound.opus|sound.opus is not written
short|audio out/sound.flac|its sound lasts 1.0
garbage|video out/clip.mp4|clip.mp4 is not written
garbage|audio out/sound.flac|sound.flac is not written
ROWS

# --- A recorder killed outright leaves its temporary files; the next run removes them and says
# so, but leaves a live recorder's, a file of the same naming whose process lives, and others.
rm -rf out "$WORK/started" && mkdir out
temporary_files() { find out "$TMPDIR" -mindepth 1 | sort; }
(cd "$WORK" && exec env DEMO_TEST_RUN="$WORK" PATH="$WORK/asleep:$PATH" "$CAPTURE" video out/live.mp4 \
   --to 1000 --size 160x120 --music "$music" >/dev/null 2>&1) &
DEMO_PID=$!
wait_file "$WORK/started" 60
live_files=$(temporary_files)
[ -n "$live_files" ] || fail "the live recorder has no temporary file"
(cd "$WORK" && exec env DEMO_TEST_RUN="$WORK" "$CAPTURE" video out/killed.mp4 --size 160x120 --music "$music" \
   >/dev/null 2>&1) &
killed=$!
# Killed once its renderers and its encoder run; they are stopped first, so that none of them
# can end by itself: only the recorder's end can end them.
for i in $(seq 600); do
  [ -n "$(ls -A out | grep '^\.killed\.mp4\.')" ] && pgrep -P "$killed" -x ffmpeg >/dev/null && break
  sleep 0.1
done
pgrep -P "$killed" -x ffmpeg >/dev/null || fail "the recorder to be killed started no ffmpeg"
children=$(pgrep -P "$killed" | tr '\n' ' ')
kill -s STOP $children 2>/dev/null || true
kill -s KILL "$killed"
wait "$killed" 2>/dev/null || true
for i in $(seq 300); do
  # (A zombie has ended: whoever inherited it reaps it in its own time.)
  alive=$(for child in $children; do ps -o stat= -p "$child" | grep -qv '^Z' && echo "$child"; done || true)
  [ -z "$alive" ] && break
  sleep 0.1
done
if [ -n "$alive" ]; then
  kill -s KILL $alive
  fail "the killed recorder's processes $(echo $alive) outlived it"
fi
stale=$(temporary_files | comm -13 <(echo "$live_files") -)
[ -n "$stale" ] || fail "the killed recorder left nothing to clean up"
touch out/.notes "out/.same.capture-$$-abcdef.mp4"
"$CAPTURE" sheet out/sheet.png --count 2 --size 160x120 >/dev/null 2>"$WORK/stderr" || fail "the next run failed"
left=$(temporary_files | comm -13 <(echo "$live_files") - | grep -v -e '/\.notes$' -e '/\.same\.' -e '/sheet\.png$' || true)
[ -z "$left" ] || fail "the killed recorder's $left is still there"
[ "$(grep -c 'left behind by a recorder .* that was killed' "$WORK/stderr")" = "$(echo "$stale" | grep -c .)" ] ||
  fail "the removals are not told one by one: $(cat "$WORK/stderr")"
for file in $live_files; do [ -e "$file" ] || fail "the live recorder's $file was removed"; done
[ -e out/.notes ] && [ -e "out/.same.capture-$$-abcdef.mp4" ] || fail "a file that is not a dead recorder's was removed"
kill -s TERM "$DEMO_PID"
wait_exit 30
wait_nothing_left 10
echo "recorder_faults: ok"

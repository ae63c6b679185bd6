# The recorder's command line as people type it: `--name=value`, a usage error that stays on
# screen (its line and where to read on, exit 2, nothing written), `MODE --help`, and the
# bash completion against the recorder's own usage.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${CAPTURE:?the recorder}" "${SOURCE_DIR:?the source tree}"
cd "$WORK"
export SDL_VIDEODRIVER=offscreen

# Both spellings of a value record the same frame.
"$CAPTURE" frames eq --at=12000 --size=160x120 >/dev/null 2>&1 || fail "--at=12000 --size=160x120"
"$CAPTURE" --size 160x120 frames sp --at 12000 >/dev/null 2>&1 || fail "an option before the mode"
cmp -s eq/frame-00360.png sp/frame-00360.png || fail "--size=160x120 and --size 160x120 differ: $(ls eq sp)"

# A usage error: its line and one naming the help, on standard error, and nothing made.
# how it is run | the error's line | the help it names
while IFS='|' read -r args message help; do
  code=0
  # shellcheck disable=SC2086
  "$CAPTURE" $args >out.txt 2>err.txt || code=$?
  [ "$code" = 2 ] || fail "'$args' exited with $code"
  [ ! -s out.txt ] || fail "'$args' wrote to standard output: $(cat out.txt)"
  [ "$(wc -l <err.txt)" = 2 ] || fail "'$args' printed more than two lines: $(cat err.txt)"
  [ "$(sed -n 1p err.txt)" = "demo-capture: $message" ] || fail "'$args' said: $(sed -n 1p err.txt)"
  [ "$(sed -n 2p err.txt)" = "Try '$help' for more information." ] || fail "'$args' then: $(sed -n 2p err.txt)"
done <<'EOF'
video clip.mp4 --size=1920|--size takes WIDTHxHEIGHT, each 16 to 8192|demo-capture video --help
sheet s.png --colour red|unknown option '--colour'|demo-capture sheet --help
sheet s.png --c=3|option '--c' could be --count, --columns, --crf|demo-capture sheet --help
audio a.wav --version=2|--version takes no value|demo-capture audio --help
video|the output is missing: demo-capture video FILE|demo-capture video --help
movie a.mp4|unknown mode 'movie' (frames, sheet, video or audio)|demo-capture --help
|a mode and an output are needed|demo-capture --help
sheet s.jpg|a contact sheet is a PNG: its FILE ends in .png, not .jpg|demo-capture sheet --help
sheet s.png --to=12x|--to takes a time from 0 to 600000 ms: milliseconds, or with a unit (12.5s, 250ms), or [HH:]MM:SS[.mmm]|demo-capture sheet --help
frames f --at 0.0005s|--at takes a time from 0 to 600000 ms: milliseconds, or with a unit (12.5s, 250ms), or [HH:]MM:SS[.mmm]|demo-capture frames --help
EOF
# A word with a newline or an escape in it, echoed: one line, the control bytes as '?'. The
# same for a name that reaches a message later, as the music or the output.
"$CAPTURE" $'--bo\ngus' sheet s.png >out.txt 2>err.txt && fail "--bo\\ngus was taken"
[ "$(sed -n 1p err.txt)" = "demo-capture: unknown option '--bo?gus'" ] || fail "a newline in an option: $(cat -A err.txt)"
"$CAPTURE" audio $'a\e[2J.wav' --music=$'no\nsuch.mid' >out.txt 2>err.txt && fail "a missing --music was taken"
[ "$(cat err.txt)" = "demo-capture: cannot read no?such.mid: No such file or directory; a?[2J.wav is not written" ] ||
  fail "a newline in --music: $(cat -A err.txt)"
# Times as editors write them: the same frames as the milliseconds.
"$CAPTURE" frames ms --size=80x60 --from=12000 --to=12100 >/dev/null 2>&1 || fail "--from=12000 --to=12100"
"$CAPTURE" frames hms --size=80x60 --from=00:00:12 --to 12.1s >/dev/null 2>&1 || fail "--from=00:00:12 --to 12.1s"
[ "$(ls ms)" = "$(ls hms)" ] && [ "$(ls ms | wc -l)" = 4 ] || fail "milliseconds gave $(ls ms), the other forms $(ls hms)"

# --help and --version into a full device or a closed standard output: a line on standard
# error and exit 1, never a success.
for option in --help --version "video --help"; do
  for into in /dev/full closed; do
    code=0
    # shellcheck disable=SC2086
    if [ $into = closed ]; then "$CAPTURE" $option >&- 2>err.txt || code=$?; else "$CAPTURE" $option >$into 2>err.txt || code=$?; fi
    [ "$code" = 1 ] && [ "$(wc -l <err.txt)" = 1 ] && grep -q '^demo-capture: write error' err.txt ||
      fail "$option into $into: exit code $code, '$(cat err.txt)'"
  done
done
"$CAPTURE" --version >out.txt || fail "--version failed"
[ "$(head -n1 out.txt)" = "demo-capture (64K Demo) ${VERSION:-1.0.0}" ] && grep -q '^Copyright (C) [0-9]\{4\} ' out.txt &&
  grep -q '^License: MIT' out.txt || fail "--version: $(cat out.txt)"
[ -z "$(ls -A | grep -vx -e eq -e sp -e out.txt -e err.txt -e ms -e hms)" ] || fail "a usage error left files: $(ls)"

# MODE --help: that mode's usage, its options alone, and an example that works as shown.
for mode in frames sheet video audio; do
  "$CAPTURE" "$mode" --help >help.txt 2>err.txt || fail "$mode --help exited with $?"
  [ "$(head -n1 help.txt)" = "usage: demo-capture $mode $([ $mode = frames ] && echo DIR || echo FILE) [options]" ] ||
    fail "$mode --help begins: $(head -n1 help.txt)"
  grep -qx 'example:' help.txt || fail "$mode --help has no example"
done
"$CAPTURE" audio --help | grep -q -- '--music' || fail "audio --help lacks --music"
! "$CAPTURE" audio --help | grep -q -- '--size' || fail "audio --help lists --size, which sound has not"
! "$CAPTURE" frames --help | grep -q -- '--preset' || fail "frames --help lists --preset"
"$CAPTURE" sheet --help | grep -q -- '--columns' || fail "sheet --help lacks --columns"
"$CAPTURE" --help | grep -q -- 'MODE --help' || fail "--help does not tell of MODE --help"
# The sheet's example, as printed, at a small size.
example=$("$CAPTURE" sheet --help | sed -n '/^example:/{n;s/^  demo-capture //p}')
# shellcheck disable=SC2086
"$CAPTURE" $example --size=80x60 --count=2 >/dev/null 2>err.txt || fail "the sheet's example: $example: $(cat err.txt)"
[ -s sheet.png ] || fail "the sheet's example wrote no sheet.png"

# The completion, on what the recorder says of itself.
source "$SOURCE_DIR/packaging/demo-capture.bash"
complete_words() { completions _demo_capture "$CAPTURE" "$@"; }
mkdir -p shots && touch take.mp4 take.mkv sheet.txt song.mid
check_completions _demo_capture "$CAPTURE" <<'EOF'
_|audio frames sheet video
vi|video
video t|take.mkv take.mp4
video clip|clip.mkv clip.mov clip.mp4 clip.webm
audio song|song.flac song.opus song.wav
frames sh|shots/
sheet s.png --co|--columns --count
audio a.wav --s|
video a.mp4 --music so|song.mid
video a.mp4 --preset=very|veryfast veryslow
video a.mp4 --preset = very|veryfast veryslow
--size 1280x720 video a.mp4 --preset ult|ultrafast
EOF
# Every preset it offers, and no other, is one the recorder takes.
presets=$(complete_words video a.mp4 --preset "")
taken=$({ "$CAPTURE" video a.mp4 --preset=none 2>&1 || true; } | sed -n 's/^demo-capture: --preset takes //p' |
        sed 's/,\| or /\n/g' | tr -d ' ' | grep . | sort | tr '\n' ' ' | sed 's/ $//')
[ "$presets" = "$taken" ] || fail "the completion offers presets '$presets', the recorder takes '$taken'"
echo "recorder command line: ok"

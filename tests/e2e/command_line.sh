# The command line is read before anything opens: with no display at all, a bad argument is
# one line on standard error with a hint to --help and exit code 2, never the line that there
# is no display; --help and --version print on standard output and end with 0.
source "$(dirname "$0")/../support/e2e_lib.sh"

# run_demo ARG...: the demo with no display to reach, EXIT_CODE its exit code.
run_demo() {
  EXIT_CODE=0
  (cd "$WORK" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$DEMO" "$@" \
     >"$WORK/stdout" 2>"$WORK/stderr") || EXIT_CODE=$?
}

# arguments | what standard error says of them
refused=(
  "--fullscreen|unknown option '--fullscreen'"
  "-screen|unknown option '-screen'"
  "--screen extra|unknown option 'extra'"
  "--window 0x0|a window size is WxH, 1 to 16384 each, not '0x0'"
  "--window 800x0|a window size is WxH, 1 to 16384 each, not '800x0'"
  "--window -800x600|a window size is WxH, 1 to 16384 each, not '-800x600'"
  "--window 16385x600|a window size is WxH, 1 to 16384 each, not '16385x600'"
  "--window 99999999999x600|a window size is WxH, 1 to 16384 each, not '99999999999x600'"
  "--window wide|a window size is WxH, 1 to 16384 each, not 'wide'"
  "--window 800x600x32|a window size is WxH, 1 to 16384 each, not '800x600x32'"
  "--window 800|a window size is WxH, 1 to 16384 each, not '800'"
  "--window 800x|a window size is WxH, 1 to 16384 each, not '800x'"
  "--window +800x600|a window size is WxH, 1 to 16384 each, not '+800x600'"
)
for row in "${refused[@]}"; do
  read -r -a args <<<"${row%%|*}"
  run_demo "${args[@]}"
  expected="64K Demo: ${row#*|}; see --help"
  [ "$EXIT_CODE" = 2 ] || fail "'${row%%|*}': exit code $EXIT_CODE, not 2"
  [ "$(cat "$WORK/stderr")" = "$expected" ] || fail "'${row%%|*}' said '$(cat "$WORK/stderr")', not '$expected'"
  [ ! -s "$WORK/stdout" ] || fail "'${row%%|*}' printed on standard output"
done

# A good size is taken, and then the display is missing, as without any option.
for args in "--window 1x1" "--window 16384x16384" "--screen" "--window" "--window 640x480 --screen"; do
  read -r -a words <<<"$args"
  run_demo "${words[@]}"
  [ "$EXIT_CODE" = 1 ] && grep -q 'no display' "$WORK/stderr" ||
    fail "'$args': exit code $EXIT_CODE, $(cat "$WORK/stderr")"
done

run_demo --help
[ "$EXIT_CODE" = 0 ] && [ ! -s "$WORK/stderr" ] || fail "--help: exit code $EXIT_CODE, $(cat "$WORK/stderr")"
for option in --screen "--window \[WxH\]" --version Escape 800x600; do
  grep -q -- "$option" "$WORK/stdout" || fail "--help does not tell of $option"
done
run_demo --screen --version
[ "$EXIT_CODE" = 0 ] && [ "$(cat "$WORK/stdout")" = "64K Demo ${VERSION:-1.0.0}" ] ||
  fail "--version: exit code $EXIT_CODE, '$(cat "$WORK/stdout")'"
echo "command_line: ok (${#refused[@]} refused)"

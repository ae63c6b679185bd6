# The command line is read before anything opens: with no display at all, a bad argument is
# one line on standard error with a hint to --help and exit code 2, never the line that there
# is no display; --help and --version print on standard output and end with 0, or with 1 and
# a line on standard error when standard output cannot be written.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${SOURCE_DIR:?the source tree}"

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
  "--screen extra|extra operand 'extra'"
  "extra|extra operand 'extra'"
  "--help=1|no value is taken by '--help=1'"
  "--screen=0|a screen is a number, 1 for the first, not '0'"
  "--screen=|a screen is a number, 1 for the first, not ''"
  "--screen=2x|a screen is a number, 1 for the first, not '2x'"
  "--screen 2x|a screen is a number, 1 for the first, not '2x'"
  "--screen 2 3|extra operand '3'"
  "--window=|a window size is WxH, 1 to 16384 each, not ''"
  "--window=0x0|a window size is WxH, 1 to 16384 each, not '0x0'"
  "--window=800x600 600x400|extra operand '600x400'"
  "--win=800x600|unknown option '--win=800x600'"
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

# An argument with a control byte in it is shown on one line, the byte as '?'.
run_demo $'--bo\ngus' $'\e[31m'
[ "$EXIT_CODE" = 2 ] && [ "$(cat "$WORK/stderr")" = "64K Demo: unknown option '--bo?gus'; see --help" ] ||
  fail "a newline in an option: exit code $EXIT_CODE, '$(cat -A "$WORK/stderr")'"
run_demo $'--window=\e[31m\x7f'
[ "$(cat "$WORK/stderr")" = "64K Demo: a window size is WxH, 1 to 16384 each, not '?[31m?'; see --help" ] ||
  fail "an escape in a size: '$(cat -A "$WORK/stderr")'"

# A good size is taken, and then the display is missing, as without any option.
for args in "--window 1x1" "--window 16384x16384" "--screen" "--window" "--window 640x480 --screen" \
  "--window=1024x768" "--screen --window=1x1" "--screen=1" "--screen 1 --window" "--window --screen=2"; do
  read -r -a words <<<"$args"
  run_demo "${words[@]}"
  [ "$EXIT_CODE" = 1 ] && grep -q 'no display' "$WORK/stderr" ||
    fail "'$args': exit code $EXIT_CODE, $(cat "$WORK/stderr")"
done

for help in --help -h; do
  run_demo $help
  [ "$EXIT_CODE" = 0 ] && [ ! -s "$WORK/stderr" ] || fail "$help: exit code $EXIT_CODE, $(cat "$WORK/stderr")"
  [ "$(head -n1 "$WORK/stdout")" = "Usage: demo64k [--screen[=N] | --window [WxH]]" ] ||
    fail "$help begins: $(head -n1 "$WORK/stdout")"
  for option in "--screen\[=N\]" "--window\[=WxH\]" -h --version Escape 800x600 Alt+Enter F11; do
    grep -q -- "$option" "$WORK/stdout" || fail "$help does not tell of $option"
  done
done
run_demo --screen --version
[ "$EXIT_CODE" = 0 ] && [ "$(head -n1 "$WORK/stdout")" = "demo64k (64K Demo) ${VERSION:-1.0.0}" ] ||
  fail "--version: exit code $EXIT_CODE, '$(cat "$WORK/stdout")'"
grep -q '^Copyright (C) [0-9]\{4\} ' "$WORK/stdout" && grep -q 'MIT License' "$WORK/stdout" ||
  fail "--version gives no copyright or licence: $(cat "$WORK/stdout")"

# A standard output that is full or closed: one line on standard error, exit 1.
for option in --help --version; do
  for into in /dev/full closed; do
    code=0
    if [ $into = closed ]; then
      (cd "$WORK" && exec "$DEMO" $option >&- 2>"$WORK/stderr") || code=$?
    else
      (cd "$WORK" && exec "$DEMO" $option >$into 2>"$WORK/stderr") || code=$?
    fi
    [ "$code" = 1 ] && [ "$(wc -l <"$WORK/stderr")" = 1 ] ||
      fail "$option into $into: exit code $code, '$(cat "$WORK/stderr")'"
  done
done
# The completion, on what the demo says of itself.
source "$SOURCE_DIR/packaging/demo64k.bash"
complete_words() { completions _demo64k "$DEMO" "$@"; }
check_completions _demo64k "$DEMO" <<'EOF2'
_|--help --screen --version --window -h
--w|--window
--window 12|1280x720 1280x960
--window=16|1600x1200
--window = 19|1920x1080
--screen --window 1024|1024x768
--window --s|--screen
--screen 8|
--screen=|
--screen --w|--window
--screen _|--help --screen --version --window -h
EOF2
# Every option it offers is one the demo takes, and so is every size.
for option in $(complete_words "") $(complete_words --window "" | sed 's/^/--window=/;s/ / --window=/g'); do
  run_demo "$option"
  ! grep -q 'unknown option\|a window size is' "$WORK/stderr" || fail "the completion offers $option: $(cat "$WORK/stderr")"
done
echo "command_line: ok (${#refused[@]} refused)"

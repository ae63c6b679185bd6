# On a terminal the recorder keeps one progress line, rewritten in place: frames done, the
# total, frames per second and the time left. Elsewhere it writes the final line alone.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${CAPTURE:?path of the recorder}"
unset DISPLAY
cd "$WORK"

# script(1) gives the recorder a terminal for its standard error.
script -qec "'$CAPTURE' frames shown --from 0 --to 1000 --size 160x120" /dev/null >terminal.txt ||
  fail "the recording on a terminal failed"
# Each rewrite starts with a carriage return; the first frame shows at once, the last closes.
tr '\r' '\n' <terminal.txt >lines.txt
grep -Eq '^1/31 frames, [0-9.]+ frames/s, [0-9]+:[0-9]{2} left' lines.txt ||
  fail "no progress line after the first frame: $(cat -v terminal.txt)"
grep -Eq '^(.\[K)?31/31 frames in [0-9.]+ s, [0-9.]+ frames/s$' lines.txt ||
  fail "no final line on the terminal: $(cat -v terminal.txt)"
[ "$(grep -c $'\n' terminal.txt)" = 2 ] || fail "the progress took more than its one line: $(cat -v terminal.txt)"

"$CAPTURE" frames piped --from 0 --to 1000 --size 160x120 >/dev/null 2>stderr.txt || fail "the recording failed"
grep -Eqx '31/31 frames in [0-9.]+ s, [0-9.]+ frames/s' stderr.txt && [ "$(wc -l <stderr.txt)" = 1 ] ||
  fail "standard error off a terminal: $(cat -v stderr.txt)"
echo "recorder_progress: ok"

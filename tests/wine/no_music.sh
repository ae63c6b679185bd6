# Without music.mid beside it the sequencer cannot be opened: the demo runs on silently, its
# caption and frames as ever, shows no box, and still sends its close at the end.
export WINEDEBUG=-all,+mci
source "$(dirname "$0")/../support/wine_lib.sh"
make_prefix
start_xvfb 800x600
start_wine_window '^64K Demo' 30 without-music
window=$WINDOW
sleep 5
time=$(caption_time "$window")
[ -n "$time" ] && [ "$time" -gt 3000 ] || fail "the caption reads '$(xdotool getwindowname "$window")'"
xdotool windowfocus --sync "$window"
press Escape
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
! grep -E '^(Error|BMP Texture|BMP Unit): ' "$WORK/stderr" || fail "a box was shown"
calls=$(grep -o 'trace:mci:mciSendCommandA ([0-9a-f]*, MCI_[A-Z]*, [0-9a-f]*' "$WORK/stderr" |
        sed 's/trace:mci:mciSendCommandA (//' | tr '\n' ';')
[ "$calls" = "00000000, MCI_OPEN, 00002200;00000000, MCI_CLOSE, 00000000;" ] ||
  fail "the sequencer was asked: $calls"
grep -q 'mciSendCommandW => 00000113' "$WORK/stderr" || fail "the open did not fail for a missing file"
echo "no_music: ok (caption time $time after 5 s)"

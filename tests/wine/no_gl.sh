# On an X server without GL the set-up fails where Windows chooses the pixel format: the
# window, its device context and its class are given back first, without a box of their
# own, then one box says "Unable to find a suitable pixel format"; once it is answered the
# run ends, nothing drawn and no music started (only the close that ends every run is sent,
# to no device), with exit code 1 as on Linux.
export WINEDEBUG=-all,+mci
source "$(dirname "$0")/../support/wine_lib.sh"
make_prefix
start_xvfb 800x600 -extension GLX
start_wine_demo
answer_box 'Unable to find a suitable pixel format'
wait_exit 10
[ "$EXIT_CODE" = 1 ] || fail "exit code $EXIT_CODE"
[ "$(grep -cE '^[A-Za-z ]+: ' "$WORK/stderr")" = 1 ] || fail "more than the one message: $(cat "$WORK/stderr")"
! grep -q 'trace:mci:mciSendCommandA (.*MCI_OPEN' "$WORK/stderr" || fail "the music was started"
echo "no_gl: ok"

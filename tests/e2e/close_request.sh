# A close request sent as a window manager sends it ends the run with exit code 0.
source "$(dirname "$0")/lib.sh"
: "${WM_CLOSE:?path of the close-request helper}"
start_xvfb 800x600
start_demo
window=$(wait_window '^64K Demo')
sleep 0.5
"$WM_CLOSE" "$window" || fail "could not send the close request"
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the close request"
echo "close_request: ok"

# A close request under Wine, sent as a window manager sends it or asked for with Alt+F4,
# ends the run with exit code 0 and no box.
source "$(dirname "$0")/../support/wine_lib.sh"
: "${WM_CLOSE:?path of the close-request helper}"
make_prefix
start_xvfb 800x600
for request in wm alt-f4; do
  start_wine_window '^64K Demo' 30
  window=$WINDOW
  sleep 1
  request_close "$request" "$window"
  wait_exit 10
  [ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the $request close request"
  [ ! -s "$WORK/stderr" ] || fail "something was reported: $(cat "$WORK/stderr")"
done
echo "close_request: ok"

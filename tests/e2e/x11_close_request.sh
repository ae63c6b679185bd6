# A close request, sent as a window manager sends it or asked for with Alt+F4, ends the run
# with exit code 0.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${WM_CLOSE:?path of the close-request helper}"
start_xvfb 800x600
for request in wm alt-f4; do
  start_demo
  window=$(wait_window '^64K Demo')
  sleep 0.5
  request_close "$request" "$window"
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the $request close request"
done
echo "close_request: ok"

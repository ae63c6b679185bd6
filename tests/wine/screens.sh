# demo.exe's choice of monitor and its window's size in logical pixels. On a screen of two
# monitors (Xinerama without RandR, which Wine then reads its monitors from: Xvfb lays them
# over each other at the origin), --screen=2 covers the second, smaller one and
# --screen=3 is the box for a screen that does not exist; at 192 DPI a --window of 400 x 300
# has a client area of 800 x 600 device pixels, and Alt+Enter switches it to cover its monitor
# and back.
source "$(dirname "$0")/../support/wine_lib.sh"
make_prefix
# geometry WINDOW: "WxH+X+Y"
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "${WIDTH}x$HEIGHT+$X+$Y"
}

start_xvfb 1280x1024 -screen 1 1024x768x24 +xinerama -extension RANDR
DEMO_ARGS=(--screen=2)
start_wine_window '^64K Demo' 30
[ "$(geometry "$WINDOW")" = "1024x768+0+0" ] || fail "--screen=2 covers $(geometry "$WINDOW"), not the second monitor"
xdotool windowfocus --sync "$WINDOW"
press Escape
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "--screen=2: exit code $EXIT_CODE after Escape"
DEMO_ARGS=(--screen=3)
start_wine_demo
answer_box "There is no screen of that number!"
wait_exit 10
[ "$EXIT_CODE" = 1 ] || fail "--screen=3: exit code $EXIT_CODE"
wineserver -k
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true

start_xvfb 1920x1200
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1 ||
  fail "could not set the prefix's DPI"
DEMO_ARGS=(--window=400x300)
start_wine_window '^64K Demo' 30
[ "$(geometry "$WINDOW" | cut -d+ -f1)" = 800x600 ] || fail "at 192 DPI --window=400x300 is $(geometry "$WINDOW")"
sleep 2  # past the fade-in
[ "$(picture_area "$WINDOW")" = "800 600 0 0" ] || fail "the picture covers '$(picture_area "$WINDOW")' of its window"
xdotool windowfocus --sync "$WINDOW"
press alt+Return
sleep 2
[ "$(geometry "$WINDOW")" = "1920x1200+0+0" ] || fail "after Alt+Enter the window is $(geometry "$WINDOW")"
xdotool windowfocus --sync "$WINDOW"
press alt+Return
sleep 2
[ "$(geometry "$WINDOW" | cut -d+ -f1)" = 800x600 ] || fail "after Alt+Enter twice the window is $(geometry "$WINDOW")"
xdotool windowfocus --sync "$WINDOW"
press Escape
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "--window=400x300: exit code $EXIT_CODE after Escape"
echo "screens: ok"

# Alt+Enter and F11 switch a run started with --screen or --window between the two: the window
# covers the screen at (0, 0), then has the size --window gave (800 x 600 unless given) with
# the picture following it, and back, as often as asked; Escape still ends it with 0, nothing
# said. The run as made has no such switch (held by the shell's tests).
source "$(dirname "$0")/../support/e2e_lib.sh"

start_xvfb 1280x1024
# geometry WINDOW: "WxH+X+Y"
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "${WIDTH}x$HEIGHT+$X+$Y"
}
# switch KEY WINDOW EXPECTED: the key on the window, then waits for the geometry expected.
switch() {
  xdotool windowfocus --sync "$2"
  press "$1"
  local _
  for _ in $(seq 50); do
    [ "$(geometry "$2")" = "$3" ] && return 0
    sleep 0.1
  done
  fail "after $1 the window is $(geometry "$2"), not $3"
}

# how it starts | its geometry at first | after the first switch | the picture's area then
runs=("--screen|1280x1024+0+0|800x600+240+212|800 600 0 0"
      "--window=640x480|640x480+320+272|1280x1024+0+0|1280 960 0 32")
for row in "${runs[@]}"; do
  IFS='|' read -r option first second area <<<"$row"
  start_demo "$option"
  window=$(wait_window '^64K Demo' 20)
  sleep 2  # past the fade-in, which starts from black
  [ "$(geometry "$window")" = "$first" ] || fail "$option opened as $(geometry "$window"), not $first"
  switch F11 "$window" "$second"
  sleep 1
  [ "$(picture_area "$window")" = "$area" ] || fail "$option, switched: the picture covers '$(picture_area "$window")', not '$area'"
  switch alt+Return "$window" "$first"
  switch alt+Return "$window" "$second"
  switch F11 "$window" "$first"
  xdotool windowfocus --sync "$window"
  press Escape
  wait_exit 10
  [ "$EXIT_CODE" = 0 ] || fail "$option: exit code $EXIT_CODE after Escape"
  [ ! -s "$WORK/stderr" ] || fail "$option: something was reported: $(cat "$WORK/stderr")"
done
echo "x11_fullscreen_switch: ok"

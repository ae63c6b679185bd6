# --screen on X11 covers the whole screen at (0, 0) at the mode the screen has, before, during
# and after the run, with no box; a frame held at a known caption time matches the recorder's
# frame at the screen's size; Escape ends it with 0. --window follows its window through a
# wider and a taller size, the picture centred between black bars.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${CAPTURE:?path of the recorder}"

shoot_screen() { import -window root "$1"; }
screen_mode() { xrandr --current | sed -n 's/.*current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'; }

# screen size | caption time to hold a frame at: the credits on the common screen, the blob
# and its outline on the large one, whose recorder frames cost the most
screens=("1920x1080 50000" "3840x2160 12000")
for row in "${screens[@]}"; do
  read -r size at <<<"$row"
  start_xvfb "$size"
  before=$(screen_mode)
  [ "$before" = "$size" ] || fail "xrandr reports $before on a $size screen"
  start_demo --screen
  window=$(wait_window '^64K Demo' 20)
  shoot_held "$window" "$at" shoot_screen
  during=$(screen_mode)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH"x"$HEIGHT" = "$size" ] && [ "$X" = 0 ] && [ "$Y" = 0 ] ||
    fail "on $size the window is $WIDTH x $HEIGHT at $X, $Y"
  xdotool windowfocus --sync "$window"
  press Escape
  wait_exit 10
  [ "$EXIT_CODE" = 0 ] || fail "on $size: exit code $EXIT_CODE after Escape"
  after=$(screen_mode)
  [ "$during" = "$size" ] && [ "$after" = "$size" ] || fail "the mode went from $before to $during and $after"
  [ ! -s "$WORK/stderr" ] || fail "on $size something was reported: $(cat "$WORK/stderr")"
  FRAME_SIZE=$size
  expect_recorder_frame "$WORK/held-$at.png" "x11-screen-$size"
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
done

# window size | the picture's area in it: as asked for, wider, taller
windows=("640x480 640 480 0 0" "1280x480 640 480 320 0" "640x960 640 480 0 240")
start_xvfb 1920x1080
start_demo --window "${windows[0]%% *}"
window=$(wait_window '^64K Demo' 20)
sleep 2  # past the fade-in, which starts from black
for row in "${windows[@]}"; do
  read -r size expected <<<"$row"
  xdotool windowsize --sync "$window" "${size%x*}" "${size#*x}"
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH"x"$HEIGHT" = "$size" ] || fail "the window is $WIDTH x $HEIGHT, not $size"
  area=$(picture_area "$window")
  [ "$area" = "$expected" ] || fail "in a $size window the picture covers '$area', not '$expected'"
done
xdotool windowfocus --sync "$window"
press Escape
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "the window: exit code $EXIT_CODE after Escape"
echo "x11_screen_modes: ok"

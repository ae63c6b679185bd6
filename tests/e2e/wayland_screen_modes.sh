# --screen on Wayland draws in the output's device pixels: on an output of 1920 x 1080, and on
# one of 960 x 540 at scale 2, a buffer of 1920 x 1080 (not a buffer of the logical size that
# the compositor blows up), and a frame held at a known caption time matches the recorder's at
# 1920 x 1080; Escape ends it with 0. --window on the scaled output makes its buffer twice its
# logical size.
source "$(dirname "$0")/../support/wayland_lib.sh"
: "${CAPTURE:?path of the recorder}"

# The caption is the window's title, which the client's protocol log shows as it is set.
caption_time() {
  tail -c 100000 "$WORK/stderr" | grep -o 'set_title("64K Demo   \[[0-9]* FPS\]   Time = [0-9]*")' |
    tail -n1 | sed 's/.*Time = \([0-9]*\).*/\1/'
  return 0
}
# made_buffer WIDTH HEIGHT: the demo's client made a buffer of that size.
made_buffer() { grep -q "create_buffer(new id wl_buffer@[0-9]*, 0, $1, $2," "$WORK/stderr"; }

FRAME_SIZE=1920x1080
# output size, its scale | the caption time to hold a frame at: the blob in its outline, and
# the credits on the scaled output
outputs=("1920x1080 1 12000" "960x540 2 50000")
for row in "${outputs[@]}"; do
  read -r size scale at <<<"$row"
  start_weston "$size" --scale="$scale"
  start_wayland_demo WAYLAND_DEBUG=client -- --screen
  shoot_held "" "$at" screenshot
  [ "$(identify -format '%wx%h' "$WORK/held-$at.png")" = "$FRAME_SIZE" ] ||
    fail "the output at scale $scale is not $FRAME_SIZE device pixels"
  made_buffer 1920 1080 || fail "no buffer of 1920 x 1080 on the $size output at scale $scale"
  ! made_buffer "${size%x*}" "${size#*x}" || [ "$scale" = 1 ] ||
    fail "a buffer of the logical size $size on the output at scale $scale"
  xdotool windowfocus --sync "$WESTON_WINDOW"
  press Escape
  wait_exit 10
  [ "$EXIT_CODE" = 0 ] || fail "at scale $scale: exit code $EXIT_CODE after Escape"
  expect_recorder_frame "$WORK/held-$at.png" "wayland-$size-scale-$scale"
  kill "$WESTON_PID" "$XVFB_PID"
  wait "$WESTON_PID" "$XVFB_PID" 2>/dev/null || true
  WESTON_PID=""
  rm -rf "$XDG_RUNTIME_DIR"
done

# A window of 640 x 400 logical pixels on the scaled output draws into 1280 x 800.
start_weston 960x540 --scale=2
start_wayland_demo WAYLAND_DEBUG=client -- --window 640x400
wait_connected "$WAYLAND_DISPLAY"
sleep 2
made_buffer 1280 800 || fail "no buffer of 1280 x 800 for a window of 640 x 400 at scale 2"
xdotool windowfocus --sync "$WESTON_WINDOW"
press Escape
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "the window: exit code $EXIT_CODE after Escape"
echo "wayland_screen_modes: ok"

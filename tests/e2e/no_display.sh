# Without any display the demo says so and fails at once instead of running unseen.
source "$(dirname "$0")/../support/e2e_lib.sh"
(cd "$WORK" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$DEMO" \
   >"$WORK/stdout" 2>"$WORK/stderr") &
DEMO_PID=$!
wait_exit 10
[ "$EXIT_CODE" = 1 ] || fail "exit code $EXIT_CODE without a display"
grep -q 'no display' "$WORK/stderr" || fail "standard error does not say that there is no display"
grep -qx 'Error: Failed to register the window class!' "$WORK/stderr" || fail "the box's text is not on standard error"
echo "no_display: ok"

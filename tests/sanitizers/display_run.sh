# A short whole run of the sanitized demo on a display, for scripts/test-sanitizers.sh:
# DISPLAY-KIND (x11: an Xvfb of its own; wayland: a weston of its own, the demo with no
# DISPLAY) and ENDING (escape: Escape after two seconds of frames; signal: SIGTERM then).
# The sanitizers' reports go where ASAN_OPTIONS says; the run must end with exit code 0.
# Stacks are unwound the slow way, through libraries built without frame pointers, so that a
# leak shows every caller; Mesa's llvmpipe compiles its shaders with LLVM, whose allocations
# make that too slow for a first frame, so softpipe draws instead.
set -euo pipefail
kind=$1 ending=$2
here=$(dirname "$0")
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:fast_unwind_on_malloc=0:malloc_context_size=255"
export GALLIUM_DRIVER=softpipe
if [ "$kind" = wayland ]; then
  source "$here/../support/wayland_lib.sh"
  start_weston 800x600
  start_wayland_demo
  wait_connected "^$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY\$" 30
else
  source "$here/../support/e2e_lib.sh"
  start_xvfb 800x600
  start_demo
  window=$(wait_window '^64K Demo' 30)
  xdotool windowfocus --sync "$window"
fi
# Two seconds of frames: the caption has counted some.
sleep 2
if [ "$ending" = escape ]; then press Escape; else kill -TERM "$DEMO_PID"; fi
wait_exit 60
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after $ending on $kind"
echo "sanitized run on $kind, ended by $ending: exit code 0"

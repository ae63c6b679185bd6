# Shared helpers of the tests of demo.exe under Wine, on top of the end-to-end helpers: a Wine
# prefix and so a Wine server of the test's own, the demo started from a scratch directory.
: "${DEMO_EXE:?path of demo.exe}"
DEMO=$DEMO_EXE
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

# Beside the template when there is one, so that its files can be linked, not copied.
if [ -n "${WINE_PREFIX_TEMPLATE:-}" ] && [ -f "$WINE_PREFIX_TEMPLATE/system.reg" ]; then
  WINEPREFIX=$(mktemp -d "$WINE_PREFIX_TEMPLATE-test.XXXXXX")
  rmdir "$WINEPREFIX"
else
  WINEPREFIX="$WORK/prefix"
fi
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
# No prompts to install Mono or Gecko; no sound drivers, so that the runs have no MIDI device
# whatever the machine has.
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv,wineoss.drv="

wine_cleanup() {
  [ -n "$DEMO_PID" ] && kill -9 "$DEMO_PID" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  cleanup
}
trap wine_cleanup EXIT

# make_prefix: the test's own prefix, hard-linked from the template the fixture made (only
# the registry, which Wine rewrites, is copied), or made afresh without one.
make_prefix() {
  if [ -n "${WINE_PREFIX_TEMPLATE:-}" ] && [ -f "$WINE_PREFIX_TEMPLATE/system.reg" ]; then
    cp -al "$WINE_PREFIX_TEMPLATE" "$WINEPREFIX"
    local file
    for file in "$WINE_PREFIX_TEMPLATE"/*.reg "$WINE_PREFIX_TEMPLATE"/.update-timestamp; do
      [ -f "$file" ] && cp --remove-destination "$file" "$WINEPREFIX/"
    done
  else
    wineboot -i >"$WORK/wineboot.log" 2>&1 || fail "wineboot: $(cat "$WORK/wineboot.log")"
    wineserver -w
  fi
}

# start_wine_demo [without-music]: runs demo.exe under Wine in the background from a scratch
# directory, with music.mid beside it unless asked otherwise, and the arguments in the array
# DEMO_ARGS.
DEMO_ARGS=()
start_wine_demo() {
  mkdir -p "$WORK/run"
  cp "$DEMO_EXE" "$WORK/run/demo.exe"
  [ "${1:-}" = without-music ] || cp "$SOURCE_DIR/resources/music.mid" "$WORK/run/"
  (cd "$WORK/run" && exec wine demo.exe "${DEMO_ARGS[@]}" >"$WORK/stdout" 2>"$WORK/stderr") &
  DEMO_PID=$!
}

# answer_box TEXT: waits for the demo's "Error" box, checks that its text is on standard error
# and that no demo window is up beside it, and answers it with Return.
answer_box() {
  local box
  box=$(wait_window '^Error$' 30)
  grep -qx "Error: $1" "$WORK/stderr" || fail "the box's text is not on standard error"
  find_window '^64K Demo' >/dev/null && fail "the demo's window is up while the box is"
  xdotool windowfocus --sync "$box"
  press Return
}

# start_wine_window NAME-REGEX SECONDS [without-music]: starts the demo as start_wine_demo
# does and sets WINDOW to its first window so named. Under load Wine itself now and then ends
# at start-up, before the demo has run, with nothing said and no window: such a start is made
# once more. A demo that said something, or that ended so twice, fails the test.
start_wine_window() {
  local attempt i id code
  for attempt in 1 2; do
    start_wine_demo "${3:-}"
    for i in $(seq $(($2 * 10))); do
      id=$(find_window "$1" || true)
      [ -n "$id" ] && { WINDOW=$id; return 0; }
      if ! kill -0 "$DEMO_PID" 2>/dev/null; then
        code=0
        wait "$DEMO_PID" || code=$?
        DEMO_PID=""
        { [ "$attempt" = 1 ] && [ ! -s "$WORK/stderr" ]; } ||
          fail "the demo ended (exit code $code) before a window named '$1' appeared"
        echo "Wine ended at start-up (exit code $code) with nothing said; starting it once more" >&2
        continue 2
      fi
      sleep 0.1
    done
    fail "no window named '$1' within $2 s"
  done
}

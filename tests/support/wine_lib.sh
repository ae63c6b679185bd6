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
# directory, with music.mid beside it unless asked otherwise.
start_wine_demo() {
  mkdir -p "$WORK/run"
  cp "$DEMO_EXE" "$WORK/run/demo.exe"
  [ "${1:-}" = without-music ] || cp "$SOURCE_DIR/resources/music.mid" "$WORK/run/"
  (cd "$WORK/run" && exec wine demo.exe >"$WORK/stdout" 2>"$WORK/stderr") &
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

# The caption with the frame rate and the demo time, as the caption timer writes it.
CAPTION_PATTERN='^64K Demo   \[[0-9]+ FPS\]   Time = [0-9]+$'

# caption_time WINDOW: the demo time in the window's caption, empty before the first tick.
caption_time() {
  local name
  name=$(xdotool getwindowname "$1" 2>/dev/null || true)
  [[ "$name" =~ $CAPTION_PATTERN ]] && echo "${name##*Time = }"
  return 0
}

# The share of pixels, in millionths, that may differ from the recorder's frame by more than
# the fuzz (10 % of the range, 25 of 255) in a channel. Wine hands the GL calls to the same
# Mesa that the recorder draws with, and renders "Arial" with the same face and FreeType:
# measured, the closest frame is the same to the bit at 2, 12, 32 and 50 s, while a frame
# 1 ms off differs in 0.4 to 4.8 % of the pixels once anything moves (0.001 % at 2 s).
FUZZ_PERCENT=10
MOST_DIFFERING_PPM=${MOST_DIFFERING_PPM:-500}

# differing_ppm A B: the millionths of the pixels of A that differ from B beyond the fuzz.
differing_ppm() {
  local count
  count=$(compare -metric AE -fuzz "$FUZZ_PERCENT%" "$1" "$2" null: 2>&1 >/dev/null || true)
  count=${count%% *}
  [[ "$count" =~ ^[0-9.e+]+$ ]] || { echo 1000000; return; }
  awk -v c="$count" 'BEGIN { printf "%d\n", c * 1000000 / 480000 }'
}

# closest_frame SHOT TIME: the recorder's frame closest to a screenshot of the demo held
# while its caption showed TIME; the frame on the screen follows the caption by up to a timer
# period and a frame. Searched from 20 ms before TIME to 250 ms after it in steps of 10 ms,
# then around the best of those in steps of 1 ms, the clock's own step. Prints "PPM MS FILE".
closest_frame() {
  local dir="$WORK/frames-$2" from=$(($2 - 20)) best=1000000 bestMs=0 bestFile="" k frame ppm ms
  "$CAPTURE" frames "$dir" --from "$from" --to $(($2 + 250)) --fps 100 >/dev/null 2>&1 ||
    fail "the recorder made no frames from $from ms"
  # Each file is named for its frame at 100 a second: frame n is at 10 n ms.
  for frame in "$dir"/frame-*.png; do
    ppm=$(differing_ppm "$1" "$frame")
    k=${frame##*/frame-}
    if [ "$ppm" -lt "$best" ]; then best=$ppm; bestMs=$((10 * 10#${k%.png})); fi
  done
  local around=$bestMs
  # At 1000 frames a second every millisecond is a frame's time, and names its file.
  for ms in $(seq $((around - 5)) $((around + 5))); do
    "$CAPTURE" frames "$dir/at-$ms" --at "$ms" --fps 1000 >/dev/null 2>&1 || fail "the recorder made no frame at $ms ms"
    frame=$(printf '%s/at-%d/frame-%05d.png' "$dir" "$ms" "$ms")
    ppm=$(differing_ppm "$1" "$frame")
    if [ "$ppm" -le "$best" ]; then best=$ppm; bestMs=$ms; bestFile=$frame; fi
  done
  echo "$best $bestMs $bestFile"
}

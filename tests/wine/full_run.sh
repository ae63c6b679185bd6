# Left alone under Wine, with music.mid beside it and no MIDI device, the demo plays its whole
# timeline and ends by itself with exit code 0, silent and without a box. On the way a
# screenshot of each scene (at 2, 12, 32 and 50 s of demo time) matches the recorder's frame
# of the same moment, and the music went through the sequencer as it should: opened, its port
# found to be the MIDI mapper, played without waiting, and closed at the end.
export WINEDEBUG=-all,+mci
source "$(dirname "$0")/wine_lib.sh"
: "${CAPTURE:?path of the recorder}"
make_prefix
start_xvfb 800x600
started=$(date +%s%N)
start_wine_demo
window=$(wait_window '^64K Demo' 30)

targets=(2000 12000 32000 50000)
next=0 last=0
while kill -0 "$DEMO_PID" 2>/dev/null; do
  time=$(caption_time "$window")
  if [ -n "$time" ]; then
    last=$time
    if [ "$next" -lt ${#targets[@]} ] && [ "$time" -ge "${targets[$next]}" ]; then
      # Held while the screen is taken, so that the shot shows a frame from within a caption
      # period of the caption's time however slowly the shot is taken; the clock, on the
      # system's tick, makes up for the pause.
      kill -STOP "$DEMO_PID" 2>/dev/null || true
      held=$(caption_time "$window")
      time=${held:-$time}
      import -window root "$WORK/shot-${targets[$next]}.png" 2>/dev/null || true
      kill -CONT "$DEMO_PID" 2>/dev/null || true
      shotTimes[$next]=$time
      next=$((next + 1))
    fi
  fi
  [ $(( ($(date +%s%N) - started) / 1000000000 )) -lt 150 ] || fail "still running after 150 s"
  sleep 0.05
done
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE at the end of the timeline"
elapsed=$(( ($(date +%s%N) - started) / 1000000000 ))
[ "$elapsed" -ge 68 ] || fail "ended after $elapsed s, before the end of the timeline"
[ "$last" -gt 60000 ] || fail "the last caption showed Time = $last"
[ "$next" = ${#targets[@]} ] || fail "only $next of the screenshots were taken"

! grep -E '^(Error|BMP Texture|BMP Unit): ' "$WORK/stderr" || fail "a box was shown"
calls=$(grep -o 'trace:mci:mciSendCommandA ([0-9a-f]*, MCI_[A-Z]*, [0-9a-f]*' "$WORK/stderr" |
        sed 's/trace:mci:mciSendCommandA (//' | tr '\n' ';')
[ "$calls" = "00000000, MCI_OPEN, 00002200;00000001, MCI_STATUS, 00000100;00000001, MCI_PLAY, 00000001;00000001, MCI_CLOSE, 00000000;" ] ||
  fail "the sequencer was asked: $calls"

failed=0
for k in "${!targets[@]}"; do
  shot="$WORK/shot-${targets[$k]}.png"
  read -r ppm ms file < <(closest_frame "$shot" "${shotTimes[$k]}")
  echo "caption at ${shotTimes[$k]} ms: closest recorder frame $ms ms, $ppm ppm of the pixels differ"
  if [ -n "${WINE_SHOTS_DIR:-}" ]; then
    mkdir -p "$WINE_SHOTS_DIR"
    cp "$shot" "$WINE_SHOTS_DIR/wine-${targets[$k]}.png"
    [ -z "$file" ] || cp "$file" "$WINE_SHOTS_DIR/recorder-${targets[$k]}.png"
  fi
  [ "$ppm" -le "$MOST_DIFFERING_PPM" ] || failed=1
done
[ "$failed" = 0 ] || fail "a screenshot differs from every recorder frame near it by more than $MOST_DIFFERING_PPM ppm"
echo "full_run: ok ($elapsed s, last caption time $last)"

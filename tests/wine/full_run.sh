# Left alone under Wine, with music.mid beside it and no MIDI device, the demo plays its whole
# timeline and ends by itself with exit code 0, silent and without a box. On the way one of two
# screenshots of each scene (at 2, 12, 32 and 50 s of demo time, and 400 ms later) matches the
# recorder's frame of the same moment, and the music went through the sequencer as it should:
# opened, its port found to be the MIDI mapper, played without waiting, and closed at the end.
export WINEDEBUG=-all,+mci
source "$(dirname "$0")/../support/wine_lib.sh"
: "${CAPTURE:?path of the recorder}"
make_prefix
start_xvfb 800x600
started=$(date +%s%N)
start_wine_window '^64K Demo' 30
window=$WINDOW

# Two shots of each scene, 400 ms apart: a shot can catch the window while a frame is only
# partly put on the screen, and a frame held there stays so; one of the two must match.
targets=(2000 2400 12000 12400 32000 32400 50000 50400)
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
for ((k = 0; k < ${#targets[@]}; k += 2)); do
  matched=0
  for j in $k $((k + 1)); do
    shot="$WORK/shot-${targets[$j]}.png"
    read -r ppm ms file < <(closest_frame "$shot" "${shotTimes[$j]}")
    echo "caption at ${shotTimes[$j]} ms: closest recorder frame $ms ms, $ppm ppm of the pixels differ"
    if [ -n "${WINE_SHOTS_DIR:-}" ]; then
      mkdir -p "$WINE_SHOTS_DIR"
      cp "$shot" "$WINE_SHOTS_DIR/wine-${targets[$j]}.png"
      [ -z "$file" ] || cp "$file" "$WINE_SHOTS_DIR/recorder-${targets[$j]}.png"
    fi
    [ "$ppm" -gt "$MOST_DIFFERING_PPM" ] || matched=1
  done
  [ "$matched" = 1 ] || failed=1
done
[ "$failed" = 0 ] || fail "both screenshots of a scene differ from every recorder frame near them by more than $MOST_DIFFERING_PPM ppm"
echo "full_run: ok ($elapsed s, last caption time $last)"

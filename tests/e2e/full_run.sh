# Left alone, the demo plays its whole timeline and ends by itself with exit code 0. On the
# way, a screenshot of each scene shows what it should: the blue tunnel alone, the blob in
# its outline, the cube star in its square, the blob with the credits.
source "$(dirname "$0")/lib.sh"
start_xvfb 800x600
started=$(date +%s%N)
start_demo
window=$(wait_window '^64K Demo')
ms_since_start() { echo $(( ($(date +%s%N) - started) / 1000000 )); }

# Demo time trails the wall clock by a frame or so; each shot is well inside its scene.
shots=(2000 12000 32000 50000)
last=""
next=0
while kill -0 "$DEMO_PID" 2>/dev/null; do
  name=$(xdotool getwindowname "$window" 2>/dev/null || true)
  [ -n "$name" ] && last=$name
  if [ "$next" -lt ${#shots[@]} ] && [ "$(ms_since_start)" -ge "${shots[$next]}" ]; then
    import -window root "$WORK/shot-${shots[$next]}.png" 2>/dev/null || true
    next=$((next + 1))
  fi
  [ "$(ms_since_start)" -lt 150000 ] || fail "still running after 150 s"
  sleep 0.2
done
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE at the end of the timeline"
elapsed=$(( $(ms_since_start) / 1000 ))
# The demo clock never runs ahead of real time, so the run cannot end before 68 s.
[ "$elapsed" -ge 68 ] || fail "ended after $elapsed s, before the end of the timeline"
time=${last##*Time = }
[ "$time" -gt 60000 ] || fail "the last caption showed Time = $time"

check_shot() {  # check_shot MS WARM-AT-LEAST WARM-AT-MOST WHITE-AT-LEAST WHITE-AT-MOST
  local file="$WORK/shot-$1.png"
  [ -s "$file" ] || fail "no screenshot at $1 ms"
  read -r warm white red blue < <(screen_stats "$file")
  [ "$warm" -ge "$2" ] && [ "$warm" -le "$3" ] && [ "$white" -ge "$4" ] && [ "$white" -le "$5" ] &&
    [ "$blue" -gt "$red" ] ||
    fail "the screenshot at $1 ms: $warm warm and $white white pixels, mean red $red, blue $blue"
}
check_shot 2000 0 100 0 100         # the tunnel alone
check_shot 12000 20000 480000 1000 480000    # the blob and its outline
check_shot 32000 10000 480000 1000 480000    # the cubes and their square
check_shot 50000 10000 480000 8000 480000    # the blob, its outline and lines of text
echo "full_run: ok ($elapsed s, last caption '$last')"

# The search that the screen tests use to match a held screenshot to the recorder's frames
# finds the very frame when the shot is one: recorder frames at known times, each taken as a
# shot held while the caption showed that time, among them times whose picture looks more like
# the farther step of 10 ms than the nearer one (50066 ms in the credits).
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${CAPTURE:?path of the recorder}"

for ms in 2004 12035 50066 50069; do
  "$CAPTURE" frames "$WORK/shot-$ms" --size "$FRAME_SIZE" --at "$ms" --fps 1000 >/dev/null 2>&1 ||
    fail "the recorder made no frame at $ms ms"
  read -r ppm found _ < <(closest_frame "$(printf '%s/shot-%d/frame-%05d.png' "$WORK" "$ms" "$ms")" "$ms")
  [ "$found" = "$ms" ] && [ "$ppm" = 0 ] || fail "the frame at $ms ms was matched to $found ms ($ppm ppm)"
done
echo "held_frame_search: ok"

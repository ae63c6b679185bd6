# Left alone, the demo plays its whole timeline and ends by itself with exit code 0. On the
# way, a screenshot of each scene shows what it should: the blue tunnel alone, the blob in
# its outline, the cube star in its square, the blob with the credits.
source "$(dirname "$0")/../support/e2e_lib.sh"
start_xvfb 800x600
started=$(date +%s%N)
start_demo
window=$(wait_window '^64K Demo')

last=""
read_caption() {
  local name
  name=$(xdotool getwindowname "$window" 2>/dev/null || true)
  if [ -n "$name" ]; then last=$name; fi
}
shoot_screen() { import -window root "$1" 2>/dev/null || true; }
watch_full_run "$started" shoot_screen read_caption
time=${last##*Time = }
[ "$time" -gt 60000 ] || fail "the last caption showed Time = $time"
check_scene_shots
echo "full_run: ok ($ELAPSED s, last caption '$last')"

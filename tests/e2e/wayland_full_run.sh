# On Wayland too, left alone, the demo plays its whole timeline fullscreen and ends by itself
# with exit code 0, and a screenshot of each scene shows what it should.
source "$(dirname "$0")/../support/wayland_lib.sh"
start_weston 800x600
started=$(date +%s%N)
start_wayland_demo
watch_full_run "$started" screenshot
check_scene_shots
echo "wayland_full_run: ok ($ELAPSED s)"

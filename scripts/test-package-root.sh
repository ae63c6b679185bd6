#!/usr/bin/env bash
# Installs the Debian package into a bare Debian 12 root (debootstrap minbase, Debian's archive)
# with apt-get install --no-install-recommends and nothing else, and runs what it installed
# there: demo64k on an Xvfb started here, outside the root, its socket bound in, from a folder
# without music.mid (it must play its tune and end with 0 on Escape), and demo-capture, which
# renders a frame, refuses a video while ffmpeg (recommended only) is missing, and with ffmpeg
# then installed makes a short video with sound from a folder without the tune. Prints what
# the install took. Run it as root; CI runs it on the package the fresh root built (.ci/run).
# usage: scripts/test-package-root.sh PACKAGE.deb
set -euo pipefail
source "$(dirname "$0")/bare-root.sh"
bare_root_need_root
deb=$(realpath -e "${1:?usage: scripts/test-package-root.sh PACKAGE.deb}")
bare_root_own_namespace "$@"
cd "$(dirname "$0")/.."
fail() {
  echo "package root: FAIL: $*" >&2
  exit 1
}
# The display, the key press and the checks of what came out run here, outside the root.
scripts/install-missing.sh xvfb xdotool ffmpeg sox imagemagick

bare_root_traps
bare_root_make
root=$BARE_ROOT
cp "$deb" "$root/tmp/"
name=${deb##*/}
bare_root_run "$root" DEBIAN_FRONTEND=noninteractive apt-get update -q >"$root/apt.log" 2>&1 ||
  { cat "$root/apt.log"; fail "apt-get update"; }
bare_root_run "$root" DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "/tmp/$name" >>"$root/apt.log" 2>&1 ||
  { cat "$root/apt.log"; fail "apt-get install --no-install-recommends ./$name"; }
installed=$(sed -n 's/.* \([0-9]*\) newly installed.*/\1/p' "$root/apt.log")
# "Need to get 1349 kB/40.2 MB of archives": what was not in the cache, of the whole.
download=$(sed -n 's/^Need to get \(.*\) of archives.*/\1/p' "$root/apt.log" | head -1)
space=$(sed -n 's/^After this operation, \(.*\) of additional disk space will be used.*/\1/p' "$root/apt.log")
echo "package root: $name installed with $installed packages, ${download:-nothing} to download, $space installed" >&2

# An X server of its own, outside the root; its socket folder bound in.
display_fd=$(mktemp)
setsid Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$display_fd" 2>/dev/null &
xvfb=$!
bare_pids+=("$xvfb")
for _ in $(seq 100); do
  [ -s "$display_fd" ] && break
  sleep 0.1
done
display=:$(head -n1 "$display_fd")
rm -f "$display_fd"
[ "$display" != : ] || fail "Xvfb did not start"
bare_root_bind "$root" /tmp/.X11-unix

# The demo, by its command, from a folder without music.mid, its sound to a file.
mkdir -p "$root/tmp/run"
bare_root_run "$root" "DISPLAY=$display" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/tmp/audio.raw \
  sh -c 'cd /tmp/run && exec demo64k' 2>"$root/tmp/demo.err" &
demo=$!
window=""
for _ in $(seq 200); do
  window=$(DISPLAY=$display xdotool search --name '^64K Demo' 2>/dev/null | head -n1) && [ -n "$window" ] && break
  kill -0 "$demo" 2>/dev/null || break
  sleep 0.1
done
[ -n "$window" ] || { cat "$root/tmp/demo.err" >&2; fail "the installed demo opened no window"; }
sleep 3
kill -0 "$demo" 2>/dev/null || { cat "$root/tmp/demo.err" >&2; fail "the installed demo ended by itself"; }
DISPLAY=$display xdotool windowfocus --sync "$window" key Escape
code=0
wait "$demo" || code=$?
echo "package root: the installed demo ended with $code on Escape" >&2
[ "$code" = 0 ] || { cat "$root/tmp/demo.err" >&2; fail "the installed demo's exit code $code after Escape"; }
[ -s "$root/tmp/audio.raw" ] || fail "the installed demo played no sound: it did not find its music"
peak=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$root/tmp/audio.raw" -n stat 2>&1 |
       awk '/^Maximum amplitude/ { print $3 }')
awk -v p="$peak" 'BEGIN { exit !(p > 0.005) }' || fail "the installed demo is silent (peak $peak)"

# The recorder, with no display, from a folder without the tune: a frame; without ffmpeg (only
# recommended) a video is refused in one line that says what to install; with it, made.
bare_root_run "$root" sh -c 'cd /tmp/run && demo-capture frames shots --at 12000 --size 160x120' \
  >"$root/tmp/capture.log" 2>&1 || { cat "$root/tmp/capture.log" >&2; fail "the installed recorder"; }
video='cd /tmp/run && demo-capture video clip.mp4 --from 12000 --to 13000 --fps 10 --size 160x120'
refused=0
bare_root_run "$root" sh -c "$video" >"$root/tmp/capture.log" 2>&1 || refused=$?
[ "$refused" = 1 ] && [ "$(cat "$root/tmp/capture.log")" = "demo-capture: video needs ffmpeg: install the ffmpeg package" ] &&
  [ ! -e "$root/tmp/run/clip.mp4" ] ||
  { cat "$root/tmp/capture.log" >&2; fail "the recorder without ffmpeg: exit code $refused"; }
bare_root_run "$root" DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends ffmpeg >>"$root/apt.log" 2>&1 ||
  { cat "$root/apt.log"; fail "apt-get install ffmpeg"; }
bare_root_run "$root" sh -c "$video" >"$root/tmp/capture.log" 2>&1 ||
  { cat "$root/tmp/capture.log" >&2; fail "the installed recorder's video"; }
[ "$(identify -format '%w %h' "$root/tmp/run/shots/frame-00360.png")" = "160 120" ] ||
  fail "the installed recorder's frame: $(ls "$root/tmp/run/shots")"
streams=$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$root/tmp/run/clip.mp4" | tr '\n' ' ')
[ "$streams" = "video audio " ] || fail "the installed recorder's video holds $streams"
ffmpeg -v error -i "$root/tmp/run/clip.mp4" -f wav "$root/tmp/clip.wav"
rms=$(sox "$root/tmp/clip.wav" -n stat 2>&1 | sed -n 's/^RMS *amplitude: *//p')
awk -v r="$rms" 'BEGIN { exit !(r > 0.005) }' || fail "the installed recorder's video is silent (RMS $rms)"
echo "package root: ok ($installed packages, ${download:-nothing} to download, $space installed; demo exit code $code, peak $peak; video RMS $rms)"

#!/usr/bin/env bash
# Installs every Debian package the build, the demo and the tests need, and the browser
# build's npm packages (web/package-lock.json) into web/node_modules.
# Only what is missing is installed, so a second run is quick.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev                                   # window, GL context, events, audio
  libwayland-dev                                # frame callbacks of the Wayland window
  libdecor-0-plugin-1-cairo zenity              # Wayland window decorations, message box
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-mesa0  # GL 1.1 + GLU, llvmpipe
  libfluidsynth-dev timgm6mb-soundfont          # MIDI sequencer and its GM SoundFont
  libfreetype-dev libfontconfig-dev fonts-liberation2  # glyph bitmaps for "Arial"
  libpng-dev ffmpeg                             # the recorder's PNG and MP4 output
  googletest libgtest-dev libgmock-dev libbenchmark-dev  # unit tests, benchmarks
  xfonts-base                                   # the fonts of the X11 message box
  xvfb xdotool x11-utils imagemagick libx11-dev  # end-to-end tests on a real X server
  sox                                           # measuring the soundtrack in tests
  weston iproute2 procps                        # end-to-end tests on Wayland (ss, pgrep)
  emscripten terser                             # the browser build: C++ to WebAssembly, minified
  chromium                                      # the browser tests, headless
  clang libclang-rt-14-dev llvm                 # fuzz targets (libFuzzer), named stacks in reports
  g++-mingw-w64-x86-64 wine wine64              # the Windows demo, and its tests under Wine
)
# The machine's own Node.js and npm do; Debian's where there are none.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The synthesiser of the page and the browser tests' driver, at the versions the lock file
# names; the copy of the lock file left beside them tells that they are installed.
web="$(cd "$(dirname "$0")/../web" && pwd)"
if ! cmp -s "$web/package-lock.json" "$web/node_modules/.installed-lock.json"; then
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$web/package-lock.json" "$web/node_modules/.installed-lock.json"
fi

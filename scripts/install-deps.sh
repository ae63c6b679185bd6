#!/usr/bin/env bash
# Installs the Debian packages that building and playing the demo and the recorder need;
# with --test also what the tests, the checked builds (sanitizers, fuzzing) and the package
# check need, and with --web the browser build's toolchain and its npm packages
# (site/package-lock.json) in site/node_modules.
# Only what is missing is installed, so a second run is quick.
# usage: scripts/install-deps.sh [--test] [--web]
set -euo pipefail

want_test=0
want_web=0
for arg in "$@"; do
  case "$arg" in
    --test) want_test=1 ;;
    --web) want_web=1 ;;
    *) echo "usage: scripts/install-deps.sh [--test] [--web]" >&2; exit 2 ;;
  esac
done

# Building and playing the demo, and the recorder.
packages=(
  build-essential cmake pkg-config
  libsdl2-dev                                   # window, GL context, events, audio
  libwayland-dev                                # frame callbacks of the Wayland window
  libdecor-0-plugin-1-cairo zenity              # Wayland window decorations, message box
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-mesa0  # GL 1.1 + GLU, llvmpipe
  libfluidsynth-dev timgm6mb-soundfont          # MIDI sequencer and its GM SoundFont
  libfreetype-dev libfontconfig-dev fonts-liberation2  # glyph bitmaps for "Arial"
  libpng-dev ffmpeg                             # the recorder's PNG and MP4 output
  xfonts-base                                   # the fonts of the X11 message box
)

# The tests, the checked builds and the package check.
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev  # unit tests, benchmarks
  xvfb xdotool x11-utils x11-xserver-utils imagemagick libx11-dev  # X server tests; xrandr
  sox                                           # measuring the soundtrack in tests
  weston iproute2 procps                        # end-to-end tests on Wayland (ss, pgrep)
  chromium                                      # the browser tests, headless
  firefox-esr                                   # the browser tests in a second engine, in a window
  clang libclang-rt-14-dev llvm                 # fuzz targets (libFuzzer), named stacks in reports
  g++-mingw-w64-x86-64 wine wine64              # the Windows demo, and its tests under Wine
  tigervnc-standalone-server                    # an X server with several modes to switch between
  clang-format                                  # the format check
  debhelper                                     # building the Debian package (debian/, dpkg-buildpackage)
  lintian appstream desktop-file-utils          # the Debian package's check, its metainfo and menu entry
  zip                                           # the release's Windows zip, made in its test
  bash-completion                               # loading the recorder's completion, in the package test
)

# The browser build.
web_packages=(
  emscripten terser                             # C++ to WebAssembly, the script minified
)

[ "$want_test" = 1 ] && packages+=("${test_packages[@]}")
[ "$want_web" = 1 ] && packages+=("${web_packages[@]}")
# The page's server, the npm packages and the browser tests run on Debian's Node.js and npm,
# named as packages: a node of another origin elsewhere on PATH does not stand in for them.
if [ "$want_test" = 1 ] || [ "$want_web" = 1 ]; then
  packages+=(nodejs npm)
fi

"$(dirname "$0")/install-missing.sh" "${packages[@]}"

# The synthesiser of the page and the browser tests' driver, at the versions the lock file
# names; the copy of the lock file left beside them tells that they are installed.
if [ "$want_test" = 1 ] || [ "$want_web" = 1 ]; then
  site="$(cd "$(dirname "$0")/../site" && pwd)"
  if ! cmp -s "$site/package-lock.json" "$site/node_modules/.installed-lock.json"; then
    (cd "$site" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$site/package-lock.json" "$site/node_modules/.installed-lock.json"
  fi
fi

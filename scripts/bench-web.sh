#!/usr/bin/env bash
# Builds the browser version and prints, for each scene held at one clock value in headless
# Chromium with SwiftShader, its frame rate and share of the ceiling page's (one full-screen
# textured quad in plain WebGL), the CPU time a frame costs (the page's main thread, and all of
# Chromium's processes), and the WebGL calls and draws a frame makes. Pinned to two cores
# (BENCH_CORES, a taskset list; empty for all); BENCH_ROUNDS paired rounds of BENCH_SECONDS
# each, BENCH_SCALE the device pixel ratio (2: a 1600 x 1200 drawing buffer), BENCH_COMPARE
# another build's site folder to measure beside this one. A measurement to run by hand, not a
# test. Then the click to the first drawn frame and where its time goes, and the page's
# Lighthouse scores (mobile and desktop) and axe-core's findings.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test --web
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target web_site >/dev/null
cores="${BENCH_CORES-0,1}"
if [ -n "$cores" ]; then
  taskset -c "$cores" node tests/browser/bench.mjs
else
  node tests/browser/bench.mjs
fi
node tests/browser/first_frame.mjs
# Lighthouse and axe-core at fixed versions, in a folder of their own: they are the bench's,
# not the page's, and their many packages stay out of the site's lock file.
export AUDIT_TOOLS="$PWD/build/audit-tools"
if [ ! -x "$AUDIT_TOOLS/node_modules/.bin/lighthouse" ] || [ ! -f "$AUDIT_TOOLS/node_modules/axe-core/axe.min.js" ]; then
  mkdir -p "$AUDIT_TOOLS"
  npm install --prefix "$AUDIT_TOOLS" --no-save --no-audit --no-fund --loglevel=error \
    lighthouse@12.8.2 axe-core@4.14.1
fi
node tests/browser/audit.mjs

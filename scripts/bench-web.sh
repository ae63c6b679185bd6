#!/usr/bin/env bash
# Builds the browser version and prints its frame rate by scene and CPU time per frame in
# headless Chromium with SwiftShader. A measurement to run by hand, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test --web
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target web_site >/dev/null
exec node tests/browser/bench.mjs

#!/usr/bin/env bash
# Builds the browser version of the demo and serves its folder on 127.0.0.1 at a free port
# (or PORT), printing the address to open in a browser. Ctrl+C stops the server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target web_site
exec node site/serve.mjs build/web/site "${PORT:-0}"

#!/usr/bin/env bash
# Installs what is missing, builds the demo and the recorder, and starts the demo from build/,
# beside its music.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target demo demo-capture
cd build
exec ./demo

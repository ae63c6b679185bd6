#!/usr/bin/env bash
# Installs what is missing, builds the demo and starts it from build/, beside its music.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target demo
cd build
exec ./demo

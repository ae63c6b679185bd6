#!/usr/bin/env bash
# Renders the reference pictures of the timeline anew into tests/reference/, from the code as
# it stands. Run it only when a change to the picture is meant; look at the new pictures
# before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target update_reference_frames

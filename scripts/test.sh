#!/usr/bin/env bash
# Installs what is missing, builds the demo and its tests, and runs every test: the suite,
# then the same tests under the sanitizers, each fuzz target for a minute (FUZZ_SECONDS), and
# last the format check. CI runs this command as it stands, inside a bare Debian 12 root.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test --web
# Warnings fail the build in CI only.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DDEMO_WERROR="$werror"
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure --no-tests=error -j"$(nproc)"
scripts/test-sanitizers.sh
scripts/fuzz.sh
scripts/check-format.sh

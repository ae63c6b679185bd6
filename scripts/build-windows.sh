#!/usr/bin/env bash
# Builds the Windows demo: build-windows/demo.exe, with music.mid beside it, cross-compiled
# with mingw-w64. Installs the cross compiler (and Wine, to try it here) when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-missing.sh cmake g++-mingw-w64-x86-64 wine wine64

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release
cmake --build build-windows -j"$(nproc)"
echo "build-windows/demo.exe: $(stat -c %s build-windows/demo.exe) bytes"

#!/usr/bin/env bash
# Builds the Windows demo: build-windows/demo.exe, with music.mid beside it, cross-compiled
# with mingw-w64. Installs the cross compiler (and Wine, to try it here) when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
for p in cmake g++-mingw-w64-x86-64 wine wine64; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release
cmake --build build-windows -j"$(nproc)"
echo "build-windows/demo.exe: $(stat -c %s build-windows/demo.exe) bytes"

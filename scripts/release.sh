#!/usr/bin/env bash
# Builds a release into dist/: the Debian package (dpkg-buildpackage), the source tarball of
# the commit (git archive), a tarball of the web site with its README, licence and notices, a
# zip of the Windows build (demo.exe, music.mid, a README, the licence and the notices) and
# SHA-256 sums of them all. Every date inside is the package changelog's or the last
# commit's, so the same commit gives the same bytes (packaging/make_downloads.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
scripts/install-missing.sh zip debhelper
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
[ -f build/web/site/demo.wasm ] || { echo "release: the web site was not built" >&2; exit 1; }
# The Windows build, made by its own script.
[ -x scripts/build-windows.sh ] && scripts/build-windows.sh
[ -f build-windows/demo.exe ] || echo "release: no build-windows/demo.exe, so no Windows zip" >&2

rm -rf dist
packaging/make_downloads.sh build dist build-windows/demo.exe
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
echo "release $version in dist/:"
(cd dist && ls -l)

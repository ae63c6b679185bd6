#!/usr/bin/env bash
# Builds a release into dist/: the Debian package, a tarball of the web site with its licence
# and notices, a zip of the Windows build (demo.exe, music.mid, the licence and the notices)
# when there is one, and SHA-256 sums of them all. Archives are stamped with the time of the
# last commit, so the same tree gives the same tarball and zip.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
[ -f build/web/site/demo.wasm ] || { echo "release: the web site was not built" >&2; exit 1; }
(cd build && cpack -G DEB)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
arch=$(dpkg --print-architecture)
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
rm -rf dist
mkdir dist
cp "build/package/demo64k_${version}_${arch}.deb" dist/

# tarball NAME DIR: dist/NAME.tar.gz of DIR's files under the folder NAME.
tarball() {
  tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$stamp" \
      --transform "s,^\\.,$1," -C "$2" -cf - . | gzip -9n > "dist/$1.tar.gz"
}
tarball "demo64k-web-$version" build/web/site

# The Windows build, made by its own script where there is one.
[ -x scripts/build-windows.sh ] && scripts/build-windows.sh
if [ -f build-windows/demo.exe ]; then
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' EXIT
  folder="demo64k-windows-$version"
  mkdir "$stage/$folder"
  cp build-windows/demo.exe resources/music.mid LICENSE NOTICE "$stage/$folder/"
  touch -d "@$stamp" "$stage/$folder" "$stage/$folder"/*
  (cd "$stage" && cmake -E tar cf "$OLDPWD/dist/$folder.zip" --format=zip --mtime="$(date -u -R -d "@$stamp")" "$folder")
else
  echo "release: no build-windows/demo.exe, so no Windows zip" >&2
fi

(cd dist && sha256sum -- * > SHA256SUMS)
echo "release $version in dist/:"
(cd dist && ls -l)

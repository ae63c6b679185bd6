#!/usr/bin/env bash
# Makes the downloads of a release from a build: the Debian package (built from the source
# tree by packaging/build_deb.sh, dated by its changelog), the source of the commit as a
# tarball (git archive), the web site as a tarball with a README on serving it, a zip of the
# Windows build with a README and the licence and notices as .txt files, and SHA-256 sums of
# them all. Every other date inside is the last commit's (or SOURCE_DATE_EPOCH's), so one
# commit gives the same bytes every time.
# usage: packaging/make_downloads.sh BUILD-DIR DIST-DIR [DEMO.EXE]
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
dist=$(cd "$2" && pwd)
exe=${3:-}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
here="$source_dir/packaging/downloads"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
stamp=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || true)}
[ -n "$stamp" ] || { echo "make_downloads: no commit to date the archives by; set SOURCE_DATE_EPOCH" >&2; exit 1; }
export SOURCE_DATE_EPOCH=$stamp
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# The package, made apart from the build's own package folder.
"$source_dir/packaging/build_deb.sh" "$stage/package" >/dev/null
cp "$stage/package/demo64k_${version}_${arch}.deb" "$dist/"

# The source of the commit, as git keeps it (git archive dates every entry by the commit).
if git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null; then
  git -C "$source_dir" archive --format=tar --prefix="demo64k-$version/" HEAD |
    gzip -9n >"$dist/demo64k-$version.tar.gz"
else
  echo "make_downloads: no git repository, so no source tarball" >&2
fi

# folder NAME: a fresh folder to fill, in the stage.
folder() {
  rm -rf "${stage:?}/$1"
  mkdir -p "$stage/$1"
  echo "$stage/$1"
}
# Text that Windows opens with a double click, in its line endings.
windows_text() { sed 's/\r*$/\r/' "$1" >"$2"; }

if [ -f "$build/web/site/demo.wasm" ]; then
  name="demo64k-web-$version"
  site=$(folder "$name")
  cp -R "$build/web/site/." "$site/"
  cp "$here/README-site.txt" "$site/README.txt"
  tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$stamp" \
      --mode=go-w -C "$stage" -cf - "$name" | gzip -9n >"$dist/$name.tar.gz"
else
  echo "make_downloads: no web site in $build/web/site, so no web tarball" >&2
fi

if [ -n "$exe" ] && [ -f "$exe" ]; then
  name="demo64k-windows-$version"
  win=$(folder "$name")
  cp "$exe" "$source_dir/resources/music.mid" "$win/"
  windows_text "$here/README-windows.txt" "$win/README.txt"
  windows_text "$source_dir/LICENSE" "$win/LICENSE.txt"
  windows_text "$source_dir/NOTICE" "$win/NOTICE.txt"
  chmod 644 "$win"/*
  touch -d "@$stamp" "$win" "$win"/*
  # The entries in a fixed order, README first, with the commit's date and no other: -X
  # leaves out the extra fields, which hold a file's access and change times.
  rm -f "$dist/$name.zip"
  (cd "$stage" && TZ=UTC zip -q -X -D -9 "$dist/$name.zip" "$name/README.txt" "$name/demo.exe" \
     "$name/music.mid" "$name/LICENSE.txt" "$name/NOTICE.txt")
fi

(cd "$dist" && rm -f SHA256SUMS && sha256sum -- * >SHA256SUMS)

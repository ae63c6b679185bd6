#!/usr/bin/env bash
# Makes the Debian source package of the tree (dpkg-source -b) and builds the binary package
# from it with dpkg-buildpackage -us -uc -b, in a scratch copy of the tree (the files git
# knows of, as they are in the work tree, or the whole folder where it is no git work tree),
# so that no build folder or debhelper file is left in it. Puts the .dsc and its tarball, the
# .deb, .buildinfo and .changes in OUT-DIR, and prints the .deb's path. Every date in the package is the
# changelog's (dpkg-buildpackage sets SOURCE_DATE_EPOCH from it), so one source gives the
# same bytes wherever and whenever it is built.
# usage: packaging/build_deb.sh OUT-DIR
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "${1:?usage: packaging/build_deb.sh OUT-DIR}"
out=$(cd "$1" && pwd)
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
tree="$stage/demo64k-$version"
mkdir "$tree"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
     tar --null -T - -cf -) | tar -xf - -C "$tree"
else
  tar -C "$source_dir" --exclude='./build*' --exclude=./dist --exclude=./site/node_modules \
      -cf - . | tar -xf - -C "$tree"
fi
(cd "$stage" && dpkg-source -b "demo64k-$version") >"$stage/source.log" 2>&1 ||
  { cat "$stage/source.log" >&2; echo "build_deb: dpkg-source failed" >&2; exit 1; }
(cd "$tree" && env -u SOURCE_DATE_EPOCH dpkg-buildpackage -us -uc -b -jauto) >"$stage/build.log" 2>&1 ||
  { tail -60 "$stage/build.log" >&2; echo "build_deb: dpkg-buildpackage failed" >&2; exit 1; }
arch=$(dpkg --print-architecture)
for file in "demo64k_$version.dsc" "demo64k_$version.tar.xz" "demo64k_${version}_$arch.deb" "demo64k_${version}_$arch.buildinfo" \
            "demo64k_${version}_$arch.changes"; do
  cp "$stage/$file" "$out/"
done
echo "$out/demo64k_${version}_$arch.deb"

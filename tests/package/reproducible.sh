# A release is reproducible: made twice, each time with the Debian package built anew by
# dpkg-buildpackage in a scratch copy of the source elsewhere and later, and with demo.exe
# from a second Windows tree, every download is the first one byte for byte. The package's
# dates are its changelog's; every other date inside is the last commit's. Each download
# carries its words for whoever opens it.
# usage: BUILD_DIR=... SOURCE_DIR=... VERSION=... [DEMO_EXE=...] bash reproducible.sh
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${BUILD_DIR:?the build folder}" "${SOURCE_DIR:?the source tree}" "${VERSION:?the version}"
arch=$(dpkg --print-architecture)
deb="demo64k_${VERSION}_$arch.deb"
stamp=$(dpkg-parsechangelog -l "$SOURCE_DIR/debian/changelog" -S Timestamp)
make_downloads() { bash "$SOURCE_DIR/packaging/make_downloads.sh" "$@" >"$WORK/make.log" 2>&1 || { cat "$WORK/make.log"; fail "make_downloads $*"; }; }

make_downloads "$BUILD_DIR" "$WORK/first" "${DEMO_EXE:-}"

# demo.exe from a second tree of its own, built the same way, is the first one: no link time
# or path goes into it.
exe_again=""
if [ -n "${DEMO_EXE:-}" ]; then
  cmake -S "$SOURCE_DIR" -B "$WORK/windows" -DCMAKE_BUILD_TYPE=Release \
        "-DCMAKE_TOOLCHAIN_FILE=$SOURCE_DIR/cmake/mingw-w64-x86_64.cmake" >"$WORK/windows.log" 2>&1 &&
    cmake --build "$WORK/windows" -j"$(nproc)" >>"$WORK/windows.log" 2>&1 ||
    { tail -30 "$WORK/windows.log"; fail "building demo.exe in a second tree"; }
  exe_again="$WORK/windows/demo.exe"
  cmp "$DEMO_EXE" "$exe_again" || fail "demo.exe differs between two trees"
fi
make_downloads "$BUILD_DIR" "$WORK/again" "$exe_again"

cmp "$WORK/first/$deb" "$WORK/again/$deb" ||
  fail "the package built again differs: $(cd "$WORK" && sha256sum first/$deb again/$deb)"
cmp "$WORK/first/SHA256SUMS" "$WORK/again/SHA256SUMS" ||
  fail "the downloads made again differ: $(diff "$WORK/first/SHA256SUMS" "$WORK/again/SHA256SUMS")"
# Every download is in the sums, the source of the commit among them.
(cd "$WORK/first" && ls | grep -vx SHA256SUMS | sort) | diff - <(awk '{ print $2 }' "$WORK/first/SHA256SUMS" | sort) ||
  fail "SHA256SUMS does not list every download"
[ -s "$WORK/first/demo64k-$VERSION.tar.gz" ] || fail "the release has no source tarball"
source_files=$(tar -tzf "$WORK/first/demo64k-$VERSION.tar.gz")
grep -qx "demo64k-$VERSION/debian/control" <<<"$source_files" ||
  fail "the source tarball lacks debian/control"

# Every date in the package is the changelog's: the archive's members and the files inside.
(cd "$WORK/again" && ar x "$deb")
members=$(TZ=UTC ar tv "$WORK/first/$deb" | awk '{ print $4, $5, $6, $7 }' | sort -u)
[ "$members" = "$(TZ=UTC date -d "@$stamp" '+%b %-d %H:%M %Y')" ] || fail "the package's members are dated $members"
for part in "$WORK"/again/control.tar.* "$WORK"/again/data.tar.*; do
  dates=$(tar --full-time -tvf "$part" | awk '{ print $4 " " $5 }' | sort -u)
  [ "$dates" = "$(date -u -d "@$stamp" '+%Y-%m-%d %H:%M:%S')" ] || fail "the package's ${part##*/} dates: $dates"
done
# The words in each download.
tarball="$WORK/first/demo64k-web-$VERSION.tar.gz"
if [ -f "$tarball" ]; then
  listed=$(tar -tzf "$tarball")
  for file in README.txt index.html still.jpg LICENSE NOTICE; do
    grep -qx "demo64k-web-$VERSION/$file" <<<"$listed" || fail "the web tarball has no $file"
  done
  tar -xzf "$tarball" -C "$WORK" "demo64k-web-$VERSION/README.txt"
  grep -q "static web server" "$WORK/demo64k-web-$VERSION/README.txt" || fail "the site's README says nothing of serving it"
fi
if [ -n "${DEMO_EXE:-}" ]; then
  zip="$WORK/first/demo64k-windows-$VERSION.zip"
  (cd "$WORK" && cmake -E tar xf "$zip")
  folder="$WORK/demo64k-windows-$VERSION"
  [ "$(cd "$folder" && LC_ALL=C ls | tr '\n' ' ')" = "LICENSE.txt NOTICE.txt README.txt demo.exe music.mid " ] ||
    fail "the Windows zip holds: $(ls "$folder")"
  for text in README LICENSE NOTICE; do
    # Every line ends in CR LF, as Notepad of any age shows it.
    [ "$(grep -c $'\r$' "$folder/$text.txt")" = "$(wc -l <"$folder/$text.txt")" ] || fail "$text.txt has lines without CR LF"
  done
  tr -d '\r' <"$folder/LICENSE.txt" | cmp -s - "$SOURCE_DIR/LICENSE" || fail "LICENSE.txt is not the licence"
  # What to keep beside it, how to end it, the other ways to run it, and past SmartScreen.
  for words in music.mid Escape "demo.exe --screen" "demo.exe --window" "More info" "Run anyway"; do
    grep -qF "$words" "$folder/README.txt" || fail "README.txt does not say '$words'"
  done
fi
echo "release: reproducible ($(cd "$WORK/first" && sha256sum "$deb"))"

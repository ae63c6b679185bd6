# A release is reproducible: the Debian package built in a second build tree of the same
# source, elsewhere and later, is the first one byte for byte, and so are the web tarball and
# the Windows zip made again; every date inside is the last commit's. Each download carries
# its words for whoever opens it.
# usage: BUILD_DIR=... SOURCE_DIR=... VERSION=... [DEMO_EXE=...] bash reproducible.sh
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${BUILD_DIR:?the build folder}" "${SOURCE_DIR:?the source tree}" "${VERSION:?the version}"
arch=$(dpkg --print-architecture)
deb="demo64k_${VERSION}_$arch.deb"
stamp=$(git -C "$SOURCE_DIR" log -1 --format=%ct)
make_downloads() { bash "$SOURCE_DIR/packaging/make_downloads.sh" "$@" >"$WORK/make.log" 2>&1 || { cat "$WORK/make.log"; fail "make_downloads $*"; }; }

make_downloads "$BUILD_DIR" "$WORK/first" "${DEMO_EXE:-}"

# A second tree: the package's programs, icon and pages built anew, nothing else.
site_url=$(sed -n 's/^DEMO_SITE_URL:STRING=//p' "$BUILD_DIR/CMakeCache.txt")
cmake -S "$SOURCE_DIR" -B "$WORK/second" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "-DDEMO_SITE_URL=$site_url" >"$WORK/second.log" 2>&1 ||
  { cat "$WORK/second.log"; fail "configuring the second tree"; }
cmake --build "$WORK/second" -j"$(nproc)" --target demo demo-capture demo_packaging >>"$WORK/second.log" 2>&1 ||
  { tail -30 "$WORK/second.log"; fail "building the second tree"; }
make_downloads "$WORK/second" "$WORK/again"
make_downloads "$BUILD_DIR" "$WORK/third" "${DEMO_EXE:-}"

cmp "$WORK/first/$deb" "$WORK/again/$deb" ||
  fail "the second tree's package differs: $(cd "$WORK" && sha256sum first/$deb again/$deb)"
cmp "$WORK/first/SHA256SUMS" "$WORK/third/SHA256SUMS" ||
  fail "the downloads made again differ: $(diff "$WORK/first/SHA256SUMS" "$WORK/third/SHA256SUMS")"

# Every date in the package is the commit's: the archive's members and the files inside.
(cd "$WORK/again" && ar x "$deb")
members=$(TZ=UTC ar tv "$WORK/first/$deb" | awk '{ print $4, $5, $6, $7 }' | sort -u)
[ "$members" = "$(TZ=UTC date -d "@$stamp" '+%b %-d %H:%M %Y')" ] || fail "the package's members are dated $members"
for part in control data; do
  dates=$(tar --full-time -tvzf "$WORK/again/$part.tar.gz" | awk '{ print $4 " " $5 }' | sort -u)
  [ "$dates" = "$(date -u -d "@$stamp" '+%Y-%m-%d %H:%M:%S')" ] || fail "the package's $part dates: $dates"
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
  grep -q "music.mid" "$folder/README.txt" && grep -q "Escape" "$folder/README.txt" ||
    fail "README.txt does not say to keep music.mid beside it and Escape to quit"
fi
echo "release: reproducible ($(cd "$WORK/first" && sha256sum "$deb"))"

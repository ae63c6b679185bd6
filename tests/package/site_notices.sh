# The web site carries the licence and the notices, as the source tree has them, and every
# file in it is either the project's own or a third-party part that the notices name.
set -euo pipefail
: "${WEB_SITE:?the site folder}" "${SOURCE_DIR:?the source tree}"
own=" index.html page.js still.jpg icon-32.png icon-192.png demo.js demo.wasm music.mid glyphs LICENSE NOTICE "
status=0
for file in LICENSE NOTICE; do
  cmp -s "$WEB_SITE/$file" "$SOURCE_DIR/$file" || { echo "FAIL: the site's $file is not the tree's"; status=1; }
done
for path in "$WEB_SITE"/*; do
  name=$(basename "$path")
  [[ "$own" == *" $name "* ]] && continue
  # A part's heading line lists its files: "NAME, NAME: what it is".
  grep -qE "^([A-Za-z0-9._-]+, )*${name//./\\.}[:,]" "$SOURCE_DIR/NOTICE" ||
    { echo "FAIL: the site carries $name, which NOTICE does not name"; status=1; }
done
[ "$status" = 0 ] && echo "site notices: ok ($(ls "$WEB_SITE" | wc -l) files)"
exit "$status"

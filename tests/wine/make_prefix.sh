#!/usr/bin/env bash
# Makes the Wine prefix that the tests under Wine copy their own from: Wine's first start
# takes some seconds and some 700 MB, which each test would otherwise pay again.
set -euo pipefail
template=${1:?directory of the template prefix}
rm -rf "$template"
export WINEPREFIX="$template" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wineboot -i >"$template.log" 2>&1 || { cat "$template.log" >&2; exit 1; }
wineserver -w
[ -f "$template/system.reg" ] || { echo "no prefix made in $template" >&2; exit 1; }
echo "Wine prefix template in $template"

#!/usr/bin/env bash
# Builds a release into dist/: the Debian package (dpkg-buildpackage), the source tarball of
# the commit (git archive), a tarball of the web site with its README, licence and notices, a
# zip of the Windows build (demo.exe, music.mid, a README, the licence and the notices) and
# SHA-256 sums of them all. Every date inside is the package changelog's or the last
# commit's, so the same commit gives the same bytes (packaging/make_downloads.sh).
#
#   scripts/release.sh [--site-url https://where.the.site.is/]
#
# The site's address (--site-url, or DEMO_SITE_URL in the environment) lets a shared link's
# preview name the still and the page by full address, as previews want.
set -euo pipefail
cd "$(dirname "$0")/.."
site_url="${DEMO_SITE_URL-}"
while [ $# -gt 0 ]; do
  case "$1" in
    --site-url) [ $# -ge 2 ] || { echo "release: --site-url needs an address" >&2; exit 2; }
                site_url="$2"; shift 2 ;;
    --site-url=*) site_url="${1#--site-url=}"; shift ;;
    *) echo "release: unknown option $1 (usage: scripts/release.sh [--site-url URL])" >&2; exit 2 ;;
  esac
done
if [ -z "$site_url" ]; then
  echo "release: no site address given (--site-url URL or DEMO_SITE_URL): the page's link previews" \
       "name the still by a relative address, which most previews cannot show" >&2
elif ! [[ "$site_url" =~ ^https?://[^[:space:]\"\<\>]+$ ]]; then
  echo "release: the site address \"$site_url\" is not an http(s) address" >&2
  exit 2
fi
scripts/install-deps.sh --web
scripts/install-missing.sh zip debhelper
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "-DDEMO_SITE_URL=$site_url"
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

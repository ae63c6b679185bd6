#!/usr/bin/env bash
# Renders the README's picture: the demo at 2, 12, 32 and 50 seconds, in a 2 x 2 grid.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for t in 2000 12000 32000 50000; do
  build/demo-capture frames "$work/$t" --at "$t" >/dev/null
done
convert "$work"/2000/frame-00000.png "$work"/12000/frame-00000.png +append -resize 50% "$work/top.png"
convert "$work"/32000/frame-00000.png "$work"/50000/frame-00000.png +append -resize 50% "$work/bottom.png"
convert "$work/top.png" "$work/bottom.png" -append docs/demo.png

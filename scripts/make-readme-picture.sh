#!/usr/bin/env bash
# Renders the README's picture: the demo at 2, 12, 32 and 50 seconds, in a 2 x 2 grid.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for t in 2000 12000 32000 50000; do
  # At 1000 frames a second a frame's file is named for its millisecond.
  build/demo-capture frames "$work" --at "$t" --fps 1000 >/dev/null
done
convert "$work"/frame-02000.png "$work"/frame-12000.png +append -resize 50% "$work/top.png"
convert "$work"/frame-32000.png "$work"/frame-50000.png +append -resize 50% "$work/bottom.png"
convert "$work/top.png" "$work/bottom.png" -append docs/demo.png

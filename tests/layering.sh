#!/usr/bin/env bash
# Includes point one way: each folder of the demo may name only itself and the folders it
# sits on. Fails, naming the file and the include, on any other of the project's includes.
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# The platform makes the two pictures at start-up with the generator in resources/.
declare -A below=(
  [platform]="resources"
  [geometry]="platform"
  [assets]="geometry platform"
  [effects]="assets geometry platform"
  [shell]="effects assets geometry platform"
  [capture]="effects assets geometry platform"
  [web]="platform"
)
# The browser build's process entry starts the desktop's run, so it sits on shell/ too, and
# draws the picture at the canvas's size, as the recorder does at its output's (assets/).
declare -A entry=([web/web_main.cpp]="shell assets")

status=0
for folder in "${!below[@]}"; do
  for file in "$root/$folder"/*.h "$root/$folder"/*.cpp; do
    [ -e "$file" ] || continue
    allowed=" $folder ${below[$folder]} ${entry[${file#"$root"/}]:-} "
    while IFS= read -r line; do
      target=${line#*\"}
      target=${target%%/*}
      if [[ "$allowed" != *" $target "* ]]; then
        echo "${file#"$root"/}: $line ($folder/ may include only:$allowed)"
        status=1
      fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
  done
done
[ "$status" = 0 ] && echo "every include points down"
exit "$status"

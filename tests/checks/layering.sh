#!/usr/bin/env bash
# Includes point one way: each folder of the demo may name only itself and the folders it
# sits on. Fails, naming the file and the include, on any other of the project's includes.
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}

# The platform makes the two pictures at start-up with the generator in resources/; the
# browser backend draws through the GL layer.
declare -A below=(
  [platform]="resources gl_layer"
  [gl_layer]=""
  [geometry]="platform"
  [assets]="geometry platform"
  [effects]="assets geometry platform"
  [shell]="effects assets geometry platform"
  [capture]="effects assets geometry platform"
)

status=0
for folder in "${!below[@]}"; do
  while IFS= read -r file; do
    allowed=" $folder ${below[$folder]} "
    while IFS= read -r line; do
      target=${line#*\"}
      target=${target%%/*}
      if [[ "$allowed" != *" $target "* ]]; then
        echo "${file#"$root"/}: $line ($folder/ may include only:$allowed)"
        status=1
      fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
  done < <(find "$root/$folder" -name '*.h' -o -name '*.cpp')
done
[ "$status" = 0 ] && echo "every include points down"
exit "$status"

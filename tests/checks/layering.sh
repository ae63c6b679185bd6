#!/usr/bin/env bash
# Includes point one way: each folder of the product may name only itself and the folders it
# sits on, and a backend of the seam only the seam and what it draws with. Fails, naming the
# file and the include, on any other of the project's includes, and on a folder of sources
# that the table does not place.
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}

declare -A below=(
  [platform]=""
  [platform/sdl]="platform platform/freetype platform/fluidsynth"
  [platform/freetype]="platform"
  [platform/fluidsynth]="platform"
  [platform/win32]="platform"
  [platform/web]="platform gl_layer"
  [gl_layer]=""
  [resources]="platform"
  [geometry]="platform"
  [context]="assets geometry platform"
  [assets]="context geometry platform"
  [effects]="assets context geometry platform"
  [shell]="effects assets context geometry platform"
  [capture]="effects assets context geometry platform"
  [packaging]=""
)

status=0
while IFS= read -r folder; do
  if [ -z "${below[$folder]+placed}" ]; then
    echo "$folder/: a folder of sources with no place in the layering"
    status=1
  fi
done < <(cd "$root" && find . -path ./tests -prune -o -path './build*' -prune -o \
           -name node_modules -prune -o \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) \
           -printf '%h\n' | sed 's#^\./##' | sort -u)

for folder in "${!below[@]}"; do
  allowed=" $folder ${below[$folder]} "
  for file in "$root/$folder"/*.h "$root/$folder"/*.cpp "$root/$folder"/*.c; do
    [ -e "$file" ] || continue
    while IFS= read -r line; do
      path=${line#*\"}
      path=${path%%\"*}
      target=$folder
      [[ "$path" == */* ]] && target=${path%/*}
      if [[ "$allowed" != *" $target "* ]]; then
        echo "${file#"$root"/}: $line ($folder/ may include only:$allowed)"
        status=1
      fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
  done
done
[ "$status" = 0 ] && echo "every include points down"
exit "$status"

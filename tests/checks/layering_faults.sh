#!/usr/bin/env bash
# The layering check against a copy of the tree with one fault put in at a time: each must
# fail it, named, and the copy without faults must pass.
# Usage: layering_faults.sh [SOURCE_DIR]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=${1:-$(cd "$here/../.." && pwd)}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tree
mkdir "$tree"
(cd "$root" && find . -path ./tests -prune -o -path './build*' -prune -o -name node_modules -prune \
   -o -path ./.git -prune -o -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \
   -o -name CMakeLists.txt \) -print | tar -cf - -T - | tar -xf - -C "$tree")

status=0
if ! out=$(bash "$here/layering.sh" "$tree" 2>&1); then
  echo "FAIL: the copy of the tree without faults fails the check:"
  echo "$out"
  exit 1
fi

# Each case: the file, the line appended to it (or, with -, the line taken out), and what the
# check's failure must say.
cases=(
  "platform/sdl/video.cpp|#include <shell/demo_run.h>|platform/sdl/video.cpp:"
  "effects/timeline.cpp|#include <SDL2/SDL.h>|a system header effects/ may not include"
  "shell/main_loop.cpp|#include <emscripten.h>|shell/main_loop.cpp:"
  "geometry/sphere_mesh.cpp|#include \"assets/cube_list.h\"|geometry/ may include only itself"
  "assets/CMakeLists.txt|target_link_libraries(demo_assets PUBLIC demo_effects)|which assets/ may not use"
  "effects/CMakeLists.txt|target_link_libraries(demo_effects PUBLIC PkgConfig::SDL2)|whose <SDL2/SDL.h> effects/ may not include"
  "context/CMakeLists.txt|target_link_libraries(demo_context PUBLIC demo_port)|only a program may"
  "resources/embedded_files.cpp|-#include <strings.h>|resources is allowed <strings.h>, which it does not include"
  "newroom/stray.cpp|int Stray;|newroom/: a folder of sources with no place"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$entry"
  mkdir -p "$(dirname "$tree/$file")"
  touch "$tree/$file"
  cp "$tree/$file" "$scratch/saved"
  if [[ "$line" == -* ]]; then
    grep -vxF -- "${line#-}" "$scratch/saved" >"$tree/$file"
  else
    printf '%s\n' "$line" >>"$tree/$file"
  fi
  if out=$(bash "$here/layering.sh" "$tree" 2>&1); then
    echo "FAIL: $file with '$line' passes the check"
    status=1
  elif [[ "$out" != *"$expected"* ]]; then
    echo "FAIL: $file with '$line' fails the check without saying '$expected':"
    echo "$out"
    status=1
  else
    echo "ok: $file with '$line' fails: $(grep -F -- "$expected" <<<"$out" | head -1)"
  fi
  cp "$scratch/saved" "$tree/$file"
  [ -s "$tree/$file" ] || rm -rf "$tree/newroom"
done
exit "$status"

#!/usr/bin/env bash
# The house's layering, held three ways, each against one table:
# - includes, in either form, point down: a folder of the product names only itself and the
#   rooms its row of `uses` lists;
# - system headers stay where they belong: beyond the C++ standard library's, a file includes
#   only the headers its folder's row of `system` lists, and those its own row adds (SDL only
#   in its port, windows.h only in its, emscripten's only in the browser's port and entry);
# - the build ties no more than the code does: a library that a folder's CMakeLists.txt
#   declares links only the modules of rooms its folder uses and the system libraries whose
#   headers it may include; a program, any module at or below its folder.
# Every entry of the table is used: a room or a header it allows and the code does not use
# fails too, as does a folder of sources the table does not place. Each failure names the file
# and the line.
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}

declare -A uses=(
  [platform]=""
  [platform/freetype]="platform"
  [platform/fluidsynth]="platform"
  [platform/null]="platform"
  [platform/sdl]="platform platform/fluidsynth platform/freetype"
  [platform/win32]="platform"
  [platform/web]="platform gl_layer"
  [gl_layer]=""
  [resources]="platform"
  [geometry]=""
  [assets]="geometry platform"
  [context]="assets geometry platform"
  [effects]="context assets geometry"
  [shell]="effects context platform"
  [capture]="effects context assets platform"
  [packaging]=""
)

declare -A system=(
  [platform]=""
  [platform/freetype]="GL/gl.h fontconfig/fontconfig.h ft2build.h"
  [platform/fluidsynth]="fluidsynth.h fcntl.h pthread.h sys/stat.h unistd.h"
  [platform/null]="GL/gl.h GL/glu.h"
  [platform/sdl]="SDL2/SDL.h SDL2/SDL_syswm.h wayland-client.h GL/gl.h dlfcn.h fcntl.h poll.h sched.h stdlib.h sys/prctl.h sys/socket.h sys/un.h sys/wait.h unistd.h"
  [platform/win32]="windows.h mmsystem.h GL/gl.h"
  [platform/web]="emscripten.h emscripten/html5.h GL/gl.h"
  [gl_layer]="GL/gl.h GL/glext.h GL/glu.h"
  [resources]="strings.h"
  [geometry]=""
  [assets]="GL/gl.h GL/glu.h"
  [context]="GL/gl.h GL/glu.h"
  [effects]="GL/gl.h"
  [shell]=""
  [shell/main.cpp]="fpu_control.h malloc.h"
  [shell/web_main.cpp]="emscripten.h emscripten/html5.h"
  [shell/command_line.cpp]="io.h unistd.h"
  [capture]="png.h zlib.h strings.h emmintrin.h GL/gl.h dirent.h fcntl.h getopt.h poll.h sched.h signal.h sys/file.h sys/prctl.h sys/stat.h sys/syscall.h sys/types.h sys/wait.h time.h unistd.h"
  [packaging]="png.h dirent.h"
)

# The system library each imported target of the build stands for, by the header it brings.
declare -A library_header=(
  [PkgConfig::SDL2]="SDL2/SDL.h" [PkgConfig::WAYLAND]="wayland-client.h"
  [PkgConfig::FLUIDSYNTH]="fluidsynth.h" [PkgConfig::FREETYPE]="ft2build.h"
  [PkgConfig::FONTCONFIG]="fontconfig/fontconfig.h" [PkgConfig::PNG]="png.h"
  [PkgConfig::GLU]="GL/glu.h" [OpenGL::GL]="GL/gl.h" [demo_gl]="GL/gl.h"
  [opengl32]="GL/gl.h" [glu32]="GL/glu.h" [gdi32]="windows.h" [user32]="windows.h"
  [winmm]="mmsystem.h" [kernel32]="windows.h"
)

status=0
fail() {
  echo "$*"
  status=1
}
declare -A used=()

# The rooms of the product: every folder with sources, outside the tests and the builds.
mapfile -t folders < <(cd "$root" && find . -path ./tests -prune -o -path './build*' -prune -o \
  -name node_modules -prune -o -path ./.git -prune -o \
  \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -printf '%h\n' | sed 's#^\./##' | sort -u)
for folder in "${folders[@]}"; do
  [ -n "${uses[$folder]+placed}" ] || fail "$folder/: a folder of sources with no place in the layering"
done

is_room() { [ -n "${uses[$1]+placed}" ]; }

for folder in "${!uses[@]}"; do
  for file in "$root/$folder"/*.h "$root/$folder"/*.cpp "$root/$folder"/*.c; do
    [ -e "$file" ] || continue
    relative=${file#"$root"/}
    allowed_system=" ${system[$folder]-} ${system[$relative]-} "
    while IFS=: read -r number line; do
      path=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*)[">].*/\1/' <<<"$line")
      target=$folder
      [[ "$path" == */* ]] && target=${path%/*}
      if [[ "$line" == *\"* ]] || { [[ "$path" == */* ]] && is_room "$target"; }; then
        [ "$target" = "$folder" ] && continue
        if [[ " ${uses[$folder]} " == *" $target "* ]]; then
          used[$folder $target]=1
        else
          fail "$relative:$number: $line ($folder/ may include only itself and: ${uses[$folder]:-nothing})"
        fi
      elif [[ "$path" == */* || "$path" == *.h ]]; then
        if [[ "$allowed_system" == *" $path "* ]]; then
          used[$folder <$path>]=1
          used[$relative <$path>]=1
        else
          fail "$relative:$number: $line (a system header $folder/ may not include)"
        fi
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$file")
  done
done

# The folder a module of the build belongs to, by its name.
module_folder() {
  local name=$1
  case "$name" in
    demo_port) echo platform/"*" ;;
    demo_port_*) echo "platform/${name#demo_port_}" ;;
    gl_layer | gl_layer_calls) echo gl_layer ;;
    demo_*)
      if is_room "${name#demo_}"; then echo "${name#demo_}"; else echo "platform/${name#demo_}"; fi ;;
  esac
}

# Whether a program of folder may link a module of room: any room its own reaches down to,
# and where that takes in the seam, everything that serves it (the ports and their rooms,
# the embedded files).
reaches() {
  local folder=$1 room=$2 seen=" " todo=$1 next
  while [ -n "$todo" ]; do
    next=""
    for f in $todo; do
      [[ "$seen" == *" $f "* ]] && continue
      seen+="$f "
      next+=" ${uses[$f]-}"
    done
    todo=$next
  done
  [[ "$seen" == *" $room "* ]] && return 0
  [[ "$seen" == *" platform "* && ("$room" == platform/* || "$room" == resources) ]]
}

for folder in "${!uses[@]}"; do
  build="$root/$folder/CMakeLists.txt"
  [ -e "$build" ] || continue
  # Each target_link_libraries call on one line, with the line it starts on.
  programs=" $(grep -oE 'add_executable\([A-Za-z0-9_-]+' "$build" | sed 's/add_executable(//' | tr '\n' ' ') "
  while IFS=$'\t' read -r number call; do
    words=$(sed -E 's/target_link_libraries\(//; s/\)[[:space:]]*$//; s/\$<TARGET_OBJECTS:([A-Za-z0-9_]+)>/\1/g' <<<"$call")
    read -r target rest <<<"$words"
    program=0
    [[ "$programs" == *" $target "* ]] && program=1
    for item in $rest; do
      case "$item" in PUBLIC | PRIVATE | INTERFACE) continue ;; esac
      if [ -n "${library_header[$item]+known}" ]; then
        header=${library_header[$item]}
        if [[ " ${system[$folder]-} " == *" $header "* ]]; then
          used[$folder <$header>]=1
        elif [ "$program" = 0 ]; then
          fail "$folder/CMakeLists.txt:$number: $target links $item, whose <$header> $folder/ may not include"
        fi
        continue
      fi
      room=$(module_folder "$item")
      [ -n "$room" ] || continue
      if [ "$program" = 1 ]; then
        if [ "$room" != "platform/*" ] && ! reaches "$folder" "$room"; then
          fail "$folder/CMakeLists.txt:$number: the program $target links $item, of $room/, which $folder/ does not reach"
        fi
      elif [ "$room" = "$folder" ]; then
        continue
      elif [ "$room" = "platform/*" ]; then
        fail "$folder/CMakeLists.txt:$number: $target links the port; only a program may"
      elif [[ " ${uses[$folder]} " == *" $room "* ]]; then
        used[$folder $room]=1
      else
        fail "$folder/CMakeLists.txt:$number: $target links $item, of $room/, which $folder/ may not use"
      fi
    done
  done < <(awk '
    /target_link_libraries\(/ { collecting = 1; start = NR; text = "" }
    collecting { text = text " " $0; if ($0 ~ /\)[[:space:]]*$/) { gsub(/[[:space:]]+/, " ", text); sub(/^ /, "", text); print start "\t" text; collecting = 0 } }
  ' "$build")
done

# Nothing allowed that nothing uses.
for folder in "${!uses[@]}"; do
  for room in ${uses[$folder]}; do
    [ -n "${used[$folder $room]+yes}" ] || fail "$folder/ is allowed $room/, which neither its code nor its build uses"
  done
done
for key in "${!system[@]}"; do
  for header in ${system[$key]}; do
    [ -n "${used[$key <$header>]+yes}" ] || fail "$key is allowed <$header>, which it does not include"
  done
done

if [ "$status" = 0 ]; then
  echo "every include points down, every system header is where it belongs, every tie of the build is one the code makes:"
  for folder in $(printf '%s\n' "${!uses[@]}" | sort); do
    printf '  %-20s uses %s\n' "$folder/" "${uses[$folder]:-nothing}"
  done
fi
exit "$status"

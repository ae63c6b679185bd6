#!/usr/bin/env bash
# The GL layer's files call each other one way only: from the objects of its target, which
# file calls which, and no circle among them. Fails naming a circle it finds; a pair of
# objects that call each other must fail the same check.
# Usage: check_layer_files.sh CXX OBJECT...
set -uo pipefail
cxx=$1
shift

# Prints the first circle among the objects' files, or how many files and references there
# are; false on a circle.
check() {
  local -A owner=() edges=() state=()
  local names=() path=() object name symbol target references=0
  for object in "$@"; do
    name=$(basename "$object" .o)
    name=${name%.cpp}
    names+=("$name")
    while read -r symbol; do owner[$symbol]=$name; done < <(nm -g --defined-only "$object" | awk '{print $3}')
  done
  for object in "$@"; do
    name=$(basename "$object" .o)
    name=${name%.cpp}
    while read -r symbol; do
      target=${owner[$symbol]:-}
      if [ -n "$target" ] && [ "$target" != "$name" ]; then
        edges[$name]+=" $target"
        references=$((references + 1))
      fi
    done < <(nm -u "$object" | awk '{print $2}')
  done
  # Depth first; a file met again while it is on the path closes a circle.
  visit() {
    local file=$1 next k
    state[$file]=open
    path+=("$file")
    for next in ${edges[$file]:-}; do
      if [ "${state[$next]:-}" = open ]; then
        for ((k = 0; k < ${#path[@]}; ++k)); do [ "${path[k]}" = "$next" ] && break; done
        echo "a circle among the layer's files: ${path[*]:k} $next"
        return 1
      fi
      if [ -z "${state[$next]:-}" ]; then visit "$next" || return 1; fi
    done
    state[$file]=done
    unset 'path[${#path[@]}-1]'
  }
  for name in "${names[@]}"; do
    if [ -z "${state[$name]:-}" ]; then visit "$name" || return 1; fi
  done
  echo "${#names[@]} files, $references references between them, one way only"
}

[ "$#" -gt 1 ] || { echo "usage: check_layer_files.sh CXX OBJECT..."; exit 2; }
check "$@" || exit 1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf 'void Back();\nvoid There() { Back(); }\n' >"$scratch/there.cpp"
printf 'void There();\nvoid Back() { There(); }\n' >"$scratch/back.cpp"
"$cxx" -c "$scratch/there.cpp" -o "$scratch/there.o" && "$cxx" -c "$scratch/back.cpp" -o "$scratch/back.o"
if check "$scratch/there.o" "$scratch/back.o" >"$scratch/out"; then
  echo "FAIL: two files that call each other passed the check"
  exit 1
fi
grep -q 'circle' "$scratch/out"
echo "ok: two files that call each other fail the check: $(cat "$scratch/out")"

#!/usr/bin/env bash
# The browser build's check that only the GL layer calls WebGL: it passes the build's own
# objects outside the layer (the list the build checks) and fails an object that calls gl*
# entry points itself, naming them.
# Usage: check_gl_calls.sh CHECK OBJECTS_LIST EMXX NM
set -euo pipefail
check_script=$1 objects_list=$2 emxx=$3 nm=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
check() {
  cmake -DNM="$nm" -DOBJECTS="$1" -DSTAMP="$scratch/stamp" -P "$check_script"
}

objects=$(grep . "$objects_list" | tr '\n' ';')
check "$objects" >/dev/null
echo "ok: the demo's $(echo "$objects" | tr ';' '\n' | grep -c .) objects call no gl* entry point themselves"

printf '#include <GL/gl.h>\nvoid Stray() { glClear(GL_COLOR_BUFFER_BIT); glRotatef(1, 0, 0, 1); }\n' >"$scratch/stray.cpp"
NODE_PATH=/usr/share/nodejs "$emxx" -c "$scratch/stray.cpp" -o "$scratch/stray.o"
if check "$objects$scratch/stray.o" >"$scratch/out" 2>&1; then
  echo "FAIL: an object calling glClear and glRotatef passed the check"
  exit 1
fi
grep -q 'stray.o: glClear' "$scratch/out" && grep -q 'stray.o: glRotatef' "$scratch/out"
echo "ok: an object calling glClear and glRotatef itself fails the check, which names both"

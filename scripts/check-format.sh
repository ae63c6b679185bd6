#!/usr/bin/env bash
# Checks that the C and C++ sources are laid out as .clang-format says, naming each file that
# is not; --fix rewrites them in place. Debian 12's clang-format 14 is the reference: other
# versions may lay out a few constructs differently.
# usage: scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$format" ] || { echo "check-format: no clang-format; scripts/install-deps.sh --test installs it" >&2; exit 1; }
# Files with JavaScript inside emscripten's macros are left out: clang-format takes that
# JavaScript for C++ and breaks it (an arrow "=>" becomes "= >").
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' | xargs grep -L -E '\bEM_(ASYNC_)?(JS|ASM)')

if [ "${1:-}" = --fix ]; then
  "$format" -i "${files[@]}"
  echo "check-format: formatted ${#files[@]} files with $("$format" --version)"
  exit 0
fi

status=0
for file in "${files[@]}"; do
  if ! "$format" "$file" | cmp -s - "$file"; then
    echo "not formatted: $file"
    "$format" "$file" | diff -u "$file" - | head -n 20 || true
    status=1
  fi
done
if [ "$status" = 0 ]; then
  echo "check-format: ${#files[@]} files as .clang-format lays them out"
else
  echo "check-format: run scripts/check-format.sh --fix" >&2
fi
exit "$status"

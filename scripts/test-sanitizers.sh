#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan and
# runs the unit, shell and GL tests, the reference frames, a contact sheet of the whole
# timeline and short whole runs of the demo on Xvfb and on weston on it. Any report, leaks
# included, fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO_SANITIZE=ON -DDEMO_WERROR="$werror"
cmake --build build-asan -j"$(nproc)"

# Reports go to files as well as failing their process, so that none is lost in a log.
reports=$PWD/build-asan/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/leaks.supp:print_suppressions=0"
# SDL loads the GL libraries itself and unloads them on close, before the leak check at exit
# runs; that leaves the driver's memory pointed to from nowhere and its stacks without names.
# Loaded first they stay to the end, and what the driver really leaks can be named. The
# sanitizer runtime then no longer comes first in the load order, which is harmless here.
libs=/usr/lib/$(gcc -print-multiarch)
export LD_PRELOAD="$libs/libEGL.so.1 $libs/libGL.so.1 $libs/libEGL_mesa.so.0 $libs/dri/swrast_dri.so"
ASAN_OPTIONS+=":verify_asan_link_order=0"

status=0
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -E '^e2e_' || status=1
build-asan/demo-capture sheet build-asan/timeline-sheet.png --count 24 --columns 6 || status=1
# Whole short runs of the real demo on a display, on Xvfb and on weston, each ended by Escape
# and by a signal.
for display in x11 wayland; do
  for ending in escape signal; do
    DEMO=$PWD/build-asan/demo bash tests/sanitizers/display_run.sh "$display" "$ending" || status=1
  done
done

if [ -n "$(ls -A "$reports")" ]; then
  echo "sanitizer reports:"
  for report in "$reports"/*; do
    echo "== $report"
    cat "$report"
  done
  status=1
fi
[ "$status" -eq 0 ] && echo "sanitizer build: no reports"
exit "$status"

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz and runs each for a bounded time
# (FUZZ_SECONDS, 60 unless set), all at once, on a copy of its committed seed corpus.
# A crash, a leak, a timeout or running out of memory fails the run; the input that did it
# stays in build-fuzz/artifacts/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
seconds=${FUZZ_SECONDS:-60}
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO_FUZZ=ON -DDEMO_WERROR="$werror" \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz -j"$(nproc)" --target fuzz_targets

export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/leaks.supp:print_suppressions=0"
export SDL_VIDEODRIVER=offscreen
targets=(bmp_texture music_file capture_options)
pids=()
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  artifacts=build-fuzz/artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  # Standard error is closed for the target itself (the loader says why it refuses each
  # image); libFuzzer and the sanitizers keep a copy of it for their reports.
  build-fuzz/tests/fuzz/${target}_fuzz -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -close_fd_mask=2 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$corpus" "tests/fuzz/corpus/$target" \
      > "build-fuzz/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz $target: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "build-fuzz/$target.log"), no finding"
  else
    status=1
    echo "fuzz $target FAILED; the end of build-fuzz/$target.log:"
    tail -n 60 "build-fuzz/$target.log"
    echo "inputs kept in build-fuzz/artifacts/$target/:"
    ls -l "build-fuzz/artifacts/$target/"
  fi
done
exit "$status"

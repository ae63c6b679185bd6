# Builds that check the code instead of shipping it: DEMO_SANITIZE puts AddressSanitizer and
# UndefinedBehaviorSanitizer into everything; DEMO_FUZZ (clang) adds libFuzzer's coverage and
# builds the fuzz targets. Both drop the size options, which only the shipped demo needs.
option(DEMO_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(DEMO_FUZZ "Build the libFuzzer targets (clang only), sanitizers included" OFF)

set(DEMO_CHECKED_BUILD OFF)
if(DEMO_SANITIZE OR DEMO_FUZZ)
  set(DEMO_CHECKED_BUILD ON)
  # Any report stops the process with a failure; nothing is left to a log line.
  set(SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${SANITIZER_FLAGS} -fno-omit-frame-pointer -g)
  add_link_options(${SANITIZER_FLAGS})
  list(REMOVE_ITEM DEMO_COMPILE_OPTIONS -Os -fno-asynchronous-unwind-tables
       -ffunction-sections -fdata-sections)
  list(APPEND DEMO_COMPILE_OPTIONS -O1)
endif()

if(DEMO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "DEMO_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  # Coverage for libFuzzer in every object; only the fuzz targets link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

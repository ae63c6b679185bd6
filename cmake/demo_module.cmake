# The port the build runs on, and what every module of the demo is built with on it.
#
# One setting picks the port: sdl (Linux, the default), win32 (the mingw toolchain's default)
# or web (emscripten's); null builds the demo on the port with no display, no sound and a
# fake clock. Each module is one folder's library, declared in that folder's CMakeLists.txt
# with demo_module(); a program links every module it runs directly, as object files carry
# no modules of their own with them.
if(EMSCRIPTEN)
  set(DEMO_PLATFORM_DEFAULT web)
elseif(WIN32)
  set(DEMO_PLATFORM_DEFAULT win32)
else()
  set(DEMO_PLATFORM_DEFAULT sdl)
endif()
set(DEMO_PLATFORM ${DEMO_PLATFORM_DEFAULT} CACHE STRING "The port the demo runs on: sdl, win32, web or null")
set_property(CACHE DEMO_PLATFORM PROPERTY STRINGS sdl win32 web null)

# The demo's own code: warnings clean, no exceptions or RTTI, optimised for size (a 64K
# demo; the per-frame work loses under a tenth to it), and every routine in a section of
# its own so that the linker keeps only what is called.
set(DEMO_WARNINGS -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion)
if(DEMO_PLATFORM STREQUAL web)
  # The module is linked small (platform/web/); its code is compiled for speed.
  set(DEMO_COMPILE_OPTIONS -O2 ${DEMO_WARNINGS} -fno-exceptions -fno-rtti)
elseif(DEMO_PLATFORM STREQUAL win32)
  # As on Linux but for data sections: mingw's GCC then puts the zeroed arrays (the meshes,
  # some 450 KB) into the file instead of leaving them to the loader.
  set(DEMO_COMPILE_OPTIONS -Os ${DEMO_WARNINGS} -fno-exceptions -fno-rtti
      -fno-asynchronous-unwind-tables -ffunction-sections)
  # Only the parts of windows.h that the port calls.
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)
else()
  set(DEMO_COMPILE_OPTIONS -Os ${DEMO_WARNINGS} -fno-exceptions -fno-rtti
      -fno-asynchronous-unwind-tables -ffunction-sections -fdata-sections -fno-plt)
endif()

# The checked builds (sanitizers, fuzz targets) leave out the size options and the stripping.
include(${CMAKE_CURRENT_LIST_DIR}/checked_builds.cmake)
# The Linux demo is optimised across its files as it links. The objects also carry ordinary
# code, for the recorder and the tests that link them as they are.
if(NOT DEMO_CHECKED_BUILD AND (DEMO_PLATFORM STREQUAL sdl OR DEMO_PLATFORM STREQUAL null))
  list(APPEND DEMO_COMPILE_OPTIONS -flto=auto -ffat-lto-objects)
endif()

# The GL 1.1 the demo draws with: the system's on the desktop, the GL layer over WebGL in the
# browser (gl_layer/, which forces its renaming header into each source that draws), and on
# the null port its own, which draws nothing.
add_library(demo_gl INTERFACE)
if(DEMO_PLATFORM STREQUAL null)
elseif(DEMO_PLATFORM STREQUAL web)
  target_link_libraries(demo_gl INTERFACE gl_layer_calls)
elseif(DEMO_PLATFORM STREQUAL win32)
  target_link_libraries(demo_gl INTERFACE opengl32 glu32)
else()
  find_package(OpenGL REQUIRED COMPONENTS OpenGL)
  pkg_check_modules(GLU REQUIRED IMPORTED_TARGET GLOBAL glu)
  target_link_libraries(demo_gl INTERFACE OpenGL::GL PkgConfig::GLU)
endif()

# demo_module(NAME SOURCE...): the library demo_NAME of the calling folder's sources. The
# folder then names the modules it uses with target_link_libraries, which
# tests/checks/layering.sh holds to the rooms its includes may name.
function(demo_module name)
  add_library(demo_${name} OBJECT ${ARGN})
  target_include_directories(demo_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(demo_${name} PRIVATE ${DEMO_COMPILE_OPTIONS})
endfunction()

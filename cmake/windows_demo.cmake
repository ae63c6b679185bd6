# demo.exe: the same shell, scenes and timeline as the Linux demo on the Win32 backend,
# linked against nothing but the system's own libraries (GL, GLU, GDI, USER, multimedia,
# kernel) and the C runtime that every Windows has.
file(GLOB RENDER_SOURCES CONFIGURE_DEPENDS assets/*.cpp geometry/*.cpp effects/*.cpp)
file(GLOB WIN32_SOURCES CONFIGURE_DEPENDS platform/win32/*.cpp)

add_executable(demo WIN32 shell/main.cpp shell/command_line.cpp shell/main_loop.cpp
               shell/demo_window.cpp shell/music.cpp ${RENDER_SOURCES} ${WIN32_SOURCES}
               resources/embedded_files.cpp)
target_include_directories(demo PRIVATE ${CMAKE_SOURCE_DIR})
# The Linux demo's size options, but for data sections: mingw's GCC then puts the zeroed
# arrays (the meshes, some 450 KB) into the file instead of leaving them to the loader.
# Only the parts of windows.h that the backend calls.
target_compile_options(demo PRIVATE -Os -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion
    -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -ffunction-sections)
target_compile_definitions(demo PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX DEMO_VERSION="${PROJECT_VERSION}")
# GCC's and the C++ library's helpers linked in, never as DLLs beside the executable. No
# link time in the PE header, so that one source gives the same bytes in any tree.
target_link_options(demo PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--gc-sections
                    -Wl,--build-id=none -Wl,--no-insert-timestamp -s)
target_link_libraries(demo PRIVATE opengl32 glu32 gdi32 user32 winmm kernel32)

# The soundtrack goes beside the executable, as it goes beside it on Windows.
if(EXISTS ${CMAKE_SOURCE_DIR}/resources/music.mid)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/music.mid
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/resources/music.mid
            ${CMAKE_BINARY_DIR}/music.mid
    DEPENDS ${CMAKE_SOURCE_DIR}/resources/music.mid
    VERBATIM)
  add_custom_target(demo_music ALL DEPENDS ${CMAKE_BINARY_DIR}/music.mid)
endif()

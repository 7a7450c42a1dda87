# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread
# model, for std::thread and std::mutex). Everything is linked statically: the
# executable needs no DLL beyond Windows' own (no libstdc++, libgcc or
# winpthread DLL beside it).
#   cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PLUMBO_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${PLUMBO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PLUMBO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${PLUMBO_MINGW}-windres)
set(CMAKE_AR ${PLUMBO_MINGW}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${PLUMBO_MINGW}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${PLUMBO_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Unicode Win32 calls by default, no min/max macros, Windows 7 and later, M_PI.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601 _USE_MATH_DEFINES)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Programs built here run through wine (test discovery, CTest).
find_program(PLUMBO_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT PLUMBO_WINE64)
  find_program(PLUMBO_WINE64 NAMES wine64 wine)
endif()
if(PLUMBO_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PLUMBO_WINE64})
endif()

# zlib (for the PNG pictures of the icon tools and the tests) from Debian's
# libz-mingw-w64-dev, linked in, not as zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

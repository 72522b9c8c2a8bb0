# Cross build for 32-bit Windows with Debian's mingw-w64 (posix threads: GoogleTest needs
# std::thread and std::mutex). Tests and the host run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(KT_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${KT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KT_MINGW_TRIPLE}-windres)

# Doubles in double precision, as on x86-64 and as with MSVC's default /arch:SSE2, not in the
# x87's extended precision: values and listings then agree with the Linux build's.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

set(CMAKE_FIND_ROOT_PATH /usr/${KT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own runtime (libgcc, libstdc++, winpthread) goes into every module, so that a
# module imports only the platform's DLLs and the system's.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Test discovery and ctest run the Windows programs through wine, in a throw-away prefix of
# the build's own, never the user's ~/.wine.
find_program(KT_WINE wine)
set(KT_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "Wine prefix for the Windows tests")
if(KT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${KT_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${KT_WINE})
else()
  message(STATUS "wine not found: the Windows test programs cannot be listed or run here")
endif()

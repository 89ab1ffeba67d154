# Cross build for 64-bit Windows with Debian's mingw-w64, the POSIX-threads variant (std::thread
# and std::mutex need it): apt-get install g++-mingw-w64-x86-64-posix. scripts/windows.sh uses it:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#       -DTESSAVO_WINDOW=OFF [-DTESSAVO_WINDOWS_DEPS=PREFIX]
# TESSAVO_WINDOWS_DEPS is where the libraries built for Windows are installed (pugixml,
# GoogleTest); Debian's own Windows builds (zlib: libz-mingw-w64-dev) are found where Debian puts
# them. The tests run under wine when it is there.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TESSAVO_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TESSAVO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSAVO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TESSAVO_MINGW}-windres)

# Libraries and headers for Windows only; programs (cmake, wine) from the build machine.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESSAVO_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${TESSAVO_MINGW} ${TESSAVO_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wine64 package puts the loader outside PATH.
find_program(TESSAVO_WINE NAMES wine64 wine HINTS /usr/lib/wine)

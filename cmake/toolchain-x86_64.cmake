# Cross-compiling for x86_64 Windows with Debian's MinGW-w64 (posix threading model).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# The 64-bit build is the one that runs here: ctest starts its executables under Wine.
execute_process(COMMAND sh -c "dpkg -L wine64 2>/dev/null | grep 'wine/wine64$' | head -n 1"
                OUTPUT_VARIABLE TAPESTRA_WINE64 OUTPUT_STRIP_TRAILING_WHITESPACE)
if(TAPESTRA_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TAPESTRA_WINE64})
endif()

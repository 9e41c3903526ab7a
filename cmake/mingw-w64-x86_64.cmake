# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, the POSIX
# threads flavour (g++-mingw-w64-x86-64-posix), which std::thread needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MURK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MURK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MURK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${MURK_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MURK_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Programs built here run under Wine: ctest, and the tests' discovery.
find_program(MURK_WINE NAMES wine wine64)
if(MURK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MURK_WINE})
endif()

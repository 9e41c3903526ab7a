# What the Windows build (MinGW-w64, the `windows` preset) takes of the
# sources, and how it links.
#
# src/platform/windows has the files' layer. The console and the program
# entry still make POSIX calls of their own, and seats need POSIX sockets:
# those files are left out, and with them the game itself, until the console
# has a layer for Windows. What is left is built, and its tests run under
# Wine.
set(MURK_POSIX_ONLY
  src/console/charset.cpp src/console/jobcontrol.cpp src/console/keyboardbuffer.cpp
  src/console/keyboardpause.cpp src/console/keybykey.cpp src/console/screenbuffer.cpp
  src/console/session.cpp src/console/sidework.cpp src/console/signalhandler.cpp
  src/console/terminalcaps.cpp src/console/terminalsize.cpp src/console/wakeup.cpp
  src/console/writeall.cpp src/flow/game.cpp src/flow/programentry.cpp)
list(TRANSFORM MURK_POSIX_ONLY PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
list(REMOVE_ITEM MURK_SOURCES ${MURK_POSIX_ONLY})
list(FILTER MURK_SOURCES EXCLUDE REGEX "/src/seats/")
set(MURK_GAME OFF)

# Windows 10 and later; localtime_r as POSIX has it.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 _POSIX_THREAD_SAFE_FUNCTIONS)
# Statically linked: the C++ runtime, libgcc and winpthread go into each
# program, which then needs only the DLLs Windows ships.
add_link_options(-static -static-libgcc -static-libstdc++)
link_libraries(advapi32)

# What the Windows build (MinGW-w64, the `windows` preset) takes of the
# sources, and how it links.
#
# src/platform/windows has the files' layer, the streams' writes and the
# console's services (its modes, keys, waits, Ctrl-C). Until the seats'
# services have a Windows side, the game itself is left out, and with it the
# seats and the two files of the game that start them. What is left is built,
# and its tests run under Wine. No terminal type is found in a
# database here (src/platform/windows/terminaltypes.cpp): the game uses the
# xterm-like set.
set(MURK_POSIX_ONLY src/flow/game.cpp src/flow/programentry.cpp)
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

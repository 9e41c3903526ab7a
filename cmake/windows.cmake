# What the Windows build (MinGW-w64, the `windows` preset) takes of the
# sources, and how it links.
#
# src/platform/windows has the files' layer, the streams' writes and the
# console's services (its modes, keys, waits, Ctrl-C). The seats' services
# answer that they cannot be had here, and the game says so for --host and
# --join. No terminal type is found in a database here
# (src/platform/windows/terminaltypes.cpp): the game uses the xterm-like set.

# Windows 10 and later; localtime_r as POSIX has it.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 _POSIX_THREAD_SAFE_FUNCTIONS)
# Statically linked: the C++ runtime, libgcc and winpthread go into each
# program, which then needs only the DLLs Windows ships.
add_link_options(-static -static-libgcc -static-libstdc++)
link_libraries(advapi32 bcrypt)

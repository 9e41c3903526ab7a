# The Windows build's tests, run under Wine: those of the code it builds
# (see cmake/windows.cmake) that need no POSIX terminal, pseudo-terminal,
# user or group, and the Windows layer's own (*_windows_test.cpp). Most
# tests of the screens and the game drive them through the support in
# tests/support, which needs a POSIX system; the POSIX-only cases of the
# files and the journal are in *_posix_test.cpp.
set(MURK_TEST_SOURCES
  cards/linkedlist_test.cpp cards/rand31_test.cpp
  console/cp437_test.cpp console/lineeditor_test.cpp table/linerecorder_test.cpp
  console/screenmodel_test.cpp console/suspendnotice_test.cpp
  platform/files_test.cpp platform/keys_windows_test.cpp platform/playerfolder_test.cpp platform/wait_windows_test.cpp
  records/journal_test.cpp records/journalfile_test.cpp records/rolltext_test.cpp
  screens/pictures_test.cpp)
add_executable(murk_tests ${MURK_TEST_SOURCES})
target_include_directories(murk_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# The checkout as Wine shows it: its drive Z: is the Linux root.
target_compile_definitions(murk_tests PRIVATE MURK_SOURCE_DIR="Z:${PROJECT_SOURCE_DIR}")
target_link_libraries(murk_tests PRIVATE murkcore murk_testdata GTest::gtest GTest::gtest_main
  GTest::gmock)
# One ctest entry for the whole program: each start of Wine costs more than
# most tests take.
add_test(NAME windows_unit COMMAND murk_tests)
set_tests_properties(windows_unit PROPERTIES LABELS "windows;unit" TIMEOUT 600)

# murk.exe from its zip against the Linux game (MURK_LINUX_GAME), under Wine:
# tests/windows/run.sh builds both and the zip first.
find_program(MURK_PYTHON NAMES python3 REQUIRED)
add_test(NAME windows_games
  COMMAND ${MURK_PYTHON} ${PROJECT_SOURCE_DIR}/tests/e2e/windows_games_test.py
          ${PROJECT_BINARY_DIR}/murk-${PROJECT_VERSION}-windows-x86_64.zip -v)
set_tests_properties(windows_games PROPERTIES LABELS "windows;e2e" TIMEOUT 900)

# One game of murk.exe on a terminal under Wine (tmux), the console's own
# paths: its keys, its size, its modes and code pages, its control handler.
# The helper stands in for a shell that keeps the console, and resizes it.
add_executable(murk_console_helper windows/consolehelper.cpp)
target_link_options(murk_console_helper PRIVATE -municode)
add_test(NAME windows_console
  COMMAND ${MURK_PYTHON} ${PROJECT_SOURCE_DIR}/tests/e2e/windows_console_test.py
          ${PROJECT_BINARY_DIR}/murk-${PROJECT_VERSION}-windows-x86_64.zip
          $<TARGET_FILE:murk_console_helper> -v)
set_tests_properties(windows_console PROPERTIES LABELS "windows;e2e" TIMEOUT 300)

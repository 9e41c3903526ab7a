# The Windows zip: `cmake --build --preset windows --target package` makes
# murk-VERSION-windows-x86_64.zip, one folder holding murk.exe, the data
# files beside it, LICENSE and README.txt (doc/windows-readme.txt). Started in
# that folder, the game plays there.
if(NOT TARGET murk)
  message(STATUS "The console has no Windows layer yet: murk.exe and its zip are left out")
  return()
endif()
install(TARGETS murk RUNTIME DESTINATION .)
install(FILES
  data/boardinfo.dat data/graphic_murk.dat data/graphic_suspects.dat
  data/graphic_protection.dat data/graphic_instructions.dat data/graphic_winner.dat
  data/winners.dat data/notebook.txt
  DESTINATION .)
install(FILES LICENSE DESTINATION .)
install(FILES doc/windows-readme.txt DESTINATION . RENAME README.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME murk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME murk-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The Debian package: `cpack -G DEB` in the build folder makes
# murk_VERSION-1_ARCH.deb from the installed layout, under /usr, laid out by
# debian-layout.cmake as Debian's games are.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME murk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Packaged from the sources, not a native Debian package: revision 1.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_CONTACT "${MURK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "murder-mystery deduction board game for the terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "Mr. Lyman has been found dead in his mansion, and the computer has secretly\n"
    "chosen who did it, with what and where. One to six players share one\n"
    "terminal and keyboard, walk the mansion, make suggestions that the others'\n"
    "cards disprove, and win by naming all three in an accusation.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MURK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library versions come from dpkg-shlibdeps where it can be run.
find_program(MURK_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(MURK_FILE file)
if(MURK_DPKG_SHLIBDEPS AND MURK_FILE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libtinfo6")
endif()
# Debian keeps its games in /usr/games, its manual pages and changelogs
# compressed; `cmake --install` leaves the launcher in MURK_LAUNCHER_DIR and
# the manual as it is.
file(RELATIVE_PATH LAUNCHER_TO_LIBEXEC "/games" "/${CMAKE_INSTALL_LIBEXECDIR}/murk")
file(RELATIVE_PATH LAUNCHER_TO_SHARE "/games" "/${CMAKE_INSTALL_DATADIR}/murk")
configure_file(${PROJECT_SOURCE_DIR}/scripts/murk.in ${PROJECT_BINARY_DIR}/launcher-games/murk
               @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/doc/changelog.Debian ${PROJECT_BINARY_DIR}/changelog.Debian
               @ONLY)
set(CPACK_MURK_LAUNCHER_DIR "${MURK_LAUNCHER_DIR}")
set(CPACK_MURK_GAMES_LAUNCHER "${PROJECT_BINARY_DIR}/launcher-games/murk")
set(CPACK_MURK_CHANGELOG "${PROJECT_BINARY_DIR}/changelog.Debian")
set(CPACK_MURK_DOCDIR "${CMAKE_INSTALL_DOCDIR}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian-layout.cmake)
include(CPack)

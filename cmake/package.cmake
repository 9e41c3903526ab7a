# The Debian package: `cpack -G DEB` in the build folder makes
# murk_VERSION_ARCH.deb from the installed layout, under /usr.
set(MURK_MAINTAINER "Murk developers <murk@example.org>" CACHE STRING
    "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME murk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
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
# Debian keeps manual pages compressed; `cmake --install` leaves them as they are.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/compress-manual.cmake)
include(CPack)

# Runs in CPack after the package's files are laid out under /usr, and lays
# them out as Debian's games are:
#  - every manual page gzipped in place, with no name or time stamp inside, so
#    that the same page always makes the same bytes;
#  - the launcher in games/, configured for the paths from there;
#  - the changelog as doc/murk/changelog.Debian.gz.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${root}/${CPACK_MURK_LAUNCHER_DIR}/murk")
  message(FATAL_ERROR "the launcher is not at ${root}/${CPACK_MURK_LAUNCHER_DIR}/murk")
endif()

function(gzip_in_place file)
  execute_process(COMMAND gzip -9 -n -f "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
endfunction()

file(GLOB_RECURSE pages "${root}/share/man/man*/*.[0-9]")
foreach(page IN LISTS pages)
  gzip_in_place("${page}")
endforeach()

file(REMOVE "${root}/${CPACK_MURK_LAUNCHER_DIR}/murk")
file(GLOB left "${root}/${CPACK_MURK_LAUNCHER_DIR}/*")
if(NOT left)
  file(REMOVE_RECURSE "${root}/${CPACK_MURK_LAUNCHER_DIR}")
endif()
# Copied, not installed: file(INSTALL) would go under CPack's DESTDIR.
file(MAKE_DIRECTORY "${root}/games")
file(COPY_FILE "${CPACK_MURK_GAMES_LAUNCHER}" "${root}/games/murk")
file(CHMOD "${root}/games/murk" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(doc "${root}/${CPACK_MURK_DOCDIR}")
file(COPY_FILE "${CPACK_MURK_CHANGELOG}" "${doc}/changelog.Debian")
file(CHMOD "${doc}/changelog.Debian" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
gzip_in_place("${doc}/changelog.Debian")

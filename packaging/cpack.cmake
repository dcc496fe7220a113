# The Debian package (scripts/package): stripped, its debug symbols in a -dbgsym package
# beside it, the dependencies worked out by dpkg-shlibdeps, the copyright file and changelog.
set(FD_PACKAGE_MAINTAINER
  "Firewall Defence developers <maintainers@users.noreply.c-seed-65527481.example>"
  CACHE STRING "Maintainer of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME firewall-defence)
set(CPACK_PACKAGE_VERSION "${FD_FULL_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Firewall Defence developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tower-defence game with idle-game progression")
set(CPACK_PACKAGE_DESCRIPTION
  "Your firewall stands at the centre of the field while worms, trojans,\n"
  "ransomware and other malware walk in from all sides, and the tower shoots\n"
  "the nearest one in range on its own. Killed malware may drop stolen data.\n"
  "\n"
  "Between missions you spend Bitcoin, Ethereum and loot on permanent\n"
  "upgrades, timed research and abilities such as land mines and a shock\n"
  "wave, and choose how hard the next mission will be. A headless mode lets\n"
  "a scripted player play through the game.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FD_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the game opens at run time, which dpkg-shlibdeps cannot see: the font (by path), and
# the EGL and GLES libraries with Mesa's EGL and GL drivers (SDL loads them with dlopen); no
# window and no screenshot without them. Links open through xdg-open when it is there.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-dejavu-core, libegl1, libgles2, libegl-mesa0 | libegl-vendor, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian's documentation files: the copyright file and a gzipped changelog whose newest
# entry is this build's version.
set(doc_dir "${CMAKE_BINARY_DIR}/packaging-doc")
file(MAKE_DIRECTORY "${doc_dir}")
file(READ "${CMAKE_SOURCE_DIR}/packaging/changelog" changelog)
string(REGEX MATCH "^firewall-defence \\(([^)]+)\\)" _ "${changelog}")
if(NOT CMAKE_MATCH_1 STREQUAL FD_FULL_VERSION)
  find_package(Git QUIET)
  set(stamp "")
  if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%cD
      WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE stamp ERROR_QUIET
      OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  if(stamp STREQUAL "")
    string(TIMESTAMP stamp "%a, %d %b %Y %H:%M:%S +0000" UTC)
  endif()
  # CONCAT, not a list: the entries' own ";" must stay.
  string(CONCAT changelog "firewall-defence (${FD_FULL_VERSION}) unstable; urgency=medium\n\n"
    "  * Development build after ${CMAKE_MATCH_1}.\n\n -- @MAINTAINER@  ${stamp}\n\n${changelog}")
endif()
string(REPLACE "@MAINTAINER@" "${FD_PACKAGE_MAINTAINER}" changelog "${changelog}")
file(WRITE "${doc_dir}/changelog" "${changelog}")
execute_process(COMMAND "${GZIP_EXECUTABLE}" -9nf "${doc_dir}/changelog" COMMAND_ERROR_IS_FATAL ANY)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" "${doc_dir}/changelog.gz"
  DESTINATION share/doc/firewall-defence)

include(CPack)

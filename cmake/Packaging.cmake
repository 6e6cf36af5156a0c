# The Debian package: `cpack -G DEB` in a release build directory writes
# plimo_<version>-<revision>_<arch>.deb with the binary, the menu entries,
# icons, manual page, the teacher's guide, copyright and changelog (data/).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plimo)
set(CPACK_PACKAGE_VENDOR "Dalmorek")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ripple tank for school physics lessons")
# Debian shows the long description as written: one line per line here.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Plimo (in Polish: symulator fal na wodzie do lekcji fizyki) simulates waves"
  "on water in a square tank. Point sources send out circular wave fronts that"
  "reflect from walls drawn with the mouse, pass through their openings and"
  "interfere. The surface is shown in 3-D or 2-D views drawn with OpenGL."
  "The user interface is in Polish.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as Debian's dh_strip strips: the symbols, then the .comment and
# .note sections (StripSections.cmake, run on the staged files).
set(CPACK_STRIP_FILES ON)
set(CPACK_PLIMO_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripSections.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Plimo maintainers <plimo@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The package's revision is that of the changelog's last entry, as in Debian.
file(STRINGS ${PROJECT_SOURCE_DIR}/data/debian/changelog plimo_changelog_entry LIMIT_COUNT 1)
string(REGEX REPLACE "^plimo \\([0-9.]+-([0-9]+)\\).*" "\\1" CPACK_DEBIAN_PACKAGE_RELEASE "${plimo_changelog_entry}")
# The runtime dependencies are read from the binary itself by dpkg-shlibdeps: that
# names exactly the libraries it links (FOX, GL, GLU, X11, the C and C++ runtimes) with
# the lowest versions that provide the symbols it uses, and it cannot drift from the
# link line the way a hand-kept list would. scripts/check-package verifies the result.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not a library, so dpkg-shlibdeps cannot see it: the face the control panel's
# texts fit in (fonts/Fonts.h). Without it the program chooses another face in
# which they fit, on a plain Debian DejaVu Sans at a smaller size
# (docs/fonts-and-layout.md). Debian 13 ships Liberation 2 as fonts-liberation
# (1:2.x) and keeps fonts-liberation2 only as an empty transitional package,
# which a later release may drop; Debian 12's fonts-liberation is still
# Liberation 1, so there the second choice, fonts-liberation2, is taken.
# The guide's menu entry opens it with sensible-browser (data/), which is in
# every installed Debian but not essential, so it is named too.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation (>= 1:2) | fonts-liberation2, sensible-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian's own file name: plimo_1.2.0-1_amd64.deb.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
execute_process(COMMAND dpkg --print-architecture
                OUTPUT_VARIABLE plimo_deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT plimo_deb_arch)
  set(plimo_deb_arch ${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_PACKAGE_FILE_NAME
  "${CPACK_PACKAGE_NAME}_${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}_${plimo_deb_arch}")

include(CPack)

# Checks that the release's version is the same wherever a person reads it:
# the Debian changelog's last entry is VERSION-REVISION, and the README's
# "Instalacja", which names the files to download, names VERSION and that
# package revision only.
#
#   cmake -DVERSION=X.Y.Z -DREADME=README.md -DCHANGELOG=data/debian/changelog -P ReleaseVersion.cmake
file(STRINGS "${CHANGELOG}" entry LIMIT_COUNT 1)
if(NOT entry MATCHES "^plimo \\(([0-9.]+)-([0-9]+)\\) ")
  message(FATAL_ERROR "${CHANGELOG}: the first line is no entry of plimo: ${entry}")
endif()
set(package_version "${CMAKE_MATCH_1}-${CMAKE_MATCH_2}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG}: the last entry is ${package_version}, the project's version is ${VERSION}")
endif()

file(READ "${README}" readme)
string(FIND "${readme}" "\n## Instalacja\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${README}: no section \"## Instalacja\"")
endif()
math(EXPR start "${start} + 1")
string(SUBSTRING "${readme}" ${start} -1 install)
# Up to the next section of its level.
string(FIND "${install}" "\n## " next)
if(next GREATER -1)
  string(SUBSTRING "${install}" 0 ${next} install)
endif()

string(REGEX MATCHALL "[0-9]+\\.[0-9]+\\.[0-9]+" versions "${install}")
if(NOT versions)
  message(FATAL_ERROR "${README}: \"Instalacja\" names no version; it should name ${VERSION}")
endif()
foreach(named IN LISTS versions)
  if(NOT named STREQUAL VERSION)
    message(FATAL_ERROR "${README}: \"Instalacja\" names version ${named}; the project's is ${VERSION}")
  endif()
endforeach()
string(REGEX MATCHALL "plimo_[0-9.]+-[0-9]+_" packages "${install}")
foreach(named IN LISTS packages)
  if(NOT named STREQUAL "plimo_${package_version}_")
    message(FATAL_ERROR "${README}: \"Instalacja\" names the package ${named}...; this one is plimo_${package_version}_...")
  endif()
endforeach()
list(LENGTH versions count)
message(STATUS "README's \"Instalacja\" names ${VERSION} ${count} times, the package as ${package_version}")

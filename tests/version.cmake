# The version stands in CMakeLists.txt and, written by hand, in the manual
# pages and debian/changelog: every version the pages name and the changelog's
# latest entry must be the project's.
#   cmake -DVERSION=1.3.0 -DSOURCE=<the source tree> -P version.cmake
set(wrong "")
foreach(page doc/korolevstvo.6 doc/korolevstvo.ru.6)
  file(STRINGS ${SOURCE}/${page} lines REGEX "[0-9]+\\.[0-9]+\\.[0-9]+")
  if(NOT lines)
    string(APPEND wrong "\n  ${page} names no version")
  endif()
  foreach(line ${lines})
    string(REGEX MATCHALL "[0-9]+\\.[0-9]+\\.[0-9]+" found "${line}")
    foreach(v ${found})
      if(NOT v STREQUAL VERSION)
        string(APPEND wrong "\n  ${page}: ${v} in \"${line}\"")
      endif()
    endforeach()
  endforeach()
endforeach()

file(STRINGS ${SOURCE}/debian/changelog first LIMIT_COUNT 1)
if(NOT first MATCHES "^korolevstvo \\(([^)-]+)(-[^)]*)?\\)")
  string(APPEND wrong "\n  debian/changelog: no version in \"${first}\"")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  string(APPEND wrong "\n  debian/changelog: ${CMAKE_MATCH_1} in its latest entry")
endif()

if(wrong)
  message(FATAL_ERROR "The version in CMakeLists.txt is ${VERSION}; elsewhere:${wrong}")
endif()

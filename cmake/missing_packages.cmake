# What the tests and the benchmarks need beyond the game's own packages is
# looked up quietly where it is used; each lookup that fails names its Debian
# package with korolevstvo_missing(PACKAGE...), and once everything has been
# looked up korolevstvo_stop_if_missing() stops the configure with one message
# that names them all, instead of the first lookup's error alone.

set_property(GLOBAL PROPERTY KOROLEVSTVO_MISSING_PACKAGES "")

function(korolevstvo_missing)
  set_property(GLOBAL APPEND PROPERTY KOROLEVSTVO_MISSING_PACKAGES ${ARGN})
endfunction()

function(korolevstvo_stop_if_missing)
  get_property(missing GLOBAL PROPERTY KOROLEVSTVO_MISSING_PACKAGES)
  if(NOT missing)
    return()
  endif()
  list(REMOVE_DUPLICATES missing)
  list(JOIN missing " " packages)
  set(without)
  if(KOROLEVSTVO_TESTS)
    list(APPEND without -DKOROLEVSTVO_TESTS=OFF)
  endif()
  if(KOROLEVSTVO_BENCH)
    list(APPEND without -DKOROLEVSTVO_BENCH=OFF)
  endif()
  list(JOIN without " " options)
  message(FATAL_ERROR "The tests or benchmarks need Debian packages that are not installed: "
                      "${packages}. Install them (apt-get install ${packages}; sh scripts/test "
                      "installs all that the tests need), or configure with ${options} to build "
                      "the game alone.")
endfunction()

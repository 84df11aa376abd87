# The layers' guard (cmake/standard_only.cmake) on fixture files: each case a
# file, the layer it is checked for, and what the guard says (nothing: the
# file keeps to its layer). The first case goes through a configure-like run
# of its own, which must stop, naming the file and the line.
#   cmake -DSOURCE=<source tree> -P tests/layers/guard.cmake
# Run with -DFILE=... -DWHO=... -DFOLDERS=... [-DSTANDARD_ONLY=ON], it checks
# the one file as a configure does.
cmake_minimum_required(VERSION 3.16)
include(${SOURCE}/cmake/standard_only.cmake)

if(DEFINED FILE)
  korolevstvo_check_includes(WHO ${WHO} FOLDERS ${FOLDERS} FILES ${FILE}
                             STANDARD_ONLY "${STANDARD_ONLY}")
  return()
endif()

set(fixtures ${SOURCE}/tests/layers/fixtures)
set(web_folders ${KOROLEVSTVO_PLATFORM_FOLDERS} console/journal console/plain console/program
  console/web)
set(failures 0)

# A file of reign/ that includes the program's entry stops the configure.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DFILE=${fixtures}/reign_includes_entry.cpp
          -DWHO=korolevstvo_game "-DFOLDERS=${KOROLEVSTVO_GAME_FOLDERS}" -DSTANDARD_ONLY=ON
          -P ${CMAKE_CURRENT_LIST_FILE}
  RESULT_VARIABLE status ERROR_VARIABLE said)
string(REGEX REPLACE "[ \n]+" " " said "${said}")
if(status EQUAL 0 OR NOT said MATCHES "reign_includes_entry.cpp:6: \"console/program/entry.h\" is")
  message(SEND_ERROR "the configure went on past reign/'s include of the entry (status "
                     "${status}): ${said}")
  math(EXPR failures "${failures} + 1")
endif()

# A case: the file, the library it is checked for, the folders that library
# may include, whether it is built from the standard library alone, and the
# start of what the guard says after the file's path ("": nothing).
function(check file who folders standard expected)
  korolevstvo_check_includes(WHO ${who} FOLDERS ${${folders}} FILES ${fixtures}/${file}
                             STANDARD_ONLY ${standard} RESULT said)
  set(at 0)
  if(expected STREQUAL "")
    set(expected_said "")
  else()
    set(expected_said "${fixtures}/${expected}")
    string(FIND "${said}" "${expected_said}" at)
  endif()
  if(NOT at EQUAL 0 OR (expected STREQUAL "" AND NOT said STREQUAL ""))
    message(SEND_ERROR "${file} for ${who}: expected \"${expected}\", the guard said \"${said}\"")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

check(reign_includes_entry.cpp korolevstvo_game KOROLEVSTVO_GAME_FOLDERS ON
      "reign_includes_entry.cpp:6: \"console/program/entry.h\" is a header of console/program/, which korolevstvo_game may not include")
check(reign_includes_entry.cpp korolevstvo_entry KOROLEVSTVO_PROGRAM_FOLDERS OFF "")
check(screens_includes_unistd.cpp korolevstvo_game KOROLEVSTVO_GAME_FOLDERS ON
      "screens_includes_unistd.cpp:2: <unistd.h> is not a header of the C++ standard library")
check(screens_includes_unistd.cpp korolevstvo_posix KOROLEVSTVO_PLATFORM_FOLDERS OFF "")
check(web_includes_terminal.cpp korolevstvo_web web_folders OFF
      "web_includes_terminal.cpp:4: \"console/terminal/term_text.h\" is a header of console/terminal/")
check(web_includes_terminal.cpp korolevstvo_journal_core KOROLEVSTVO_JOURNAL_FOLDERS ON
      "web_includes_terminal.cpp:3: \"console/posix/signals.h\"")
check(reign_in_its_layer.cpp korolevstvo_game KOROLEVSTVO_GAME_FOLDERS ON "")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of the guard's cases went otherwise")
endif()

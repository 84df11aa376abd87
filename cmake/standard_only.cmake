# The layers' guard. Each library of the program may include the headers of
# some folders only, and the game's libraries no system header but the C++
# standard library's, so that any platform (a terminal, a text stream, a
# browser page) can carry the game. korolevstvo_layer(target ...) stops the
# configure, naming the file and the line, where a source of the target, or a
# header in a folder of its sources, includes anything else.
#
# The check itself, korolevstvo_check_includes, takes plain lists, so that it
# runs in script mode (cmake -P) too: tests/layers/check.cmake runs it on
# fixture files.

set(KOROLEVSTVO_STANDARD_HEADERS
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
  cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp
  csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception
  execution filesystem format forward_list functional future initializer_list iomanip ios iosfwd
  iostream istream iterator latch limits list locale map memory memory_resource mutex new numbers
  numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set shared_mutex
  source_location span sstream stack stdexcept stop_token streambuf string string_view syncstream
  system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray
  variant vector version)

# The layers, each the folders its libraries may include: the game (the
# kingdom's rules and the console's primitives); a platform, the game and the
# platforms' POSIX ground, each platform adding its own folder; the journal,
# the game and its own folder (its files and locks console/posix as well); the
# chronicle, the journal's and its own; the program, everything.
set(KOROLEVSTVO_GAME_FOLDERS state reign exchange events screens console)
set(KOROLEVSTVO_PLATFORM_FOLDERS ${KOROLEVSTVO_GAME_FOLDERS} console/posix)
set(KOROLEVSTVO_JOURNAL_FOLDERS ${KOROLEVSTVO_GAME_FOLDERS} console/journal)
set(KOROLEVSTVO_PROGRAM_FOLDERS ${KOROLEVSTVO_PLATFORM_FOLDERS} console/journal console/plain
  console/terminal console/web console/chronicle console/program)
# The chronicle: the journal's layer and its own folder; its mode on the
# command line, a platform's ground with the journal, the plain stream's output
# and the terminal's character set.
set(KOROLEVSTVO_CHRONICLE_FOLDERS ${KOROLEVSTVO_JOURNAL_FOLDERS} console/chronicle)
set(KOROLEVSTVO_CHRONICLE_MODE_FOLDERS ${KOROLEVSTVO_PLATFORM_FOLDERS} console/journal console/plain
  console/terminal console/chronicle)

# korolevstvo_check_includes(WHO who FOLDERS folder... FILES file...
#                            [STANDARD_ONLY bool] [RESULT var]): checks the
# includes of the files.
# A project header ("folder/name.h") must stand in one of the folders (the
# folder itself, not one below it); with STANDARD_ONLY true a system header
# (<name>) must be the C++ standard library's. Stops the configure at the
# first that is not, or with RESULT gives its message ("" when all are fine).
function(korolevstvo_check_includes)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "WHO;RESULT;STANDARD_ONLY" "FOLDERS;FILES")
  string(REPLACE ";" ", " allowed "${ARG_FOLDERS}")
  set(problem "")
  foreach(file ${ARG_FILES})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(bracket "${CMAKE_MATCH_1}")
      set(included "${CMAKE_MATCH_2}")
      if(bracket STREQUAL "<")
        if(ARG_STANDARD_ONLY)
          list(FIND KOROLEVSTVO_STANDARD_HEADERS "${included}" found)
          if(found EQUAL -1)
            set(problem "<${included}> is not a header of the C++ standard library, and "
                        "${ARG_WHO} is built from the standard library alone")
          endif()
        endif()
      elseif(included MATCHES "/")
        get_filename_component(folder "${included}" DIRECTORY)
        list(FIND ARG_FOLDERS "${folder}" found)
        if(found EQUAL -1)
          set(problem "\"${included}\" is a header of ${folder}/, which ${ARG_WHO} may not "
                      "include (it may include ${allowed})")
        endif()
      endif()
      if(problem)
        korolevstvo_line_of(${file} "${line}" line_no)
        string(JOIN "" problem "${file}:${line_no}: " ${problem})
        break()
      endif()
    endforeach()
    if(problem)
      break()
    endif()
  endforeach()
  if(ARG_RESULT)
    set(${ARG_RESULT} "${problem}" PARENT_SCOPE)
  elseif(problem)
    message(FATAL_ERROR "${problem}")
  endif()
endfunction()

# The number of the first line of file that is text, from 1. The characters
# that CMake's lists treat apart (; [ ] \) are blanked on both sides first.
function(korolevstvo_line_of file text var)
  file(READ ${file} content)
  string(REGEX REPLACE "[][;\\]" " " content "${content}")
  string(REGEX REPLACE "[][;\\]" " " text "${text}")
  string(REPLACE "\n" ";" lines "${content}")
  set(line_no 0)
  foreach(line IN LISTS lines)
    math(EXPR line_no "${line_no} + 1")
    if(line STREQUAL text)
      set(${var} ${line_no} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${var} 0 PARENT_SCOPE)
endfunction()

# korolevstvo_layer(target FOLDERS folder... [STANDARD_ONLY]): the target's
# sources and every header beside them (a header that no source of its own
# goes with, a list of declarations or an inline table, is read as well) may
# include the folders' headers only.
function(korolevstvo_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "STANDARD_ONLY" "" "FOLDERS")
  get_target_property(sources ${target} SOURCES)
  set(files "")
  foreach(source ${sources})
    if(NOT IS_ABSOLUTE "${source}")
      get_target_property(source_dir ${target} SOURCE_DIR)
      set(source "${source_dir}/${source}")
    endif()
    get_filename_component(folder ${source} DIRECTORY)
    file(GLOB headers ${folder}/*.h)
    list(APPEND files ${source} ${headers})
  endforeach()
  list(REMOVE_DUPLICATES files)
  korolevstvo_check_includes(WHO ${target} FOLDERS ${ARG_FOLDERS} FILES ${files}
                             STANDARD_ONLY ${ARG_STANDARD_ONLY})
endfunction()

# The game library and the program around it are built from the C++ standard
# library alone, so that any platform (a terminal, a text stream, a browser
# page) can carry them. korolevstvo_standard_only(target) stops the configure
# when a source of the target, or a header in a folder of its sources,
# includes a system header that is not one of the standard library's, or a
# project header from a platform's folder.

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

# The project's folders that stand on a platform.
set(KOROLEVSTVO_PLATFORM_FOLDERS console/terminal console/plain console/posix console/journal
  console/chronicle console/web)

# korolevstvo_standard_only(target [ALLOW folder...]): the folders after ALLOW
# are the target's own, whose headers it may include though the folder holds
# a platform's sources too (each header is still read, and must need nothing
# but the standard library).
function(korolevstvo_standard_only target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "ALLOW")
  set(platform_folders ${KOROLEVSTVO_PLATFORM_FOLDERS})
  if(ARG_ALLOW)
    list(REMOVE_ITEM platform_folders ${ARG_ALLOW})
  endif()
  get_target_property(sources ${target} SOURCES)
  set(files ${sources})
  # Every header beside a source: a header that no source of its own goes
  # with (a list of declarations, an inline table) is read as well.
  foreach(source ${sources})
    get_filename_component(folder ${source} DIRECTORY)
    file(GLOB headers ${folder}/*.h)
    list(APPEND files ${headers})
  endforeach()
  list(REMOVE_DUPLICATES files)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(line MATCHES "<([^>]+)>")
        list(FIND KOROLEVSTVO_STANDARD_HEADERS "${CMAKE_MATCH_1}" found)
        if(found EQUAL -1)
          message(FATAL_ERROR "${file}: <${CMAKE_MATCH_1}> is not a header of the C++ standard "
                              "library, and ${target} is built from the standard library alone")
        endif()
      elseif(line MATCHES "\"([^\"]+)\"")
        # Kept apart: each MATCHES below sets the match variables anew.
        set(included ${CMAKE_MATCH_1})
        foreach(folder ${platform_folders})
          if(included MATCHES "^${folder}/")
            message(FATAL_ERROR "${file}: \"${included}\" belongs to a platform, and ${target} "
                                "is built from the standard library alone")
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
endfunction()

# The shared libraries each program loads, as ldd lists them: the command-line tools load no SDL
# (nor the X11, Wayland and sound libraries behind it) and no web server; the screen programs,
# where they have the window and the browser page, do, which shows that the check looks for the
# right names.
#   cmake -P check.cmake without <program>... [with <program>...] [withweb <program>...]
# Prints "SKIPPED:" (the test is then skipped) where there is no ldd.
find_program(LDD ldd)
if(NOT LDD)
  message("SKIPPED: ldd is not installed")
  return()
endif()
set(expect)
set(failed)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 3 ${last})
  set(arg "${CMAKE_ARGV${i}}")
  if(arg STREQUAL "without" OR arg STREQUAL "with" OR arg STREQUAL "withweb")
    set(expect ${arg})
    continue()
  endif()
  execute_process(COMMAND ${LDD} ${arg} RESULT_VARIABLE rc OUTPUT_VARIABLE libs
                  ERROR_VARIABLE libs)
  get_filename_component(name ${arg} NAME)
  if(NOT rc EQUAL 0)
    string(APPEND failed "${name}: ldd failed (${rc}): ${libs}\n")
  elseif(expect STREQUAL "without" AND libs MATCHES "libSDL2")
    string(APPEND failed "${name} loads SDL:\n${libs}\n")
  elseif(expect STREQUAL "without" AND libs MATCHES "libcivetweb")
    string(APPEND failed "${name} loads the web server:\n${libs}\n")
  elseif(expect STREQUAL "withweb" AND NOT libs MATCHES "libcivetweb")
    string(APPEND failed "${name} has the browser page but ldd lists no civetweb:\n${libs}\n")
  elseif(expect STREQUAL "with" AND NOT libs MATCHES "libSDL2")
    string(APPEND failed "${name} has the window but ldd lists no SDL:\n${libs}\n")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()

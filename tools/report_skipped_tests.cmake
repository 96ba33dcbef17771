# cmake -DBUILD_DIR=<build tree> -P report_skipped_tests.cmake
#
# Says how many tests of the last ctest run in the build tree were skipped,
# and why: the reason each one printed (a GoogleTest skip's message, or the
# "SKIPPED:" line of a script's test). ctest itself lists the skipped tests
# by name only. Reads Testing/Temporary/LastTest.log; never fails.

set(log "${BUILD_DIR}/Testing/Temporary/LastTest.log")
if(NOT EXISTS "${log}")
  message(STATUS "No test run in ${BUILD_DIR} to report on")
  return()
endif()
file(STRINGS "${log}" lines)
set(count 0)
set(report "")
set(test "")
set(reason "")
set(reason_follows FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9]+/[0-9]+ Test: (.*)$")
    set(test "${CMAKE_MATCH_1}")
    set(reason "")
  elseif(reason_follows)
    set(reason "${line}")
    set(reason_follows FALSE)
  elseif(line MATCHES ": Skipped$")
    set(reason_follows TRUE)
  elseif(line MATCHES "^SKIPPED: (.*)$")
    set(reason "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^Skip regular expression found in output")
    math(EXPR count "${count} + 1")
    if(reason STREQUAL "")
      set(reason "(no reason printed)")
    endif()
    string(APPEND report "\n  ${test}: ${reason}")
  endif()
endforeach()
message(STATUS "${count} tests skipped in ${BUILD_DIR}${report}")

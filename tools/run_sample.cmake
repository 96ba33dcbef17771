# cmake -DKSRK=<ksrk> -DBBS=<sample board folder> -P run_sample.cmake
#
# Runs ksrk on the sample board the way a sysop runs it on a real one: from
# the board's main directory, with KS naming the main directory (drive K:,
# which KSRK_DRIVE_K maps to the board's folder) and the list file
# SAMPLE.LST. Then checks that every bulletin the list names was written and
# says where they are.

set(ENV{KS} "K:")
set(ENV{KSRK_DRIVE_K} "${BBS}")

# The bulletins the list file names: the second field of each list line,
# "~" standing for the main directory.
file(STRINGS "${BBS}/SAMPLE.LST" list_lines)
set(bulletins)
foreach(line IN LISTS list_lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^;")
    continue()
  endif()
  if(line MATCHES "^[^ ]+ +([^ ]+)")
    string(REGEX REPLACE "^~\\\\?" "" bulletin "${CMAKE_MATCH_1}")
    string(REPLACE "\\" "/" bulletin "${bulletin}")
    list(APPEND bulletins "${bulletin}")
    file(REMOVE "${BBS}/${bulletin}")
  endif()
endforeach()

execute_process(COMMAND "${KSRK}" -@SAMPLE.LST
                WORKING_DIRECTORY "${BBS}" RESULT_VARIABLE exit_code)
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "ksrk ended with exit code ${exit_code}")
endif()

set(missing)
foreach(bulletin IN LISTS bulletins)
  if(NOT EXISTS "${BBS}/${bulletin}")
    list(APPEND missing "${bulletin}")
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "ksrk did not write ${missing}: "
                      "its status line above says why")
endif()

message(NOTICE "\nThe sample bulletins were written to ${BBS}/BULLETIN:")
foreach(bulletin IN LISTS bulletins)
  file(SIZE "${BBS}/${bulletin}" size)
  message(NOTICE "  ${BBS}/${bulletin}  (${size} bytes)")
endforeach()
message(NOTICE "Templates and list file: ${BBS}/*.TPL, ${BBS}/SAMPLE.LST")

# cmake -DSTEP=clear|report -DBBS=<sample board folder> [-DKSRK=<ksrk>]
#       [-DEMULATOR=<command line>] -P sample_bulletins.cmake
#
# The steps around the sample run (ksrk itself runs between them, straight
# on the terminal so that the sysop sees its panel):
#   clear   removes the bulletins and web files an earlier run wrote;
#   report  checks that every bulletin the list file names was written and
#           says where they are, then publishes them as a web site would:
#           a page of each bulletin (ksrk --html) and the statistics of the
#           board's validated callers (ksrk --json -L10 -H255, and as a
#           page, ksrk --report) in web/. ksrk runs through the emulator of
#           a cross build, when one is given.

# The bulletins SAMPLE.LST names: the second field of each list line, with
# "~" standing for the main directory (the board's folder).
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
  endif()
endforeach()

if(STEP STREQUAL "clear")
  foreach(bulletin IN LISTS bulletins)
    file(REMOVE "${BBS}/${bulletin}")
  endforeach()
  file(REMOVE_RECURSE "${BBS}/web")
  return()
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
  get_filename_component(name "${bulletin}" NAME)
  message(NOTICE "  ${name}  (${size} bytes)")
endforeach()
message(NOTICE "The board itself (CONFIG.KS, DATA/, the *.TPL templates and "
               "SAMPLE.LST) is in ${BBS}.")

if(NOT KSRK)
  return()
endif()
file(MAKE_DIRECTORY "${BBS}/web")
set(published)
foreach(bulletin IN LISTS bulletins)
  get_filename_component(name "${bulletin}" NAME_WE)
  string(TOLOWER "${name}.html" page)
  execute_process(COMMAND ${EMULATOR} "${KSRK}" --html "${BBS}/${bulletin}"
                  OUTPUT_FILE "${BBS}/web/${page}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ksrk --html ${bulletin} failed (${status})")
  endif()
  list(APPEND published "${page}")
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env KS=K: "KSRK_DRIVE_K=${BBS}"
                        ${EMULATOR} "${KSRK}" --json -L10 -H255
                WORKING_DIRECTORY "${BBS}"
                OUTPUT_FILE "${BBS}/web/statistics.json"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ksrk --json failed (${status})")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env KS=K: "KSRK_DRIVE_K=${BBS}"
                        ${EMULATOR} "${KSRK}" --report -L10 -H255
                        "--title=Kestrane Sample BBS"
                WORKING_DIRECTORY "${BBS}"
                OUTPUT_FILE "${BBS}/web/statistics.html"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ksrk --report failed (${status})")
endif()
list(JOIN published ", " published)
message(NOTICE "The web pages of the bulletins (${published}) and the "
               "statistics of the validated callers (statistics.json, and "
               "as a page: statistics.html) were written to ${BBS}/web.")

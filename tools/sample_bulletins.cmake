# cmake -DSTEP=clear|report -DBBS=<sample board folder> -P sample_bulletins.cmake
#
# The steps around the sample run (ksrk itself runs between them, straight
# on the terminal so that the sysop sees its panel):
#   clear   removes the bulletins an earlier run wrote;
#   report  checks that every bulletin the list file names was written and
#           says where they are.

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

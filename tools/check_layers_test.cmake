# cmake -DSCRATCH=<scratch folder> -P check_layers_test.cmake
#
# Runs the layer check (check_layers.cmake) on small trees of two layers,
# low and high (high uses low), each with one include in low/low.cc or
# low/low_test.cc, and checks that it refuses every form of an upward
# include and passes the rest.

set(check "${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake")

# check_case(<refused|passed> <file in src/low/> <include line>)
function(check_case expected file line)
  file(REMOVE_RECURSE "${SCRATCH}")
  file(WRITE "${SCRATCH}/src/high/high.h" "#pragma once\n#include \"low/low.h\"\n")
  file(WRITE "${SCRATCH}/src/low/low.h" "#pragma once\n")
  file(WRITE "${SCRATCH}/src/low/${file}"
       "#include \"low/low.h\"\n\n#include <cstdint>\n${line}\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${SCRATCH}
                          "-DLAYERS=low:;high:low" -P "${check}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(expected STREQUAL "refused")
    if(result EQUAL 0 OR NOT output MATCHES "src/low/${file}: .*low/ may not include")
      message(SEND_ERROR "not refused: ${file}: ${line}\n${output}")
    endif()
  elseif(NOT result EQUAL 0)
    message(SEND_ERROR "refused: ${file}: ${line}\n${output}")
  endif()
endfunction()

check_case(refused low.cc "#include \"high/high.h\"")
check_case(refused low.cc "#include <high/high.h>")
check_case(refused low.cc "  #  include <high/high.h>")
check_case(refused low.cc "#include\t\"high/high.h\"")
check_case(refused low.h "#include <high/high.h>")
check_case(refused low.cc "#include <testing/test_support.h>")
check_case(refused low.cc "#include \"tools/sample_bbs.h\"")
check_case(passed low_test.cc "#include <testing/test_support.h>")
check_case(passed low.cc "#include <sys/stat.h>")
check_case(passed low.cc "#include <gtest/gtest.h>")
check_case(passed low.cc "#include <low/low.h>")
check_case(passed low.cc "// #include <high/high.h> is what it must not do")
file(REMOVE_RECURSE "${SCRATCH}")

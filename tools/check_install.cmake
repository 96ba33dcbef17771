# cmake -DBUILD_DIR=<build tree> -DPREFIX=<scratch prefix>
#       [-DEMULATOR=<command line>] -P check_install.cmake
#
# Installs the build into a scratch prefix and checks that the program, the
# manual page and the sample templates land where a sysop looks for them,
# and that the installed program runs (through the emulator of a cross
# build, when one is given).

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}"
                        --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

foreach(file bin/ksrk share/man/man1/ksrk.1.gz share/ksrk/TOPTEN.TPL
             share/ksrk/DAILY.TPL share/ksrk/SYSTEM.TPL
             share/ksrk/LAST30.TPL share/ksrk/CHARTS.TPL share/ksrk/WEEK.TPL
             share/ksrk/SAMPLE.LST share/ksrk/ksrk-stats.schema.json)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "${PREFIX}/${file} was not installed:\n${output}")
  endif()
endforeach()

# The manual page names the folder of this prefix's sample templates.
execute_process(COMMAND gzip -dc "${PREFIX}/share/man/man1/ksrk.1.gz"
                OUTPUT_VARIABLE man_page)
string(FIND "${man_page}" "${PREFIX}/share/ksrk" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the manual page does not name ${PREFIX}/share/ksrk")
endif()

# Without parameters the installed program shows its usage text and ends
# with exit code 0.
execute_process(COMMAND ${EMULATOR} "${PREFIX}/bin/ksrk" RESULT_VARIABLE result
                OUTPUT_VARIABLE screen)
if(NOT result EQUAL 0 OR NOT screen MATCHES "KSRK usage: KSRK")
  message(FATAL_ERROR "the installed ksrk did not show its usage "
                      "(exit ${result}):\n${screen}")
endif()
message(STATUS "installed: bin/ksrk, share/man/man1/ksrk.1.gz, share/ksrk/")

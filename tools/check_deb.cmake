# cmake -DSTEP=make|layout|lintian -DBUILD_DIR=<build tree>
#       -DSCRATCH=<scratch folder> -DVERSION=<x.y.z>
#       [-DEMULATOR=<command line>] [-DARCHITECTURE=<Debian arch>]
#       -P check_deb.cmake
#
# The Debian package as a sysop gets it:
#   make     runs cpack -G DEB in the build tree, into the scratch folder;
#   layout   unpacks it (dpkg-deb -x), checks that every file lands where a
#            sysop looks for it, that the manual page names the package's
#            paths and the package its computed dependencies (and its
#            architecture, when one is given), and runs the
#            unpacked ksrk --version (through the emulator of a cross
#            build, when one is given);
#   lintian  checks that lintian reports no error on it.
# A step whose tool is missing prints "SKIPPED:" (the test then counts as
# skipped, not passed).

set(package_name "ksrk_${VERSION}-1_")

function(require tool)
  find_program(found ${tool})
  if(NOT found)
    message("SKIPPED: ${tool} is not installed")
    set(missing TRUE PARENT_SCOPE)
  endif()
endfunction()

function(the_package result)
  file(GLOB packages "${SCRATCH}/${package_name}*.deb")
  list(LENGTH packages count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "no single ${package_name}*.deb in ${SCRATCH}: "
                        "${packages}")
  endif()
  set(${result} "${packages}" PARENT_SCOPE)
endfunction()

if(STEP STREQUAL "make")
  require(dpkg-deb)
  require(dpkg-shlibdeps)
  if(missing)
    return()
  endif()
  file(REMOVE_RECURSE "${SCRATCH}")
  execute_process(COMMAND cpack -G DEB -B "${SCRATCH}"
                  WORKING_DIRECTORY "${BUILD_DIR}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack -G DEB failed (${result}):\n${output}")
  endif()
  the_package(deb)
  message(STATUS "made ${deb}")

elseif(STEP STREQUAL "layout")
  require(dpkg-deb)
  if(missing)
    return()
  endif()
  the_package(deb)
  set(root "${SCRATCH}/unpacked")
  file(REMOVE_RECURSE "${root}")
  execute_process(COMMAND dpkg-deb -x "${deb}" "${root}"
                  RESULT_VARIABLE result ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x ${deb} failed:\n${output}")
  endif()
  foreach(file usr/bin/ksrk usr/share/man/man1/ksrk.1.gz
               usr/share/doc/ksrk/README.md usr/share/doc/ksrk/copyright
               usr/share/doc/ksrk/changelog.Debian.gz
               usr/share/ksrk/TOPTEN.TPL usr/share/ksrk/DAILY.TPL
               usr/share/ksrk/SYSTEM.TPL usr/share/ksrk/LAST30.TPL
               usr/share/ksrk/CHARTS.TPL usr/share/ksrk/WEEK.TPL
               usr/share/ksrk/SAMPLE.LST
               usr/share/ksrk/ksrk-stats.schema.json)
    if(NOT EXISTS "${root}/${file}")
      message(FATAL_ERROR "the package has no /${file}")
    endif()
  endforeach()
  file(GLOB_RECURSE everything RELATIVE "${root}" "${root}/*")
  foreach(file IN LISTS everything)
    if(NOT file MATCHES "^usr/(bin|share/(man|doc|ksrk))/")
      message(FATAL_ERROR "the package holds /${file}, outside its folders")
    endif()
  endforeach()
  # The manual page names where this package puts things.
  execute_process(COMMAND gzip -dc "${root}/usr/share/man/man1/ksrk.1.gz"
                  OUTPUT_VARIABLE man_page)
  foreach(path /usr/share/ksrk /usr/bin/ksrk)
    string(FIND "${man_page}" "${path}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the manual page does not name ${path}")
    endif()
  endforeach()
  # A cross build's package is of the target's architecture, in its name
  # and in its control file.
  if(ARCHITECTURE)
    execute_process(COMMAND dpkg-deb -f "${deb}" Architecture
                    OUTPUT_VARIABLE architecture
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(name "${deb}" NAME)
    if(NOT architecture STREQUAL ARCHITECTURE OR
       NOT name STREQUAL "${package_name}${ARCHITECTURE}.deb")
      message(FATAL_ERROR "${name} says Architecture: ${architecture}, "
                          "not ${ARCHITECTURE}")
    endif()
  endif()
  execute_process(COMMAND dpkg-deb -f "${deb}" Depends
                  OUTPUT_VARIABLE depends)
  if(NOT depends MATCHES "libc6 \\(>= ")
    message(FATAL_ERROR "computed dependencies missing: Depends: ${depends}")
  endif()
  execute_process(COMMAND ${EMULATOR} "${root}/usr/bin/ksrk" --version
                  RESULT_VARIABLE result OUTPUT_VARIABLE version)
  if(NOT result EQUAL 0 OR NOT version MATCHES "^ksrk 3\\.00\n")
    message(FATAL_ERROR "the unpacked ksrk --version gave (exit ${result}):"
                        "\n${version}")
  endif()
  message(STATUS "${deb}: files in place, depends on ${depends}")

elseif(STEP STREQUAL "lintian")
  require(lintian)
  if(missing)
    return()
  endif()
  the_package(deb)
  execute_process(COMMAND lintian "${deb}" RESULT_VARIABLE result
                  OUTPUT_VARIABLE report ERROR_VARIABLE ignored)
  if(report MATCHES "(^|\n)E: ")
    message(FATAL_ERROR "lintian reports errors on ${deb}:\n${report}")
  endif()
  message(STATUS "lintian: no error on ${deb}\n${report}")
else()
  message(FATAL_ERROR "STEP must be make, layout or lintian")
endif()

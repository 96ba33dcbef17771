# Refuses an include that runs the wrong way between the folders of src/.
#
#   cmake -DSOURCE_DIR=<tree> -DLAYERS="text:;platform:text;..." -P check_layers.cmake
#
# LAYERS lists the folders from the bottom up, each with the folders it may
# include (its own is always allowed). A folder may use only folders listed
# before it, so the list itself can hold no cycle. A test source may also
# include the test support of testing/. Both forms of include are read,
# "layer/x.h" and <layer/x.h>, however spaced: a quoted include names a
# folder of the tree whatever it is, an angle one counts only when it names
# a layer or testing/ (<sys/stat.h> is the system's). Every offending
# include is printed with its file, and the check fails.
cmake_minimum_required(VERSION 3.25)

set(known "")
set(failures 0)
set(ours testing)
foreach(entry IN LISTS LAYERS)
  string(REGEX REPLACE ":.*" "" layer "${entry}")
  list(APPEND ours ${layer})
endforeach()
foreach(entry IN LISTS LAYERS)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 layer)
  list(LENGTH parts count)
  set(uses "")
  if(count GREATER 1)
    list(GET parts 1 uses_text)
    string(REPLACE "," ";" uses "${uses_text}")
  endif()
  foreach(used IN LISTS uses)
    if(NOT used IN_LIST known)
      message(SEND_ERROR "layer ${layer} uses ${used}, which is not a layer below it")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
  file(GLOB sources "${SOURCE_DIR}/src/${layer}/*.h" "${SOURCE_DIR}/src/${layer}/*.cc")
  foreach(source IN LISTS sources)
    set(allowed ${layer} ${uses})
    if(source MATCHES "_test\\.cc$")
      list(APPEND allowed testing)
    endif()
    set(include "^[ \t]*#[ \t]*include[ \t]*")
    file(STRINGS "${source}" lines REGEX "${include}[<\"]")
    foreach(line IN LISTS lines)
      set(folder "")
      if(line MATCHES "${include}\"([^/\"]+)/")
        set(folder "${CMAKE_MATCH_1}")
      elseif(line MATCHES "${include}<([^/>]+)/")
        if(CMAKE_MATCH_1 IN_LIST ours)
          set(folder "${CMAKE_MATCH_1}")
        endif()
      endif()
      if(folder)
        if(NOT folder IN_LIST allowed)
          file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
          message(SEND_ERROR "${shown}: ${line}: ${layer}/ may not include ${folder}/")
          math(EXPR failures "${failures} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
  list(APPEND known ${layer})
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) run the wrong way between layers")
endif()

# Cross-compiles ksrk.exe for 64-bit Windows with Debian's mingw-w64
# (g++-mingw-w64-x86-64-posix: the POSIX thread model, which std::thread
# and std::mutex need). The programs it builds run here under wine, which
# CTest uses as the emulator of every test program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KSRK_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KSRK_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KSRK_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KSRK_MINGW_PREFIX}-windres)
set(CMAKE_STRIP /usr/bin/${KSRK_MINGW_PREFIX}-strip CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${KSRK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# wine (Debian's packages wine and wine64) through a script that makes its
# prefix and keeps one server for the whole suite.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine_run.sh)

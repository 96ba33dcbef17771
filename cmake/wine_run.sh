#!/bin/sh
# Runs a Windows program of the build under wine: the emulator of the
# windows preset (cmake/toolchain-mingw64.cmake).
#
#   wine_run.sh program.exe [arguments...]   runs the program
#   wine_run.sh --start                      makes the prefix, starts the server
#   wine_run.sh --stop                       stops the server
#
# The prefix is made once (wineboot), and one persistent wineserver serves
# every program of the suite: without it a test program that starts while
# another one's wine is still updating the prefix can hang. Wine's own
# messages stay off.
set -eu
: "${WINEDEBUG:=-all}"
: "${WINEPREFIX:=${HOME:-/root}/.wine-ksrk}"
export WINEDEBUG WINEPREFIX

# The server and wine's services outlive the program that started them:
# they get none of its descriptors, or a build or ctest that reads the
# program's output would wait for them too.
start() {
  mkdir -p "$WINEPREFIX"
  # Only one process of the suite makes the prefix; the others wait for it.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot -i 9>&- || true
      wineserver -w 9>&-
    fi
    wineserver -p 9>&- || true
    # The services start with the first program; here, detached.
    wine cmd /c exit 9>&- || true
  ) 9>"$WINEPREFIX.lock" </dev/null >/dev/null 2>&1
}

case "${1:-}" in
  --start) start ;;
  --stop) wineserver -k >/dev/null 2>&1 || true ;;
  *)
    [ -f "$WINEPREFIX/system.reg" ] || start
    exec wine "$@"
    ;;
esac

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

start() {
  mkdir -p "$WINEPREFIX"
  # Only one process of the suite makes the prefix; the others wait for it.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot -i >/dev/null 2>&1 || true
      wineserver -w
    fi
    wineserver -p >/dev/null 2>&1 || true
  ) 9>"$WINEPREFIX.lock"
}

case "${1:-}" in
  --start) start ;;
  --stop) wineserver -k >/dev/null 2>&1 || true ;;
  *)
    [ -f "$WINEPREFIX/system.reg" ] || start
    exec wine "$@"
    ;;
esac

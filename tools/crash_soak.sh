#!/usr/bin/env bash
# The crash soak at length: kills COUNT runs of a 1 MB bulletin with SIGKILL
# at random moments, checking after each that the bulletin is whole and that
# at most the last run's new file is left, then has eight list runs write
# the same three bulletins at once while readers read them; prints the
# figures. The test suite runs the same test with a few dozen kills.
#
#   tools/crash_soak.sh [COUNT]     (default 300; builds build/default first)
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-300}"
cmake --preset default >/dev/null
cmake --build --preset default --target ksrk ksrk_end_to_end_tests >/dev/null
KSRK_SOAK_KILLS="$count" build/default/ksrk_end_to_end_tests \
  --gtest_filter='CrashSoak.*'

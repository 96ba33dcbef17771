#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy on every source of a build
# (the program, its tests, the test support, the tools and the benchmark's
# programs), one process a core; fails on any finding, and prints it.
#
#   tools/run_clang_tidy.sh [build folder]   (default build/dev-clang)
#
# The build folder needs only to be configured: clang-tidy reads its
# compile_commands.json. Installs clang-tidy when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev-clang}
if ! command -v run-clang-tidy >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang-tidy
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure that build first" >&2
  exit 1
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
start=$SECONDS
if ! run-clang-tidy -p "$build" -j "$(nproc)" -quiet \
    "$PWD/(src|testing|tools|bench)/" >"$log" 2>&1; then
  # The findings, without colours, the command lines and the counts of
  # warnings in headers that were not shown.
  sed 's/\x1b\[[0-9;]*m//g' "$log" |
    grep -v -e '^clang-tidy' -e 'warnings\? generated\.$' \
      -e '^Suppressed [0-9]* warnings' -e '^Use -header-filter' >&2 || true
  echo "clang-tidy found faults (the checks are in .clang-tidy)" >&2
  exit 1
fi
files=$(grep -c '^clang-tidy' "$log" || true)
echo "clang-tidy: $files sources clean ($((SECONDS - start)) s)"

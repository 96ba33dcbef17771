#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for a given time, all at
# once, one process each. Prints how many inputs each target ran.
#
#   fuzz/run.sh [seconds per target] [target ...]
#
# Targets: text records passes template list_file command_line (default:
# all). New
# corpus entries go to build/fuzz/corpus/<target> (seeded from
# fuzz/corpus/<target>), findings to build/fuzz/artifacts/, logs to
# build/fuzz/logs/. The exit status is non-zero when any target found
# something.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(text records passes template list_file command_line)

# clang++ with its fuzzer runtime; install them when missing.
if ! command -v clang++ >/dev/null ||
   ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a \
        >/dev/null 2>&1; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang
fi
command -v ninja >/dev/null || {
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ninja-build
}

build=$root/build/fuzz
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" >/dev/null

mkdir -p "$build/artifacts" "$build/logs"
export TMPDIR=${TMPDIR:-$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )}
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  "$build/${t}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/${t}-" -close_fd_mask=1 \
      "$build/corpus/$t" "$root/fuzz/corpus/$t" \
      >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result="no finding"; else result="FINDING"; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" |
         grep -o '[0-9]*$' || echo "?")
  printf '%-10s %12s executions  %s  (log: %s)\n' "$t" "$runs" "$result" \
      "$build/logs/$t.log"
done
exit $status

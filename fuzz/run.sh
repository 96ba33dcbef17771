#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for a given time, all at
# once. Prints how many inputs each target ran.
#
#   fuzz/run.sh [seconds per target] [target ...]
#
# Targets: text records passes template list_file command_line view check
# (default: all). WORKERS=n runs n processes per target (they share the corpus
# directory; the counts are added up). New corpus entries go to
# build/fuzz/corpus/<target> (seeded from fuzz/corpus/<target>), findings
# to build/fuzz/artifacts/, logs to build/fuzz/logs/. FUZZ_BUILD names
# another build directory, so that a second run can build while a first
# one is going. The exit status is non-zero when any target found
# something.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
  targets=(text records passes template list_file command_line view check)
workers=${WORKERS:-1}

# clang++ with its fuzzer runtime, and ninja; install them when missing.
if ! command -v clang++ >/dev/null ||
   ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a \
        >/dev/null 2>&1; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang
fi
if ! command -v ninja >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ninja-build
fi

build=${FUZZ_BUILD:-$root/build/fuzz}
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
# Only the targets to run are built, so that one whose code does not build
# keeps no other from running.
cmake --build "$build" --target "${targets[@]/%/_fuzzer}" >/dev/null

mkdir -p "$build/artifacts" "$build/logs"
# The targets work in a scratch directory of their own under TMPDIR.
export TMPDIR=${TMPDIR:-$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )}
pids=()
names=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  for w in $(seq 1 "$workers"); do
    "$build/${t}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/${t}-" -close_fd_mask=1 \
        "$build/corpus/$t" "$root/fuzz/corpus/$t" \
        >"$build/logs/$t.$w.log" 2>&1 &
    pids+=($!)
    names+=("$t")
  done
done
status=0
declare -A found
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then found[${names[$i]}]=1; status=1; fi
done
for t in "${targets[@]}"; do
  runs=0
  for w in $(seq 1 "$workers"); do
    n=$(grep -o 'stat::number_of_executed_units: *[0-9]*' \
          "$build/logs/$t.$w.log" | grep -o '[0-9]*$' || echo 0)
    runs=$((runs + n))
  done
  result="no finding"
  [ -z "${found[$t]:-}" ] || result="FINDING (see $build/logs/$t.*.log)"
  printf '%-12s %12s executions  %s\n' "$t" "$runs" "$result"
done
exit $status

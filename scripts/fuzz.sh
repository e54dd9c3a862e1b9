#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each one for a bounded time, starting from its committed corpus in fuzz/corpus/<target>/.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default 60 seconds, every target)
#
# New inputs go to <build>/corpus/<target>/ (the committed corpus is only read); a finding is saved
# under <build>/artifacts/<target>/ and makes the script fail. The build folder is build-fuzz, or
# $TANUKEI_FUZZ_BUILD. One line a target: executions, seconds, corpus size, and the outcome.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[ $# -gt 0 ] && shift
all=(cp932 storedtext datetext numbertext recordsource asincut pagetitle profiletext inifile csvreader)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
build=${TANUKEI_FUZZ_BUILD:-build-fuzz}

# A build folder configured from another source folder (the fuzz project once stood apart) starts anew.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
CC=${FUZZ_CC:-clang} CXX=${FUZZ_CXX:-clang++} \
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANUKEI_FUZZ=ON >/dev/null
cmake --build "$build" -- -j "$(nproc)" >/dev/null

# Qt's own start-up allocations are not ours to chase; the parsers' are checked by ASan itself.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

failed=0
for target in "${targets[@]}"; do
  work="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  log="$build/logs/$target.log"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  status=ok
  if ! "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$artifacts/" "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    status="FINDING (see $log and $artifacts/)"
    failed=1
  fi
  runs=$(grep -oE 'number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  took=$(grep -oE 'stat::average_exec_per_sec: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  corpus=$(ls "$work" | wc -l)
  printf '%-13s %12s executions  %8s exec/s  corpus %5s  %s\n' "$target" "$runs" "$took" "$corpus" "$status"
done
exit $failed

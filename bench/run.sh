#!/bin/sh
# Builds the benchmark and runs it: bench/run.sh [tanukei-bench options]
# The build goes to build-bench beside the sources (or to $BENCH_BUILD_DIR). Takes about five
# minutes on two cores once built; the two tables are printed at the end. It needs sqlite3, iconv,
# Xvfb and xdotool (./build.sh installs them) and exits with 0 only when every target is met.
set -e
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BENCH_BUILD_DIR:-$source_dir/build-bench}
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANUKEI_BENCH=ON >/dev/null
cmake --build "$build_dir" --target tanukei-bench
exec "$build_dir/bench/tanukei-bench" "$@"

#!/usr/bin/env bash
# The crash test's long run: a writer that registers, undoes, redoes and backs up through the
# program's own data control is killed with SIGKILL at random moments, KILLS times, on one ledger;
# after every kill the ledger must pass SQLite's integrity check, still open as the program opens
# it, show every operation the writer reported as returned (each registration there exactly once,
# or not at all once undone) and nothing else but the one in flight, keep its history in step with
# its rows, and hold no file under a backup's name that fails PRAGMA quick_check.
#
#   scripts/crash-test.sh [KILLS] [SEED] [MAX_DELAY_MS]     (default 250 kills, seed 1, 250 ms)
#
# Builds what it needs in the build folder (build, or $TANUKEI_BUILD). Ends non-zero on the first
# kill after which the ledger is not sound.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TANUKEI_BUILD:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target tanukei-crashtest tanukei-crashwriter >/dev/null
exec "$build/tests/reliability/tanukei-crashtest" "${1:-250}" "${2:-1}" "${3:-250}"

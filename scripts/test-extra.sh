#!/usr/bin/env bash
# What runs after the ordinary test suite (build.sh test calls it):
#   1. the Debian package made from the build folder, checked, installed, started under Xvfb and
#      removed (scripts/package-test.sh), where it can run: as root with dpkg and apt; elsewhere
#      it says it was skipped;
#   2. the whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
#      (g++, build-asan), run with ctest;
#   3. a short smoke of every fuzz target (clang, libFuzzer, build-fuzz) over its committed corpus.
#
# Set TANUKEI_SKIP_PACKAGE=1, TANUKEI_SKIP_SANITIZE=1 or TANUKEI_SKIP_FUZZ=1 to leave a part out;
# TANUKEI_FUZZ_SECONDS sets the smoke's seconds per target (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

if [ "${TANUKEI_SKIP_PACKAGE:-0}" != 1 ]; then
  echo "== the Debian package (scripts/package-test.sh)"
  scripts/package-test.sh build
fi

if [ "${TANUKEI_SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== test suite under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan)"
  # -O1 with line tables: a quicker build than the release flags, and stack traces with lines.
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" \
    -DTANUKEI_SANITIZE=ON -DTANUKEI_BENCH=OFF >/dev/null
  cmake --build build-asan -j "$jobs"
  # Leak reports are off: Qt, fontconfig and the web engine keep allocations to the end of the
  # process on purpose, and their reports would bury ours. Every other ASan and UBSan finding
  # ends the test that made it.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export QT_QPA_PLATFORM=offscreen
  # The tests that start the real web engine (QtWebEngine, Chromium inside) run with one check
  # less: Chromium's own code, not built with the sanitizers, frees some of its objects through a
  # pointer to a smaller type, which ASan's new-delete-type-mismatch check reports (allocation and
  # release both inside libQt6WebEngineCore). The tests on an X server (names ending in _x11) run
  # without the strict string check: libxkbcommon-x11 hands strndup a keymap name that ends where
  # its length says, with no NUL after it, which strndup allows and the strict check reports.
  # Every other check stays on for them, and everything stays on for all other tests.
  engine_tests=$( (grep -rl --include='tst_*.cpp' 'EngineWebView' tests || true) |
                 xargs -r -n1 basename | sed 's/\.cpp$//' | paste -sd'|' -)
  x11_tests='_x11$'
  others="$x11_tests"
  [ -z "$engine_tests" ] || others="^($engine_tests)\$|$x11_tests"
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -E "$others"
  if [ -n "$engine_tests" ]; then
    ASAN_OPTIONS=$ASAN_OPTIONS:new_delete_type_mismatch=0 \
      ctest --test-dir build-asan --output-on-failure -j "$jobs" -R "^($engine_tests)\$"
  fi
  ASAN_OPTIONS=$ASAN_OPTIONS:strict_string_checks=0 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -R "$x11_tests"
fi

if [ "${TANUKEI_SKIP_FUZZ:-0}" != 1 ]; then
  echo "== fuzz smoke (${TANUKEI_FUZZ_BUILD:-build-fuzz}), ${TANUKEI_FUZZ_SECONDS:-5} s per target"
  unset ASAN_OPTIONS UBSAN_OPTIONS
  scripts/fuzz.sh "${TANUKEI_FUZZ_SECONDS:-5}"
fi

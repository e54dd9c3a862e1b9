#!/usr/bin/env bash
# Sets up what is missing on a Debian 12 machine, builds tanukeiWEB and lays out its program folder,
# then either starts the program (run) or runs the whole test suite offscreen (test).
#
#   ./build.sh run     set up, build, start the program
#   ./build.sh test    set up, build, run every test (also the sanitizer build)
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
case "$mode" in run|test) ;; *) echo "usage: $0 run|test" >&2; exit 2 ;; esac

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6sql6-sqlite qt6-webengine-dev qt6-charts-dev qt6-svg-dev
          libgl-dev fonts-ipafont-gothic fonts-ipafont-mincho sqlite3 libsqlite3-dev)
if [ "$mode" = test ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
  else
    echo "These Debian packages are missing. Install them, then run this again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"

if [ "$mode" = run ]; then
  exec build/program/tanukeiWEB
fi

export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$jobs"
if [ -x scripts/test-extra.sh ]; then
  scripts/test-extra.sh
fi

#!/usr/bin/env bash
# The Debian package from end to end, as a household would meet it:
#   1. makes the package from the build folder (cpack -G DEB);
#   2. checks it: desktop-file-validate, appstreamcli validate, lintian (no errors);
#   3. installs it with apt, starts the installed program under Xvfb with a fresh HOME and checks
#      that it maps its window and lays out ~/.local/share/tanukeiWEB from the templates, that a
#      second copy on the same folder is refused, and that, enlarged and asked to stop, it ends
#      in order, keeps its size in [WINDOW] of tanukei.ini and opens at that size again;
#   4. removes the package again.
#
#   scripts/package-test.sh [BUILD_FOLDER]     (default: build, configured and built when needed)
#
# It installs a package, so it runs only as root on a system with dpkg and apt; elsewhere it says
# it was skipped. It leaves alone a system where tanukeiweb is installed already. What it needs
# (dpkg-dev, lintian, desktop-file-utils, appstream, xvfb, xdotool, x11-utils, imagemagick) it
# installs. The enlarged window's screenshot is left in BUILD_FOLDER/package-test.png.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

if [ "$(id -u)" != 0 ] || ! command -v dpkg >/dev/null || ! command -v apt-get >/dev/null; then
  echo "== package test skipped: it installs a package, so it needs root, dpkg and apt"
  exit 0
fi
if dpkg-query -W -f='${Status}' tanukeiweb 2>/dev/null | grep -q "install ok installed"; then
  echo "== package test skipped: tanukeiweb is installed here already, and is left as it is"
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -o DPkg::Lock::Timeout=300 "$@"; }
tools=(dpkg-dev lintian desktop-file-utils appstream xvfb xdotool x11-utils imagemagick)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "== installing the package test's tools: ${missing[*]}"
  apt_get install -y -qq "${missing[@]}" >/dev/null
fi

echo "== making the package"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target tanukeiWEB installed_files >/dev/null
rm -f "$build"/tanukeiweb_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$PWD/$build"/tanukeiweb_*.deb)
dpkg-deb -f "$deb" Package Version Architecture Depends
echo "   $(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"

work=$(mktemp -d)
xvfb_pid=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if dpkg-query -W -f='${Status}' tanukeiweb 2>/dev/null | grep -q "install ok installed"; then
    apt_get purge -y -qq tanukeiweb >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

echo "== checking the package"
dpkg-deb -x "$deb" "$work/unpacked"
for f in "$work"/unpacked/usr/share/applications/*.desktop; do
  desktop-file-validate "$f" && echo "   desktop-file-validate $(basename "$f"): no complaints"
done
appstreamcli validate --no-net "$work"/unpacked/usr/share/metainfo/*.metainfo.xml
echo "   lintian (errors fail; warnings and notes are shown):"
lint_status=0
lintian -I --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || lint_status=$?
{ grep -v "running with root privileges" "$work/lintian.txt" || echo "(nothing)"; } | sed 's/^/     /'
[ "$lint_status" = 0 ] || fail "lintian found errors"

echo "== installing it with apt"
apt_get install -y -qq "$deb" >/dev/null
command -v tanukeiWEB >/dev/null || fail "tanukeiWEB is not on the PATH"
tanukeiWEB --version
tanukeiWEB --help | sed -n 1p
man -w tanukeiWEB >/dev/null || fail "no manual page"
# The modules the program loads when first needed, where it looks for them.
for module in tanukeiWEB-webengine.so tanukeiWEB-totals.so; do
  dpkg -L tanukeiweb | grep "^/usr/lib/tanukeiWEB/$module\$" >/dev/null || fail "no $module in /usr/lib/tanukeiWEB"
done
echo "   its modules: $(dpkg -L tanukeiweb | grep '^/usr/lib/tanukeiWEB/.' | tr '\n' ' ')"

echo "== starting it under Xvfb with a fresh HOME"
display=:$((200 + RANDOM % 300))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 & xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
home="$work/home"
mkdir -p "$home"
# Run in the background, the program itself is the job, so that its windows are found by its pid.
# It starts as from a desktop: on the X display (build.sh test has the suites' offscreen platform
# set), with the fresh home and the data folder's default.
start() { exec env -u QT_QPA_PLATFORM -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" tanukeiWEB "$@"; }
window_of() { timeout "$2" xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n1; }

start >"$work/first.log" 2>&1 & program=$!
window=$(window_of "$program" 60) || true
[ -n "$window" ] || { cat "$work/first.log"; fail "the program mapped no window"; }
echo "   mapped its window: \"$(xdotool getwindowname "$window")\", $(xwininfo -id "$window" | awk '/Width|Height/ {printf "%s ", $2}')"
# The icon property may be set a moment after the window is mapped on a busy machine.
# grep reads the whole property: "grep -q" would stop at the first icon, and xprop, still writing
# the larger ones, would end on a broken pipe, which pipefail takes for a failed check.
has_icon() { xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep "Icon (" >/dev/null; }
for _ in $(seq 1 50); do has_icon && break; sleep 0.2; done
if ! has_icon; then
  # Say what was seen, so that a failure on a busy machine can be told from a missing icon.
  kill -0 "$program" 2>/dev/null && echo "   the program still runs" || echo "   the program has ended"
  xprop -id "$window" _NET_WM_ICON WM_NAME 2>&1 | sed -n 1,3p
  cat "$work/first.log"
  fail "the window shows no icon"
fi
echo "   its window has the installed icon and the class $(xprop -id "$window" WM_CLASS | cut -d= -f2)"
data="$home/.local/share/tanukeiWEB"
for f in tanukei.mdb amazon.html tanukeiHTML.css; do
  [ -f "$data/$f" ] || fail "~/.local/share/tanukeiWEB/$f was not laid out"
done
cmp -s "$data/amazon.html" /usr/share/tanukeiWEB/amazon.html || fail "the start page is not the template's"
[ "$(stat -c %a "$data")" = 700 ] || fail "the data folder is open to others: $(stat -c %a "$data")"
echo "   laid out ~/.local/share/tanukeiWEB: $(cd "$data" && ls | tr '\n' ' ')"

echo "== a second copy on the same folder"
set +e
start >"$work/second.log" 2>&1 & second=$!
box=$(window_of "$second" 30)
# xdotool complains that the box has gone before the key was let go: the box has answered.
[ -n "$box" ] && xdotool key --window "$box" Return 2>/dev/null
timeout 30 tail --pid="$second" -f /dev/null
wait "$second"; second_status=$?
set -e
grep -q "すでに起動している" "$work/second.log" || { cat "$work/second.log"; fail "the second copy was not refused"; }
[ "$second_status" = 1 ] || fail "the refused copy ended with $second_status"
echo "   refused, status 1: $(grep -m1 "すでに起動している" "$work/second.log")"

echo "== enlarging it, then asking it to stop"
xdotool windowmove --sync "$window" 40 30 || true
xdotool windowsize --sync "$window" 1200 900 || true
sleep 2
import -window root "$build/package-test.png" && echo "   screenshot: $build/package-test.png"
kill -TERM "$program"
status=0
wait "$program" || status=$?
program=""
[ "$status" = 0 ] || { cat "$work/first.log"; fail "it ended with status $status after SIGTERM"; }
grep -q "WIDTH=1200" "$data/tanukei.ini" || { cat "$data/tanukei.ini"; fail "its size was not kept"; }
echo "   ended in order; tanukei.ini keeps: $(tr -d '\r' <"$data/tanukei.ini" | tr '\n' ' ')"
[ ! -e "$data/tanukei.mdb-wal" ] || fail "the ledger's write-ahead log was left behind"

echo "== started again, it opens where it was left"
start >"$work/again.log" 2>&1 & program=$!
window=$(window_of "$program" 60) || true
[ -n "$window" ] || { cat "$work/again.log"; fail "the program mapped no window"; }
size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = 1200x900 ] || fail "it opened at $size"
echo "   opened at $size"
kill -TERM "$program"
wait "$program" || fail "it ended with status $? after SIGTERM"
program=""

echo "== removing it"
apt_get purge -y -qq tanukeiweb >/dev/null
hash -r
! command -v tanukeiWEB >/dev/null || fail "tanukeiWEB is still installed"
[ -f "$data/tanukei.mdb" ] || fail "removing the package took the user's ledger"
echo "   removed; the user's ledger stays in ~/.local/share/tanukeiWEB"
echo "== package test passed"

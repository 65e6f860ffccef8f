#!/usr/bin/env bash
# A teacher's whole walk-through against the real program in a real X server: keyboard events and
# mouse clicks through xdotool, the controls found where a screen reader finds them (the
# accessibility bus, read with pyatspi). This script makes the scene (an X server, a session bus
# with an accessibility bus on it, a clean home) and hands over to walk.py, which drives the steps.
#
# usage: run_walk.sh KESTRO KESTRO_PACKAGE SCREEN_TOOL [SHOTS_DIR [SCRIPT]]
# SCRIPT: another script of this folder that drives the program with walk.py's helpers (default
# walk.py).
# Exit status 0: passed; 77: skipped (a tool is missing and CI is not "true"); else: failed.
set -uo pipefail

here=$(dirname "$(realpath "$0")")
source "$here/xvfb.sh"
kestro=$(realpath "$1") package_tool=$(realpath "$2") screen_tool=$(realpath "$3") shots=${4:+$(realpath -m "$4")}
script=${5:-walk.py}
python=/usr/bin/python3   # the Debian interpreter: pyatspi and python-docx are installed for it

fail() { echo "FAIL: $*"; exit 1; }
missing() {
  [[ ${CI:-} == true ]] && fail "$1 is missing (make deps installs it)"
  echo "SKIPPED: $1 is missing; run \`make deps\` to install it"
  exit 77
}

for tool in Xvfb xdotool setxkbmap dbus-daemon soffice pdftotext pdftohtml; do
  command -v "$tool" >/dev/null || missing "$tool"
done
bus_launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [[ -x $candidate ]] && { bus_launcher=$candidate; break; }
done
[[ -n $bus_launcher ]] || missing "at-spi-bus-launcher (at-spi2-core)"
[[ -x $python ]] || missing "$python"
"$python" -c 'import pyatspi' 2>/dev/null || missing "pyatspi (python3-pyatspi)"
"$python" -c 'import docx' 2>/dev/null || missing "python-docx (python3-docx)"

work=$(mktemp -d /tmp/kestro-walk.XXXXXX)
xvfb_pid= bus_pid= a11y_pid=
cleanup() {
  [[ -n $a11y_pid ]] && kill -- -"$a11y_pid" 2>/dev/null
  [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  [[ -n $shots ]] && cp "$work"/*.log "$shots"/ 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
[[ -n $shots ]] && { rm -rf "$shots"; mkdir -p "$shots"; }

# Our own X server.
start_xvfb "$work" || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
# A German keyboard, as a German teacher has: its umlauts have keys of their own. On a US map
# xdotool types "ü" by lending it a spare key for the moment of the key press, and a program that
# reads the press after the loan has ended (a busy machine) gets no letter.
setxkbmap -layout de || fail "setxkbmap could not load the German keyboard layout"

# Our own session bus, and the accessibility bus that the program and the driver find through it.
dbus-daemon --session --nofork --print-address=4 4>"$work/bus" >"$work/dbus.log" 2>&1 &
bus_pid=$!
for _ in $(seq 100); do [[ -s $work/bus ]] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
[[ -n $DBUS_SESSION_BUS_ADDRESS ]] || fail "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS
setsid "$bus_launcher" --launch-immediately >"$work/a11y.log" 2>&1 &   # its own group: it starts helpers
a11y_pid=$!

"$python" "$here/$script" --kestro "$kestro" --package-tool "$package_tool" --screen-tool "$screen_tool" \
  --work "$work" ${shots:+--shots "$shots"}

#!/usr/bin/env bash
# The installed program runs from any working folder: it starts with a package on its command
# line (a name with a byte that is not UTF-8, as names on Linux may have), finds its resources (it
# says so when it cannot), opens the package's window and paints it, and Ctrl+Q ends it with exit
# status 0. Under Xvfb with xdotool when they are installed (the window is found by its title, a
# screenshot goes to SHOTS_DIR), else offscreen, where the first paint is the proof and the program
# is ended from outside. Skips (77) without any display only when CI is not "true".
#
# usage: installed_program_test.sh KESTRO KESTRO_PACKAGE [SHOTS_DIR]
set -uo pipefail
kestro=$1 package_tool=$(realpath "$2") shots=${3:+$(realpath -m "$3")}
title=InstalledSmoke
source "$(dirname "$(realpath "$0")")/xvfb.sh"

fail() { echo "FAIL: $*"; [[ -f ${log:-} ]] && { echo "--- kestro's output:"; cat "$log"; }; exit 1; }

scratch_session kestro-installed
mkdir "$work/elsewhere"
export KESTRO_REPORT_FIRST_PAINT=1
unset KESTRO_RESOURCES
log=$work/kestro.log

printf '{"text": "Die _Fähre_ legt um sieben ab.\\n"}\n' >"$work/fixture.json"
fixture=$work/$title$'\xff'.kestro
QT_QPA_PLATFORM=offscreen "$package_tool" pack "$work/fixture.json" "$fixture" || fail "kestro-package could not write the fixture"

platform=offscreen
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  start_xvfb "$work" || fail "Xvfb did not start"
  platform=xcb
elif [[ ${CI:-} == true ]]; then
  fail "Xvfb and xdotool are missing (make deps installs them)"
fi
export QT_QPA_PLATFORM=$platform

(cd "$work/elsewhere" && exec "$kestro" "$fixture") >"$log" 2>&1 &
kestro_pid=$!
for _ in $(seq 300); do
  grep -qx 'first paint' "$log" && break
  kill -0 "$kestro_pid" 2>/dev/null || fail "kestro ended before it painted its window"
  sleep 0.1
done
grep -qx 'first paint' "$log" || fail "kestro painted no window within 30 s"
if grep -q "Cannot find the program's resources" "$log"; then fail "the installed program did not find its resources"; fi

if [[ $platform == xcb ]]; then
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title" | head -n1)
  [[ -n $window ]] || fail "no window titled $title"
  # The byte that is not UTF-8 shows as U+FFFD.
  name=$(xdotool getwindowname "$window")
  [[ $name == "$title"$'\xef\xbf\xbd'* ]] || fail "the window is titled \"$name\""
  if [[ -n $shots ]] && command -v import >/dev/null; then mkdir -p "$shots" && import -window root "$shots/installed.png"; fi
  timeout 10 xdotool windowfocus --sync "$window" && sleep 0.3 && xdotool key ctrl+q
  for _ in $(seq 100); do kill -0 "$kestro_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$kestro_pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
  wait "$kestro_pid"; status=$?
  kestro_pid=
  [[ $status -eq 0 ]] || fail "the program ended with exit status $status"
fi
echo "PASS: $kestro opened $title\\xff.kestro from another folder ($platform)"

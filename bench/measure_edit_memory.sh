#!/usr/bin/env bash
# Resident memory of the real program while a long text is edited: what an edit costs must follow
# what the edit changed, not the length of the text it changed.
#
#  pastes:  the benchmarks' 200-page document (bench_texts.hpp, written by kestro-bench-package)
#           in its window; two lines typed at the top and cut, then pasted at the top PASTES times
#           (200 by default), the resident size read before the first paste and after every
#           twentieth, once it has settled. The text saved afterwards must hold every paste.
#  session: the same document for SESSION_SECONDS (600 by default): rounds of a switch to the
#           preview and back, typing at the top, in the middle and at the end, pastes at the top,
#           undo and redo; the resident size read once a minute, when the round has settled.
#
# It runs kestro in an Xvfb of its own (the xcb platform, as on a desktop) and drives it with
# xdotool; without them it says it skipped. The figures come from /proc/PID/status: VmRSS
# (resident now) and VmHWM (its peak).
#
# usage: bench/measure_edit_memory.sh [BUILD_DIR] [PASTES] [SESSION_SECONDS] [PACKAGE]
#        (default build-release, 200, 600, the benchmarks' document; SESSION_SECONDS 0 leaves the
#        session out)
# Prints one line per reading and writes them to BUILD_DIR/edit-memory.txt.
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../tests/e2e/xvfb.sh"

build=$(realpath "${1:-build-release}")
pastes=${2:-200}
session_seconds=${3:-600}
package=${4:+$(realpath "$4")}
kestro=$build/bin/kestro
maker=$build/bin/kestro-bench-package
title=Pages200
two_lines=$'Zwei Zeilen oben,\nund noch eine.\n'
for program in "$kestro" "$maker"; do
  [[ -x $program ]] || { echo "measure_edit_memory: $program is missing; build it first" >&2; exit 1; }
done
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "edit memory: skipped ($tool is missing; make deps installs it)" | tee "$build/edit-memory.txt"
    exit 0
  fi
done

scratch_session kestro-edit-memory

fail() {
  echo "measure_edit_memory: $*" >&2
  [[ -f $work/kestro.log ]] && tail -20 "$work/kestro.log" >&2
  exit 1
}

if [[ -n $package ]]; then
  cp -r "$package" "$work/$title.kestro" || exit 1
else
  QT_QPA_PLATFORM=offscreen "$maker" "$work/$title.kestro" 200 || exit 1
fi
start_xvfb "$work" || fail "Xvfb did not start"
export QT_QPA_PLATFORM=xcb

key() { xdotool key --clearmodifiers "$@"; }
kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$kestro_pid/status" 2>/dev/null; }

# Waits until the resident size has settled (five readings in a row, a second in all, within
# 0.5 % of each other) and prints the reading as NAME.
reading() {
  local name=$1 rss previous=0 steady=0
  for _ in $(seq 150); do
    sleep 0.2
    rss=$(kb VmRSS)
    [[ -n $rss ]] || fail "kestro ended early"
    if ((rss * 1000 <= previous * 1005 && rss * 1000 >= previous * 995)); then
      ((++steady >= 5)) && break
    else
      steady=0
    fi
    previous=$rss
  done
  awk -v name="$name" -v rss="$rss" -v hwm="$(kb VmHWM)" \
    'BEGIN { printf "%-24s VmRSS %6.1f MB  VmHWM %6.1f MB\n", name, rss / 1024, hwm / 1024 }' |
    tee -a "$build/edit-memory.txt"
}

start_kestro() {
  cp -r "$work/$title.kestro" "$work/$1.kestro"
  (cd "$work" && exec "$kestro" "$work/$1.kestro") >"$work/kestro.log" 2>&1 &
  kestro_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n1)
  [[ -n $window ]] || fail "no window \"$1\" within 60 s"
  timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the keyboard focus"
}

quit_kestro() {
  kill "$kestro_pid"
  wait "$kestro_pid" 2>/dev/null
  kestro_pid=
}

# Types two lines at the top and cuts them: the clipboard holds what each paste brings (typed by
# xdotool, whose first keys a busy window may miss: what one paste brings is measured).
copy_two_lines() {
  key ctrl+Home
  xdotool type --delay 10 "$two_lines"
  key ctrl+shift+Home ctrl+x
  sleep 0.5
}

# Pastes at the top COUNT times, a key event at a time.
paste_at_top() {
  local count=$1
  for _ in $(seq "$count"); do
    key ctrl+Home ctrl+v
  done
}

# The length of the saved text, once a save with Ctrl+S has written it (it differs from BEFORE).
saved_length() {
  local package=$1 before=$2 length
  key ctrl+s
  for _ in $(seq 100); do
    length=$(wc -m <"$package/content.md")
    ((length != before)) && break
    sleep 0.2
  done
  echo "$length"
}

measure_pastes() {
  local done_pastes=1 original one_paste saved package=$work/PastesAtTop.kestro
  start_kestro PastesAtTop
  reading "pastes: opened"
  original=$(wc -m <"$package/content.md")
  copy_two_lines
  reading "pastes: 0"
  paste_at_top 1
  one_paste=$(($(saved_length "$package" "$original") - original))
  ((one_paste > 0)) || fail "a paste at the top brought nothing"
  while ((done_pastes < pastes)); do
    paste_at_top $((20 - done_pastes % 20))
    done_pastes=$((done_pastes + 20 - done_pastes % 20))
    reading "pastes: $done_pastes"
  done
  saved=$(saved_length "$package" $((original + one_paste)))
  ((saved == original + done_pastes * one_paste)) ||
    fail "the saved text holds $saved characters, not the $((original + done_pastes * one_paste)) that $done_pastes pastes make"
  quit_kestro
}

# One round of a teacher's session; ROUND picks where the typing goes.
session_round() {
  local round=$1
  key ctrl+r
  sleep 1
  key ctrl+r
  sleep 0.5
  case $((round % 3)) in
    0) key ctrl+Home ;;
    1) key ctrl+Home; for _ in $(seq 40); do key Page_Down; done ;;
    2) key ctrl+End ;;
  esac
  xdotool type --delay 15 "Die Kinder lesen _jeden_ Morgen. "
  paste_at_top 3
  key ctrl+z ctrl+z ctrl+z ctrl+z
  sleep 0.3
  key ctrl+shift+z ctrl+shift+z
  sleep 0.3
}

measure_session() {
  local round=0 started next_reading=60 elapsed
  start_kestro Session
  reading "session: 0 s"
  copy_two_lines
  started=$SECONDS
  while :; do
    session_round "$round"
    round=$((round + 1))
    elapsed=$((SECONDS - started))
    if ((elapsed >= next_reading)); then
      reading "session: ${next_reading} s ($round rounds)"
      next_reading=$((next_reading + 60))
    fi
    ((elapsed >= session_seconds)) && break
  done
  quit_kestro
}

: >"$build/edit-memory.txt"
((pastes > 0)) && measure_pastes
((session_seconds > 0)) && measure_session
exit 0

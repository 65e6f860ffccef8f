#!/usr/bin/env bash
# Resident memory of the real program: kestro with an untitled document, and with the benchmarks'
# 200-page document (bench_texts.hpp, written by kestro-bench-package) open in its window, as it
# opens (the source text) and after switching to the preview.
#
# It runs in an Xvfb of its own when there is one (the xcb platform, as on a desktop), else on
# Qt's offscreen platform. Once the window has shown (xdotool, where installed) the figure is read
# from /proc/PID/status when the resident size has stopped growing: VmRSS now, VmHWM the peak.
#
# usage: bench/measure_memory.sh [BUILD_DIR]   (default build-release; `make bench` runs it)
# Prints one line per case and writes them to BUILD_DIR/memory.txt.
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../tests/e2e/xvfb.sh"

build=$(realpath "${1:-build-release}")
kestro=$build/bin/kestro
maker=$build/bin/kestro-bench-package
for program in "$kestro" "$maker"; do
  [[ -x $program ]] || { echo "measure_memory: $program is missing; build it first" >&2; exit 1; }
done

scratch_session kestro-memory

QT_QPA_PLATFORM=offscreen "$maker" "$work/Pages200.kestro" 200 || exit 1

platform=offscreen
if command -v Xvfb >/dev/null; then
  start_xvfb "$work" && platform=xcb
fi
export QT_QPA_PLATFORM=$platform

kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$kestro_pid/status" 2>/dev/null; }

# measure NAME TITLE VIEW [PACKAGE]: starts kestro, waits for its window (and shows the preview when
# VIEW is "preview", which needs xdotool) and for a settled resident size
# (five readings in a row, a second in all, within 1 % of each other: the editor lays out a long
# text in steps after the first paint).
measure() {
  local name=$1 title=$2 view=$3 rss previous=0 steady=0 window
  if [[ $view == preview ]] && ! { [[ $platform == xcb ]] && command -v xdotool >/dev/null; }; then
    echo "$name: skipped (switching to the preview needs Xvfb and xdotool)" | tee -a "$build/memory.txt"
    return 0
  fi
  (cd "$work" && exec "$kestro" "${@:4}") >"$work/$name.log" 2>&1 &
  kestro_pid=$!
  if [[ $platform == xcb ]] && command -v xdotool >/dev/null; then
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "$title" | head -n1)
    [[ -n $window ]] || { echo "measure_memory: no window \"$title\" within 60 s" >&2; cat "$work/$name.log" >&2; exit 1; }
    if [[ $view == preview ]]; then
      timeout 10 xdotool windowfocus --sync "$window" && sleep 0.3 && xdotool key ctrl+r
    fi
  fi
  for _ in $(seq 100); do
    sleep 0.2
    rss=$(kb VmRSS)
    [[ -n $rss ]] || { echo "measure_memory: kestro ended early" >&2; cat "$work/$name.log" >&2; exit 1; }
    if ((rss * 100 <= previous * 101 && rss * 100 >= previous * 99)); then
      ((++steady >= 5)) && break
    else
      steady=0
    fi
    previous=$rss
  done
  awk -v name="$name" -v rss="$rss" -v hwm="$(kb VmHWM)" -v platform="$platform" \
    'BEGIN { printf "%-18s VmRSS %6.1f MB  VmHWM %6.1f MB  (%s)\n", name, rss / 1024, hwm / 1024, platform }' |
    tee -a "$build/memory.txt"
  kill "$kestro_pid"
  wait "$kestro_pid" 2>/dev/null
  kestro_pid=
}

: >"$build/memory.txt"
measure untitled Untitled source
measure pages:200 Pages200 source "$work/Pages200.kestro"
measure pages:200-preview Pages200 preview "$work/Pages200.kestro"

#!/usr/bin/env bash
# What a paste into the preview costs the real program: for each kind of clipboard the end-to-end
# paste test pastes (tests/e2e/paste_cases.sh: HTML naming /dev/zero, a named pipe, a file;
# pictures carried in data: URLs; HTML that crashed or froze the program; 10 MB of line breaks as
# HTML; 10 MB of text), kestro is started afresh in an Xvfb of its own, shows the preview and gets
# one Ctrl+V while another X client owns the clipboard. The copy cases go on: all of the preview
# selected and copied (Ctrl+A, Ctrl+C), and another X client reads every kind the copy offers, as
# an office suite does when it pastes. Meanwhile the window is pinged every 50 ms (the window
# manager's ping, which the program answers from its event loop) and its resident memory read
# every 100 ms. A program past 4 GiB is ended there.
#
# usage: bench/measure_paste.sh KESTRO TOOLS_DIR [SECONDS [CASE...]]
#   KESTRO     the program to measure (another build's, to compare);
#   TOOLS_DIR  a test build's bin folder: kestro-package, kestro-e2e-screen, kestro-e2e-clipboard;
#   SECONDS    how long each paste is watched (default 15);
#   CASE       the cases to measure (default: all).
# Prints one line per case: the resident memory before the paste and at its peak (MiB), and the
# longest time the window left a ping unanswered ("never" when it did not answer again).
set -uo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../tests/e2e/xvfb.sh"

kestro=$(realpath "$1") tools=$(realpath "$2") seconds=${3:-15}
chosen=("${@:4}")
png_file=$here/../tests/e2e/png_file.py
for program in "$kestro" "$tools/kestro-package" "$tools/kestro-e2e-screen" "$tools/kestro-e2e-clipboard"; do
  [[ -x $program ]] || { echo "measure_paste: $program is missing; build it first" >&2; exit 1; }
done
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "measure_paste: $tool is missing" >&2; exit 1; }
done

scratch_session kestro-paste-cost
owner_pid=
trap 'kill $owner_pid 2>/dev/null; end_scratch_session' EXIT
start_xvfb "$work" || { echo "measure_paste: Xvfb did not start" >&2; exit 1; }
cd "$work" || exit 1

printf '%s\n' '{"text": "Der Hund bellt laut im _Garten_."}' >fixture.json
"$tools/kestro-package" pack fixture.json Paste.kestro || exit 1
source "$here/../tests/e2e/paste_cases.sh"
make_paste_cases "$work" "$png_file" || exit 1
head -c 10000000 /dev/zero | tr '\0' 'x' | fold -w 79 >long.txt
: >nothing.txt
# Copied out: a picture named by /dev/zero, a file, the picture carried (the copy reads none).
cp devzero.txt copy-devzero.txt
cp file.txt copy-file.txt
cp inline.txt copy-inline.txt
# One letter with 500,000 combining accents (1 MB), as HTML and as text: within every limit.
python3 -c 'import sys; sys.stdout.write("<p>Ein a" + "\u0301" * 500000 + " Ende</p>")' >accents.txt
python3 -c 'import sys; sys.stdout.write("Ein a" + "\u0301" * 500000 + " Ende")' >accents-text.txt
# A table of 16 columns and 1,100 rows (about 690 KB), one row of long cells (20,000 characters each),
# pasted and copied out in every kind.
python3 -c '
import sys
long_row = "<tr>" + "".join("<td>" + "Wort " * 4000 + "</td>" for c in range(16)) + "</tr>"
rows = ["<tr>" + "".join("<td>Z%d S%d</td>" % (r, c) for c in range(16)) + "</tr>" for r in range(1099)]
sys.stdout.write("<table>" + long_row + "".join(rows) + "</table>")' >copy-table.txt

kib() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$kestro_pid/status" 2>/dev/null; }

# measure NAME KIND [copy]: one paste of NAME.txt, offered as KIND (kestro-e2e-clipboard's kinds);
# with copy, then all of the preview copied and every kind of the copy read by another X client.
measure() {
  local name=$1 kind=$2 copy=${3:-} window before peak=0 rss longest ended= reader= copied=
  ((${#chosen[@]} == 0)) || [[ " ${chosen[*]} " == *" $name "* ]] || return 0
  rm -rf case.kestro && cp -r Paste.kestro case.kestro
  "$kestro" case.kestro >"kestro-$name.log" 2>&1 &
  kestro_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name case | head -n1)
  [[ -n $window ]] || { echo "measure_paste: no window" >&2; cat "kestro-$name.log" >&2; exit 1; }
  timeout 10 xdotool windowfocus --sync "$window"
  sleep 1
  xdotool key --clearmodifiers ctrl+r
  sleep 2
  xdotool key --clearmodifiers ctrl+End
  if [[ $kind != none ]]; then
    "$tools/kestro-e2e-clipboard" "$kind" "$name.txt" >"owner-$name.log" 2>&1 &
    owner_pid=$!
    for _ in $(seq 100); do grep -q owned "owner-$name.log" && break; sleep 0.1; done
  fi
  sleep 0.5
  before=$(kib VmRSS)
  "$tools/kestro-e2e-screen" watch "$window" $((seconds * 1000)) >"watch-$name.txt" &
  local watcher=$!
  sleep 0.2
  [[ $kind != none ]] && xdotool key --clearmodifiers ctrl+v
  if [[ -n $copy ]]; then
    # The keys are taken in turn: once the window answers after them, the paste and the copy are
    # through (a paste that takes seconds would otherwise have the reader read the pasted data).
    sleep 1
    "$tools/kestro-e2e-screen" ping "$window" $((seconds * 1000)) >/dev/null
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.5
    "$tools/kestro-e2e-screen" ping "$window" $((seconds * 1000)) >/dev/null
    mkdir -p "read-$name"
    "$tools/kestro-e2e-clipboard" read "read-$name" >"read-$name.log" 2>&1 &
    reader=$!
  fi
  for _ in $(seq $((seconds * 10))); do
    rss=$(kib VmRSS)
    [[ -n $rss ]] || break
    ((rss > peak)) && peak=$rss
    ((rss > 4 * 1024 * 1024)) && { kill -9 "$kestro_pid"; ended=" (ended at 4 GiB)"; break; }
    sleep 0.1
  done
  wait "$watcher"
  if [[ -n $reader ]]; then
    copied="; copy: not every kind read"
    if ! kill -0 "$reader" 2>/dev/null; then wait "$reader" && copied="; copy: every kind read"; fi
    kill "$reader" 2>/dev/null
    wait "$reader" 2>/dev/null
    # What each kind of the copy came as: its bytes.
    copied+=" ($(awk '{ printf "%s%s %d KB", (NR > 1 ? ", " : ""), $1, $2 / 1024 }' "read-$name.log"))"
  fi
  longest=$(cat "watch-$name.txt")
  [[ -z $ended ]] && ! kill -0 "$kestro_pid" 2>/dev/null && ended=" (the program ended)"
  if ((longest >= seconds * 1000 - 500)); then longest="never again within $seconds s"; else longest="$longest ms"; fi
  printf '%-18s  resident before %5d MiB, peak %5d MiB%s; longest unanswered: %s%s\n' "$name" $((before / 1024)) \
    $((peak / 1024)) "$ended" "$longest" "$copied"
  kill -9 "$kestro_pid" 2>/dev/null
  wait "$kestro_pid" 2>/dev/null
  kestro_pid=
  [[ -n $owner_pid ]] && kill "$owner_pid" 2>/dev/null
  wait "$owner_pid" 2>/dev/null
  owner_pid=
}

echo "kestro: $kestro"
measure nothing none
for name in "${paste_picture_cases[@]}" "${paste_fault_cases[@]}"; do
  measure "$name" markup
done
measure long text
measure accents markup
measure accents-text text
for name in copy-devzero copy-file copy-inline copy-table; do
  measure "$name" markup copy
done

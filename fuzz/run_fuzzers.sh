#!/usr/bin/env bash
# run_fuzzers.sh BUILD_DIR SECONDS: runs every harness side by side for SECONDS, each on its own
# corpus (BUILD_DIR/fuzz-corpus/NAME, grown from run to run) and its seeds; a crash, a leak or a
# sanitizer report fails the run, and the input that caused it is kept in BUILD_DIR/fuzz-artifacts.
# FUZZ_WORKERS (default 1) runs that many processes per harness; FUZZ_HARNESSES names the harnesses
# to run (default: all).
set -uo pipefail
build=$(cd "$1" && pwd)
seconds=$2
workers=${FUZZ_WORKERS:-1}
here=$(cd "$(dirname "$0")" && pwd)
harnesses=${FUZZ_HARNESSES:-"fuzz_exercise fuzz_package fuzz_docx_template fuzz_rtf_writer fuzz_pasted_html"}

declare -A max_len=([fuzz_exercise]=4096 [fuzz_package]=65536 [fuzz_docx_template]=65536 [fuzz_rtf_writer]=4096
  [fuzz_pasted_html]=8192)
# Words spliced into the inputs of a harness that reads a language (libFuzzer's -dict).
declare -A dictionary=([fuzz_pasted_html]=$here/html.dict)
# The paste path must answer within a moment whatever the HTML: each input has a budget of its own
# in processor time (a fault past it), this much and more for a longer input (fuzz_pasted_html.cpp),
# well below libFuzzer's timeout.
export KESTRO_FUZZ_BUDGET_MS=${KESTRO_FUZZ_BUDGET_MS:-2000}

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LSAN_OPTIONS=suppressions=$here/lsan.supp
export QT_QPA_PLATFORM=offscreen
for symbolizer in llvm-symbolizer-16 llvm-symbolizer; do
  if command -v $symbolizer >/dev/null; then export ASAN_SYMBOLIZER_PATH=$(command -v $symbolizer); break; fi
done

seeds=$build/fuzz-seeds
rm -rf "$seeds"
"$build/bin/kestro-fuzz-seeds" "$here/.." "$seeds" || { echo "fuzz: the seeds could not be made"; exit 1; }
mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"

parallel=()
[ "$workers" -gt 1 ] && parallel=(-jobs="$workers" -workers="$workers")
declare -A pids
for name in $harnesses; do
  mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-logs/$name"
  rm -f "$build/fuzz-logs/$name"/fuzz-*.log
  words=()
  [[ -n ${dictionary[$name]:-} ]] && words=(-dict="${dictionary[$name]}")
  (cd "$build/fuzz-logs/$name" && exec "$build/bin/$name" -max_total_time="$seconds" -max_len="${max_len[$name]}" \
    -timeout=25 -rss_limit_mb=2560 -print_final_stats=1 "${parallel[@]}" "${words[@]}" \
    -artifact_prefix="$build/fuzz-artifacts/$name-" \
    "$build/fuzz-corpus/$name" "$seeds/${name#fuzz_}") >"$build/fuzz-logs/$name.log" 2>&1 &
  pids[$name]=$!
done

status=0
for name in $harnesses; do
  wait "${pids[$name]}"
  rc=$?
  log=$build/fuzz-logs/$name.log
  # With -jobs, each worker writes a log of its own in the working folder.
  cat "$build/fuzz-logs/$name"/fuzz-*.log >>"$log" 2>/dev/null
  runs=$(grep -h 'stat::number_of_executed_units' "$log" | awk '{s += $2} END {print s + 0}')
  if [ $rc -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|FAULT:' "$log"; then
    echo "fuzz: $name FAILED after $runs runs (exit $rc); see $log"
    grep -E 'ERROR:|runtime error:|FAULT:|Test unit written' "$log" | head -5
    status=1
  else
    echo "fuzz: $name ran $runs inputs in ${seconds} s without a finding"
  fi
done
exit $status

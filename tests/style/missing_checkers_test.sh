#!/usr/bin/env bash
# A checker whose tool is missing fails the run in CI (CI=true, as .ci/run sets it) and names the
# tool; elsewhere it skips. Each check runs with a PATH that holds the shell's basic commands and
# git, but not the tool.
# usage: missing_checkers_test.sh SOURCE_DIR TEST_BINARY (the one with the Word export's reader tests)
set -uo pipefail
source_dir=$(cd "$1" && pwd)
readers=$(realpath "$2")
bare=$(mktemp -d)
trap 'rm -rf "$bare"' EXIT
for command in bash env sed grep cat dirname realpath mktemp rm mkdir sort git uname tr head tail wc; do
  found=$(command -v "$command") && ln -s "$found" "$bare/$command"
done
mkdir "$bare/build" && echo '[]' >"$bare/build/compile_commands.json"

failures=0
expect() {  # expect CI STATUS TOOL COMMAND...: the check's exit status, and its words naming TOOL
  local ci=$1 wanted=$2 tool=$3 status=0
  shift 3
  # The sanitizers' settings pass through (a sanitizer build's leak suppressions among them).
  output=$(cd "$source_dir" && env -i PATH="$bare" HOME="$bare" CI="$ci" CLANG_FORMAT= CLANG_TIDY= \
    RUN_CLANG_TIDY= QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:-}" \
    LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$@" 2>&1) || status=$?
  if [[ $status != "$wanted" || $output != *"$tool"* ]]; then
    echo "FAIL: $* with CI=$ci: exit $status (expected $wanted), said: $output"
    failures=$((failures + 1))
  else
    echo "ok: $(basename "$1") with CI=$ci: exit $status, names $tool"
  fi
}

expect true 1 clang-format "$source_dir/tools/check_format.sh" "$source_dir"
expect "" 77 clang-format "$source_dir/tools/check_format.sh" "$source_dir"
expect true 1 clang-tidy "$source_dir/tools/check_tidy.sh" "$bare/build"
expect "" 0 clang-tidy "$source_dir/tools/check_tidy.sh" "$bare/build"
expect true 1 Xvfb "$source_dir/tests/e2e/run_on_xvfb.sh" /bin/true
expect "" 77 Xvfb "$source_dir/tests/e2e/run_on_xvfb.sh" /bin/true
expect true 1 soffice "$readers" --gtest_filter=DocxExport.LibreOfficeReadsTheExercisesText
expect "" 0 soffice "$readers" --gtest_filter=DocxExport.LibreOfficeReadsTheExercisesText
((failures == 0))

#!/usr/bin/env bash
# Every case of a parameterised test shows as a name (a PrintTo of its type), never as gtest's dump of
# its bytes: CTest takes what a case prints into the test's name, where a dump says nothing of the
# case and, holding pointers, changes with every build. Lists the cases of each binary (side by
# side, without running them) and names those that print as a dump.
# usage: case_names_test.sh TEST_BINARY...
set -uo pipefail
listings=$(mktemp -d)
trap 'rm -rf "$listings"' EXIT
for binary in "$@"; do
  QT_QPA_PLATFORM=offscreen "$binary" --gtest_list_tests >"$listings/$(basename "$binary")" 2>/dev/null &
done
status=0
for binary in "$@"; do
  wait -n || { echo "FAIL: a binary did not list its tests"; status=1; }
done
for binary in "$@"; do
  name=$(basename "$binary")
  dumped=$(awk '/^[^ ]/ {suite = $1} /GetParam\(\) = [0-9]+-byte object/ {print "  " suite $1}' "$listings/$name")
  if [[ -n $dumped ]]; then
    echo "FAIL: $name: cases printed as a dump of their bytes (give the case type a PrintTo):"
    echo "$dumped"
    status=1
  fi
done
((status == 0)) && echo "every parameterised case prints as a name"
exit $status

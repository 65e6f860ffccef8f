#!/usr/bin/env bash
# Every case of a parameterised test shows as a name (a PrintTo of its type) of its own, the same
# in every run: CTest takes what a case prints into the test's name, where a dump of its bytes says
# nothing of the case, an address changes with every run, an empty name (nothing, or an empty
# string's "") tells the cases apart by their number alone, and two cases that print the same name
# become two tests of one name, which CTest runs and reports as one. Lists the cases of each binary
# twice (side by side, without running them) and names those that print as a dump, print an empty
# name, print an address, print the name of another case of their test, or print otherwise the
# second time.
# usage: case_names_test.sh TEST_BINARY...
set -uo pipefail
listings=$(mktemp -d)
trap 'rm -rf "$listings"' EXIT
for binary in "$@"; do
  for run in 1 2; do
    QT_QPA_PLATFORM=offscreen "$binary" --gtest_list_tests >"$listings/$(basename "$binary").$run" 2>/dev/null &
  done
done
status=0
for _ in "$@" "$@"; do
  wait -n || { echo "FAIL: a binary did not list its tests"; status=1; }
done

# The cases of a listing whose printed parameter breaks a rule, one "  Suite.Case: why" a line.
# A case's CTest name is made as gtest_discover_tests makes it: the suite without its type's
# number, the case with its printed parameter in place of its number (a case named by a generator
# keeps its listing's comment), and the type after it.
unnamed_cases() {
  awk '
    /^[^ ]/ {
      suite = $1; pretty_suite = suite; type = ""
      if ($0 ~ /#/) {
        sub(/\/.*/, "", pretty_suite); type = $0; sub(/.*TypeParam = /, "", type); type = "<" type ">"
      }
      sub(/\.$/, "", pretty_suite)
      next
    }
    {
      test = $0; sub(/^ +/, "", test)
      ctest_name = test
      sub(/\/[0-9]+[ #]+GetParam\(\) = /, "/", ctest_name)
      ctest_name = pretty_suite "." ctest_name type
      case = suite $1
      if (ctest_name in first) print "  " case ": prints the name of " first[ctest_name] " (" ctest_name ")"
      else first[ctest_name] = case
      if (test !~ /# GetParam\(\) = /) next
      name = test; sub(/.*# GetParam\(\) = /, "", name)
      if (name ~ /^[0-9]+-byte object </) why = "a dump of its bytes"
      else if (name ~ /^[ \t]*$/) why = "nothing"
      else if (name ~ /^[uUL8]*""$/) why = "an empty string"
      else if (name ~ /0x[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]/) why = "an address"
      else next
      print "  " case ": prints " why
    }' "$1"
}

for binary in "$@"; do
  name=$(basename "$binary")
  unnamed=$(unnamed_cases "$listings/$name.1")
  if [[ -n $unnamed ]]; then
    echo "FAIL: $name: cases without a name of their own (give the case type a PrintTo that names each case apart):"
    echo "$unnamed"
    status=1
  fi
  if ! changed=$(diff "$listings/$name.1" "$listings/$name.2"); then
    echo "FAIL: $name: cases named otherwise in a second listing:"
    grep '^[<>]' <<<"$changed" | sed 's/^/  /'
    status=1
  fi
done
((status == 0)) && echo "every parameterised case prints as a name"
exit $status

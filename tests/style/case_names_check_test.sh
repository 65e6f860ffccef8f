#!/usr/bin/env bash
# The case-name check fails on each kind of case without a name of its own, naming the case and
# why, and leaves named cases alone.
# usage: case_names_check_test.sh PLANTS_BINARY
set -uo pipefail
check=$(dirname "$0")/case_names_test.sh
output=$("$check" "$1")
status=$?
failed=0
expect() {
  if grep -qF -- "$1" <<<"$output"; then echo "ok: $2"; else echo "FAIL: $2: no \"$1\""; failed=1; fi
}
((status == 1)) && echo "ok: the check fails" || { echo "FAIL: the check exits $status"; failed=1; }
expect "Planted/Dumped.Case/0: prints a dump of its bytes" "a case type without a PrintTo"
expect "Planted/Addressed.Case/0: prints an address" "a PrintTo that prints a pointer"
expect "Planted/Addresses.Case/0: prints an address" "a pointer as the case"
expect "Planted/Blank.Case/0: prints nothing" "an empty PrintTo"
expect "Planted/EmptyString.Case/0: prints an empty string" "an empty string as the case"
expect "Planted/Twice.Case/1: prints the name of Planted/Twice.Case/0" "two cases of one name"
if grep -q "Named" <<<"$output"; then echo "FAIL: a named case is blamed"; failed=1; else echo "ok: named cases pass"; fi
((failed == 0)) || { echo "what the check printed:"; sed 's/^/  /' <<<"$output"; }
exit $failed

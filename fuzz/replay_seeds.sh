#!/usr/bin/env bash
# replay_seeds.sh BIN_DIR SOURCE_DIR HARNESS...: makes the seed inputs and runs each harness once
# over its own; any fault a harness finds on them aborts it and fails the test.
set -euo pipefail
bin=$1 source=$2
shift 2
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
"$bin/kestro-fuzz-seeds" "$source" "$seeds"
for name in "$@"; do
  "$bin/$name" "$seeds/${name#fuzz_}"
done

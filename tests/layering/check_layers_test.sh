#!/usr/bin/env bash
# The layering check fails on a wrong-way include inside app/: in a scratch copy of app/ and lib/,
# a core file (not yet added to git) that names a window header, and a UI folder that closes a
# cycle with the window, each fail it with the file or the folders named; the copy as it is passes.
# usage: check_layers_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
check="$source_dir/tests/layering/check_layers.sh"
repo=$(mktemp -d)
trap 'rm -rf "$repo"' EXIT
cp -r "$source_dir/app" "$source_dir/lib" "$repo"
git -C "$repo" init -q

failures=0
expect() {  # expect STATUS TEXT WHAT: the check's exit status, and TEXT in its output
  local status=0
  "$check" "$repo" >"$repo/check.log" 2>&1 || status=$?
  if [[ $status != "$1" ]] || ! grep -qF -- "$2" "$repo/check.log"; then
    echo "FAIL: $3: exit $status, expected $1 with \"$2\""; sed 's/^/  /' "$repo/check.log"
    failures=$((failures + 1))
  else
    echo "ok: $3"
  fi
}

expect 0 "every include stays in its layer" "the tree as it is"

printf '#include "window/lx_kestro_window_controller.hpp"\n' >"$repo/app/document/planted.cpp"
expect 1 "app/document/planted.cpp:1:" "a core file naming the window"
rm "$repo/app/document/planted.cpp"

printf '#include "window/lx_kestro_window_controller.hpp"\n' >"$repo/app/preview/planted.hpp"
expect 1 "include each other in a cycle" "the preview naming the window that shows it"
rm "$repo/app/preview/planted.hpp"

exit $((failures > 0))

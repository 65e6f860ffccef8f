#!/usr/bin/env bash
# The format check blames on a branch the lines it touches and no others, and on main every line:
# in a scratch repository with the project's .clang-format, an old badly formatted file, and
# changes on a branch, in the work tree, in a new file, and merged into main.
# usage: check_format_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
check="$source_dir/tools/check_format.sh"
if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed (Debian package clang-format)"
  [[ ${CI:-} == true ]] && exit 1
  exit 77
fi
repo=$(mktemp -d)
trap 'rm -rf "$repo"' EXIT
cd "$repo"
git init -q -b main
git config user.email test@localhost
git config user.name test
cp "$source_dir/.clang-format" .

passes=0
failures=0
expect() {  # expect STATUS WHAT [OPTION]: runs the check in the scratch repository
  local status=0
  "$check" ${3:+"$3"} "$repo" >check.log 2>&1 || status=$?
  if [[ $status != "$1" ]]; then
    echo "FAIL: $2: exit $status, expected $1"; sed 's/^/  /' check.log; failures=$((failures + 1))
  else
    echo "ok: $2"; passes=$((passes + 1))
  fi
}

printf 'int  old( int a ){return a;}\n\nint kept()\n{\n    return 1;\n}\n' >old.cpp
git add -A && git commit -qm base
expect 1 "main with an old unformatted line"
expect 0 "main with an old unformatted line, only what is not committed" --changed
printf 'int  old( int a ){return a;}\n\nint kept()\n{\n    return  1;\n}\n' >old.cpp
expect 1 "main with an unformatted line not yet committed, only what is not committed" --changed
git checkout -q old.cpp

git checkout -q -b change
printf 'int  old( int a ){return a;}\n\nint kept()\n{\n    return 2;\n}\n' >old.cpp
git commit -qam "a formatted line"
expect 0 "a branch's formatted change beside old unformatted lines"

printf 'int  old( int a ){return a;}\n\nint kept()\n{\n    return  2;\n}\n' >old.cpp
expect 1 "an unformatted line not yet committed"
git checkout -q old.cpp

printf 'int fresh( ){ return 3; }\n' >fresh.cpp
expect 1 "an unformatted new file not yet added"
rm fresh.cpp

git checkout -q main
git merge -q --no-ff change -m "merge the formatted change"
expect 1 "main after a merge, the old unformatted line still there"
"$check" --fix "$repo" >/dev/null
git commit -qam "the tree formatted"
expect 0 "main formatted as a whole"
mkdir -p b/gen && touch b/CMakeCache.txt && printf 'int  made( ){ return 4; }\n' >b/gen/made.cpp
expect 0 "main with a build tree in the source folder (cmake -B b), its generated files not ours"
printf 'int fresh( ){ return 3; }\n' >fresh.cpp
expect 1 "main with an unformatted new file beside a build tree"

echo "format check: $passes cases right, $failures wrong"
((failures == 0))

#!/usr/bin/env bash
# The format check blames the lines a change touches and no others: in a scratch repository with
# the project's .clang-format, an old badly formatted file on main, and changes on a branch, in
# the work tree, in a new file and in main's last commit.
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
expect() {  # expect STATUS WHAT: runs the check in the scratch repository
  local status=0
  "$check" "$repo" >check.log 2>&1 || status=$?
  if [[ $status != "$1" ]]; then
    echo "FAIL: $2: exit $status, expected $1"; sed 's/^/  /' check.log; failures=$((failures + 1))
  else
    echo "ok: $2"; passes=$((passes + 1))
  fi
}

printf 'int  old( int a ){return a;}\n\nint kept()\n{\n    return 1;\n}\n' >old.cpp
git add -A && git commit -qm base
expect 0 "main with nothing after its first commit: its only commit has no parent"

git checkout -q -b change
printf 'int  old( int a ){return a;}\n\nint kept()\n{\n    return 2;\n}\n' >old.cpp
git commit -qam "a formatted line"
expect 0 "a formatted change beside old unformatted lines"

printf 'int  old( int a ){return a;}\n\nint kept()\n{\n    return  2;\n}\n' >old.cpp
expect 1 "an unformatted line not yet committed"
git checkout -q old.cpp

printf 'int fresh( ){ return 3; }\n' >fresh.cpp
expect 1 "an unformatted new file not yet added"
rm fresh.cpp

git checkout -q main
git merge -q --no-ff change -m "merge the formatted change"
expect 0 "main whose last commit, a merge, brought formatted lines"
printf 'int  old( int a ){return a;}\n\nint kept()\n{\n    return 2;\n}\nint  added(){return 4;}\n' >old.cpp
git commit -qam "an unformatted line on main"
expect 1 "main whose last commit has an unformatted line"

echo "format check: $passes cases right, $failures wrong"
((failures == 0))

#!/usr/bin/env bash
# The format check blames on a branch the lines it touches and no others, and on main every line:
# in scratch repositories with the project's .clang-format and an old badly formatted file, changes
# on main, on a branch (committed, in the work tree, in a new file), and merged into main. The three
# histories are independent and run side by side, each in a repository of its own.
# usage: check_format_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
check="$source_dir/tools/check_format.sh"
if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed (Debian package clang-format)"
  [[ ${CI:-} == true ]] && exit 1
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

old_file='int  old( int a ){return a;}\n\nint kept()\n{\n    return %s;\n}\n'

# expect STATUS WHAT [OPTION]: runs the check in the current repository; prints ok or FAIL.
expect() {
  local status=0
  "$check" ${3:+"$3"} "$PWD" >../check.log 2>&1 || status=$?
  if [[ $status != "$1" ]]; then
    echo "FAIL: $2: exit $status, expected $1"; sed 's/^/  /' ../check.log
  else
    echo "ok: $2"
  fi
}

# A repository in the folder NAME (of the scratch folder) whose main holds the old file.
new_repository() {
  mkdir -p "$scratch/$1/repo" && cd "$scratch/$1/repo"
  git init -q -b main
  git config user.email test@localhost
  git config user.name test
  cp "$source_dir/.clang-format" .
  printf "$old_file" 1 >old.cpp
  git add -A && git commit -qm base
}

on_main() {
  new_repository main
  expect 1 "main with an old unformatted line"
  expect 0 "main with an old unformatted line, only what is not committed" --changed
  printf "$old_file" ' 1' >old.cpp
  expect 1 "main with an unformatted line not yet committed, only what is not committed" --changed
}

on_a_branch() {
  new_repository branch
  git checkout -q -b change
  printf "$old_file" 2 >old.cpp
  git commit -qam "a formatted line"
  expect 0 "a branch's formatted change beside old unformatted lines"
  printf "$old_file" ' 2' >old.cpp
  expect 1 "an unformatted line not yet committed"
  git checkout -q old.cpp
  printf 'int fresh( ){ return 3; }\n' >fresh.cpp
  expect 1 "an unformatted new file not yet added"
}

merged_into_main() {
  new_repository merged
  git checkout -q -b change
  printf "$old_file" 2 >old.cpp
  git commit -qam "a formatted line"
  git checkout -q main
  git merge -q --no-ff change -m "merge the formatted change"
  expect 1 "main after a merge, the old unformatted line still there"
  "$check" --fix "$PWD" >/dev/null
  git commit -qam "the tree formatted"
  expect 0 "main formatted as a whole"
  mkdir -p b/gen && touch b/CMakeCache.txt && printf 'int  made( ){ return 4; }\n' >b/gen/made.cpp
  expect 0 "main with a build tree in the source folder (cmake -B b), its generated files not ours"
  printf 'int fresh( ){ return 3; }\n' >fresh.cpp
  expect 1 "main with an unformatted new file beside a build tree"
}

# Each history runs with -e in a shell of its own: one that stops early lacks its last line.
for history in on_main on_a_branch merged_into_main; do
  ("$history"; echo "done: $history") >"$scratch/$history.out" 2>&1 &
done
wait
failures=0
for history in on_main on_a_branch merged_into_main; do
  cat "$scratch/$history.out"
  grep -q "^done: $history" "$scratch/$history.out" || { echo "FAIL: $history stopped early"; failures=1; }
  grep -q '^FAIL' "$scratch/$history.out" && failures=1
done
((failures == 0)) && echo "format check: every case right"
exit $failures

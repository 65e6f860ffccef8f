#!/usr/bin/env bash
# The C++ lines a change touches are formatted as .clang-format says: clang-format --dry-run
# -Werror on those lines only, so a change is never blamed for old lines it did not touch (the
# tree as a whole is formatted once, apart from any change).
#
# Which change: the commits since this branch left main (the merge base of HEAD and origin/main,
# or the local main where there is no origin), plus what is not committed yet, new files
# included. Where that base is HEAD itself — on main, as in a fresh CI clone of main, or on a
# branch with nothing of its own yet — the change is the last commit (against its first parent:
# for a merge, everything the merge brought in) plus what is not committed. Without git, outside
# a work tree, or in a history of one commit there is nothing to compare and nothing is checked.
#
# usage: check_format.sh [--fix] [SOURCE_DIR]
#   --fix  formats those lines in place instead (`make format`).
# Exit status: 0 formatted, 1 not, 77 clang-format missing (a failure when CI=true).
set -euo pipefail

fix=0
if [[ ${1:-} == --fix ]]; then fix=1; shift; fi
cd "${1:-$(dirname "$0")/..}"

clang_format=${CLANG_FORMAT:-$(command -v clang-format || true)}
if [[ -z $clang_format ]]; then
  echo "clang-format is not installed (Debian package clang-format)"
  [[ ${CI:-} == true ]] && exit 1
  exit 77
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git work tree: nothing to compare, nothing checked"
  exit 0
fi

base=""
for main in origin/main main; do
  if git rev-parse -q --verify "$main^{commit}" >/dev/null; then
    base=$(git merge-base HEAD "$main" || true)
    break
  fi
done
if [[ -z $base || $base == "$(git rev-parse HEAD)" ]]; then
  base=$(git rev-parse -q --verify 'HEAD^1^{commit}' || true)
fi
if [[ -z $base ]]; then
  echo "no commit to compare with: nothing checked"
  exit 0
fi

patterns=('*.cpp' '*.hpp' '*.h' '*.cc')
declare -A ranges=()
# Changed lines of tracked files, from the zero-context diff's hunk heads "@@ -a,b +c,d @@".
file=""
while IFS= read -r line; do
  if [[ $line == '+++ '* ]]; then
    file=${line#+++ }
    [[ $file == /dev/null ]] && file="" || file=${file#b/}
  elif [[ -n $file && $line =~ ^@@\ -[0-9,]+\ \+([0-9]+)(,([0-9]+))?\ @@ ]]; then
    start=${BASH_REMATCH[1]}
    count=${BASH_REMATCH[3]:-1}
    ((count > 0)) && ranges[$file]+=" --lines=$start:$((start + count - 1))"
  fi
done < <(git diff -U0 --no-color --no-ext-diff "$base" -- "${patterns[@]}")
# New files not yet added: every line.
while IFS= read -r new; do
  [[ -n $new ]] && ranges[$new]+=" --lines=1:$(($(wc -l <"$new") + 1))"
done < <(git ls-files --others --exclude-standard -- "${patterns[@]}")

failed=()
for file in "${!ranges[@]}"; do
  # shellcheck disable=SC2086 # the ranges are separate arguments
  if ((fix)); then
    "$clang_format" --style=file -i ${ranges[$file]} "$file"
  elif ! "$clang_format" --style=file --dry-run -Werror ${ranges[$file]} "$file"; then
    failed+=("$file")
  fi
done

echo "${#ranges[@]} changed C++ files against $(git rev-parse --short "$base")"
if ((${#failed[@]})); then
  echo "not formatted as .clang-format says: ${failed[*]}"
  echo "run 'make format' to format the changed lines"
  exit 1
fi

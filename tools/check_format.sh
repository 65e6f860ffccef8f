#!/usr/bin/env bash
# The C++ lines a change touches are formatted as .clang-format says: clang-format --dry-run
# -Werror on those lines only, so a branch is never blamed for lines it did not touch.
#
# Which lines: on a branch, those of the commits since it left main (the merge base of HEAD and
# origin/main, or the local main where there is no origin), plus what is not committed yet, new
# files included. On main itself — as in a fresh CI clone of main, or on a branch with nothing of
# its own yet — every line of every C++ file: the tree was formatted once, and a merge that brings
# unformatted lines fails there. Outside a git work tree nothing is checked.
#
# usage: check_format.sh [--fix] [--changed] [SOURCE_DIR]
#   --fix      formats those lines in place instead (`make format`).
#   --changed  on main too, only what is not committed yet (`make check`: a quick look at one's own
#              change; the whole tree is checked by `make test` and CI).
# Exit status: 0 formatted, 1 not, 77 clang-format missing (a failure when CI=true).
set -euo pipefail

fix=0
changed=0
while [[ ${1:-} == --fix || ${1:-} == --changed ]]; do
  [[ $1 == --fix ]] && fix=1 || changed=1
  shift
done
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

patterns=('*.cpp' '*.hpp' '*.h' '*.cc')

# The C++ files git does not track yet and does not ignore, except those of a build tree in the
# source folder (`cmake -B b` makes one that .gitignore cannot know): what the build generates is
# not ours to format.
new_sources() {
  local trees=() tree file
  while IFS= read -r tree; do
    trees+=("$(dirname "$tree")/")
  done < <(git ls-files --others --exclude-standard -- CMakeCache.txt '*/CMakeCache.txt')
  while IFS= read -r file; do
    for tree in "${trees[@]}"; do
      [[ $tree != ./ && $file == "$tree"* ]] && continue 2
    done
    echo "$file"
  done < <(git ls-files --others --exclude-standard -- "${patterns[@]}")
}
declare -A ranges=()
((changed)) && [[ -z $base ]] && base=$(git rev-parse HEAD)
if [[ -z $base || ($base == "$(git rev-parse HEAD)" && $changed == 0) ]]; then
  # On main: whole files, tracked and new, a batch to each clang-format.
  files=()
  while IFS= read -r file; do
    [[ -n $file && -f $file ]] && files+=("$file")
  done < <(git ls-files --cached -- "${patterns[@]}"; new_sources)
  if ((fix)); then
    printf '%s\0' "${files[@]}" | xargs -0 -r -n 50 "$clang_format" --style=file -i
  elif ! printf '%s\0' "${files[@]}" | xargs -0 -r -n 50 "$clang_format" --style=file --dry-run -Werror; then
    echo "${#files[@]} files checked: every C++ file of main"
    echo "not formatted as .clang-format says (see above); run 'make format' to format them"
    exit 1
  fi
  echo "${#files[@]} files checked: every C++ file of main"
  exit 0
else
  compared="changed C++ files against $(git rev-parse --short "$base")"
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
  done < <(new_sources)
fi

failed=()
for file in "${!ranges[@]}"; do
  # shellcheck disable=SC2086 # the ranges are separate arguments
  if ((fix)); then
    "$clang_format" --style=file -i ${ranges[$file]} "$file"
  elif ! "$clang_format" --style=file --dry-run -Werror ${ranges[$file]} "$file"; then
    failed+=("$file")
  fi
done

echo "${#ranges[@]} files checked: $compared"
if ((${#failed[@]})); then
  echo "not formatted as .clang-format says: ${failed[*]}"
  echo "run 'make format' to format them"
  exit 1
fi

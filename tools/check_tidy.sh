#!/usr/bin/env bash
# clang-tidy, with the checks of .clang-tidy, on the C++ files a change touches (`make check`) or on
# every one (--all: `make tidy`, CI). Every finding is an error.
#
# Which files: those changed since the branch left main (the merge base of HEAD and origin/main, or
# the local main where there is no origin), committed or not, new files included; on main itself,
# what is not committed yet. A changed header is checked through the source file of its name
# beside it, which includes it.
#
# usage: check_tidy.sh [--all] BUILD_DIR   (BUILD_DIR holds compile_commands.json)
# Without clang-tidy 16 it says so and checks nothing (a failure when CI=true).
set -euo pipefail

all=0
if [[ ${1:-} == --all ]]; then all=1; shift; fi
build=$(realpath "${1:?usage: check_tidy.sh [--all] BUILD_DIR}")
cd "$(dirname "$0")/.."
source_dir=$(pwd)

runner=${RUN_CLANG_TIDY:-$(command -v run-clang-tidy-16 || true)}
tidy=${CLANG_TIDY:-$(command -v clang-tidy-16 || true)}
if [[ -z $runner || -z $tidy ]]; then
  echo "clang-tidy 16 is not installed (Debian package clang-tidy-16): nothing checked"
  [[ ${CI:-} == true ]] && exit 1
  exit 0
fi
[[ -f $build/compile_commands.json ]] || { echo "no $build/compile_commands.json: build first"; exit 1; }

areas='app|lib|tools|tests|bench|fuzz'
if ((all)); then
  echo "clang-tidy: every C++ file"
  exec "$runner" -clang-tidy-binary "$tidy" -p "$build" -j "${JOBS:-$(nproc)}" -quiet \
    "^$source_dir/($areas)/"
fi

base=HEAD
for main in origin/main main; do
  if git rev-parse -q --verify "$main^{commit}" >/dev/null; then
    base=$(git merge-base HEAD "$main" || echo HEAD)
    break
  fi
done
files=()
while IFS= read -r file; do
  [[ $file =~ ^($areas)/ && -f $file ]] || continue
  [[ $file == *.hpp || $file == *.h ]] && file=${file%.*}.cpp
  [[ -f $file ]] && files+=("$file")
done < <({ git diff --name-only "$base" -- '*.cpp' '*.hpp' '*.h'
           git ls-files --others --exclude-standard -- '*.cpp' '*.hpp' '*.h'; } | sort -u)
if ((${#files[@]} == 0)); then
  echo "clang-tidy: no changed C++ file"
  exit 0
fi
mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u)
echo "clang-tidy: ${#files[@]} changed C++ file(s) against $(git rev-parse --short "$base")"
# The runner takes regular expressions: each file's path, its dots escaped.
patterns=()
for file in "${files[@]}"; do patterns+=("^$source_dir/${file//./\\.}\$"); done
"$runner" -clang-tidy-binary "$tidy" -p "$build" -j "${JOBS:-$(nproc)}" -quiet "${patterns[@]}"

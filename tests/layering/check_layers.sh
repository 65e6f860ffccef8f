#!/usr/bin/env bash
# Guards the layers: platform code names only platform, Qt, ICU, libplist, libzip, POSIX and
# standard headers; the DOCX library only its own, ICU, libzip and standard headers; nothing
# under lib/ names a header of the program. In app/, the core (the generator, documents, gapping,
# the exercise's formats and exports) names no header of the windows, the editor, the preview,
# the sidebar, the inspectors or any other UI folder, and the folders of app/ include each other
# without a cycle (a cycle is found by tsort over the folder-to-folder includes). Files not yet
# added to git count too. Prints each offending include as FILE:LINE: TEXT, each cycle's folders,
# and fails when there is one.
set -euo pipefail
cd "$1"

offences=0
include_pattern='#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
report() { echo "$1: $2"; offences=$((offences + 1)); }
# The sources git knows or would add (tracked and untracked, not ignored).
sources() { git ls-files --cached --others --exclude-standard "$@" | sort -u; }

# The folders of app/ below the UI: they build without widgets.
core_folders=" base text_processor linguistics document formats export "
folder_edges=$(mktemp)
trap 'rm -f "$folder_edges"' EXIT

while IFS= read -r file; do
  [[ -f $file ]] || continue
  folder=${file#app/}
  folder=${folder%%/*}
  while IFS=: read -r line text; do
    [[ "$text" =~ $include_pattern ]] || continue
    [[ ${BASH_REMATCH[1]} == '"' ]] || continue
    header=${BASH_REMATCH[2]}
    [[ $header == */* ]] || continue
    target=${header%%/*}
    [[ -d app/$target && $target != "$folder" ]] || continue
    echo "$folder $target" >>"$folder_edges"
    if [[ $core_folders == *" $folder "* && $core_folders != *" $target "* ]]; then
      report "$file:$line" "$text (the core names the UI)"
    fi
  done < <(grep -n '#[[:space:]]*include' "$file" || true)
done < <(sources 'app/*.cpp' 'app/*.hpp' 'app/*.h')

# tsort names the members of every cycle it breaks on standard error.
if ! cycle=$(sort -u "$folder_edges" | tsort 2>&1 >/dev/null) || [[ -n $cycle ]]; then
  echo "the folders of app/ include each other in a cycle:"
  echo "$cycle" | sed -n 's/^tsort: /  /p' | grep -v 'input contains a loop' || true
  offences=$((offences + 1))
fi

while IFS= read -r file; do
  dir=$(dirname "$file")
  while IFS=: read -r line text; do
    [[ "$text" =~ $include_pattern ]] || continue
    kind=${BASH_REMATCH[1]} header=${BASH_REMATCH[2]}
    if [[ $kind == '"' ]]; then
      case "$file" in
        lib/platform/*)
          [[ $header == platform/* ]] && continue ;;
        lib/paperloom/*)
          [[ $header == paperloom/* ]] && continue ;;
        lib/*)
          [[ $header == platform/* || $header == mosansview/* ]] && continue ;;
      esac
      # A sibling header of the same folder.
      [[ $header != */* && -f "$dir/$header" ]] && continue
      [[ $header == *.moc ]] && continue
      report "$file:$line" "$text"
    elif [[ $file == lib/paperloom/* ]]; then
      # The DOCX library stands on ICU, libzip and the standard library alone.
      case "$header" in
        unicode/*|zip.h|zipconf.h) continue ;;
      esac
      [[ $header != */* && $header != *.* ]] && continue
      report "$file:$line" "$text"
    elif [[ $file == lib/platform/* ]]; then
      case "$header" in
        Q*|unicode/*|plist/*|zip.h|zipconf.h|sys/*|*.h) continue ;;
      esac
      # Standard C++ headers have neither a dot nor a slash.
      [[ $header != */* && $header != *.* ]] && continue
      report "$file:$line" "$text"
    fi
  done < <(grep -n '#[[:space:]]*include' "$file" || true)
done < <(sources 'lib/*.cpp' 'lib/*.hpp' 'lib/*.h')

if (( offences > 0 )); then
  echo "$offences include(s) cross a layer"
  exit 1
fi
echo "layers: every include stays in its layer"

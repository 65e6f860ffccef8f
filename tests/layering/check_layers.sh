#!/usr/bin/env bash
# Guards the layers: platform code names only platform, Qt, ICU, libplist, libzip, POSIX and
# standard headers; the DOCX library only its own, ICU, libzip and standard headers; nothing
# under lib/ names a header of the program. Prints each offending include as FILE:LINE: TEXT
# and fails when there is one.
set -euo pipefail
cd "$1"

offences=0
include_pattern='#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
report() { echo "$1: $2"; offences=$((offences + 1)); }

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
done < <(git ls-files 'lib/*.cpp' 'lib/*.hpp' 'lib/*.h')

if (( offences > 0 )); then
  echo "$offences include(s) cross a layer"
  exit 1
fi
echo "layers: every include stays in its layer"

#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts the program, its resources and its desktop
# integration in place; the desktop entry passes desktop-file-validate and the MIME package
# compiles with update-mime-database into a glob for *.kestro; the installed program, started from
# another folder, finds its resources and opens a package (tests/e2e/installed_program_test.sh).
# A missing checker skips its check (exit 77 when nothing could be checked), except under CI=true,
# where it fails.
#
# usage: desktop_install_test.sh CMAKE BUILD_DIR INSTALLED_PROGRAM_TEST KESTRO_PACKAGE
set -euo pipefail
cmake_command=$1
build_dir=$2
installed_program_test=$3
package_tool=$4

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake_command" --install "$build_dir" --prefix "$prefix" >/dev/null

status=0
for file in bin/kestro \
            share/applications/kestro.desktop \
            share/icons/hicolor/scalable/apps/kestro.svg \
            share/mime/packages/kestro.xml \
            share/kestro/Info.ini \
            share/kestro/translations/kestro_de.qm \
            share/kestro/lexicon/en.wcm share/kestro/lexicon/de.wcm \
            share/kestro/lexicon/licenses/NOTICE-models.txt \
            share/kestro/lexicon/licenses/UD-en_ewt-LICENSE.txt \
            share/kestro/lexicon/licenses/UD-de_gsd-LICENSE.txt; do
  if [ ! -e "$prefix/$file" ]; then
    echo "missing after install: $file"
    status=1
  fi
done

desktop=$prefix/share/applications/kestro.desktop
for line in 'Exec=kestro %F' 'Icon=kestro' 'MimeType=application/x-kestro;'; do
  grep -qxF "$line" "$desktop" || { echo "kestro.desktop lacks the line: $line"; status=1; }
done

skipped=0
need() {
  if command -v "$1" >/dev/null; then return 0; fi
  if [ "${CI:-}" = true ]; then
    echo "$1 is missing (install $2)"
    status=1
  else
    echo "skipped: $1 is not installed (package $2)"
    skipped=$((skipped + 1))
  fi
  return 1
}

if need desktop-file-validate desktop-file-utils; then
  desktop-file-validate "$desktop" || { echo "desktop-file-validate refused kestro.desktop"; status=1; }
fi
if need update-mime-database shared-mime-info; then
  update-mime-database "$prefix/share/mime" >/dev/null 2>&1
  grep -qxF 'application/x-kestro:*.kestro' <(cut -d: -f2- "$prefix/share/mime/globs2") \
    || { echo "the MIME database has no glob *.kestro for application/x-kestro"; status=1; }
fi

if ! "$installed_program_test" "$prefix/bin/kestro" "$package_tool"; then
  echo "the installed program does not run from another folder"
  status=1
fi

if [ "$status" -eq 0 ] && [ "$skipped" -eq 2 ]; then
  exit 77
fi
exit "$status"

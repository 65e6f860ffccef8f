#!/usr/bin/env bash
# The programs CI's checks need beside the compiler, looked for before the long build: a run without
# one of them fails here in seconds, naming each missing one, instead of after the build at the
# check that needs it. The checks themselves fail too when CI=true (see the test
# Style.MissingCheckersFailInCI).
set -uo pipefail
missing=()
for tool in clang-format clang-tidy-16 run-clang-tidy-16 Xvfb xdotool soffice pdftotext; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
# The readers' tests and the walk-through use Debian's own interpreter and its modules.
if ! /usr/bin/python3 -c 'import docx, pyatspi' 2>/dev/null; then
  missing+=("python3-docx or python3-pyatspi (/usr/bin/python3 -c 'import docx, pyatspi')")
fi
if ((${#missing[@]})); then
  printf 'CI cannot check without: %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "CI's checkers: all found"

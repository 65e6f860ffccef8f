#!/usr/bin/env bash
# Runs a binary of widget tests on an X server of its own (Xvfb), on the real xcb platform instead
# of the offscreen one its main picks: windows are then mapped, activated and painted through the
# X server.
#
# usage: run_on_xvfb.sh TEST_BINARY [ARGUMENTS...]
# Exit status: the binary's; 77: skipped (no Xvfb, and CI is not "true").
set -uo pipefail
source "$(dirname "$(realpath "$0")")/xvfb.sh"

if ! command -v Xvfb >/dev/null; then
  if [[ ${CI:-} == true ]]; then
    echo "FAIL: Xvfb is missing (make deps installs it)"
    exit 1
  fi
  echo "SKIPPED: Xvfb is missing; run \`make deps\` to install it"
  exit 77
fi

binary=$(realpath "$1")
shift
work=$(mktemp -d /tmp/kestro-xvfb.XXXXXX)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

if ! start_xvfb "$work"; then
  echo "FAIL: Xvfb did not start"
  cat "$work/xvfb.log"
  exit 1
fi
# The argument wins over QT_QPA_PLATFORM, which the test main sets to offscreen.
"$binary" -platform xcb "$@"

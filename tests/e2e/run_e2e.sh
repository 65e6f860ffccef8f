#!/usr/bin/env bash
# End-to-end test of the real program in a real X server, driven by keyboard events (xdotool):
#
#   1. a fixture package is made with kestro-package (text and settings that differ from the defaults);
#   2. an Xvfb of our own starts on a free display (-displayfd picks it);
#   3. kestro starts with the fixture on its command line; the test waits for its window;
#   4. Ctrl+R shows the preview (the screen must change a lot), Ctrl+R again the source (back to
#      what it was, a blinking cursor apart);
#   5. Ctrl+Shift+S opens the save dialog (Qt's own, no desktop portal): the new package's path is
#      typed and Return pressed; the package must appear and the window's title follow its name;
#   6. Ctrl+Shift+N shows the template chooser with the first template chosen; Return opens an
#      untitled copy of it in a new window, which Ctrl+S saves through the dialog; the copy must hold
#      the template's text and settings, and the template must stay as it was;
#   7. Ctrl+Q quits: the program must end by itself, with exit status 0;
#   8. the saved package must read back with the fixture's text and settings (kestro-package dump);
#   9. the program starts once more in German, shows its File and Edit menus and the preview, and quits;
#  10. started again, keys typed without a click reach the text (saved with Ctrl+S), also after
#      Ctrl+R twice, and in a new window (Ctrl+N, saved through the dialog).
# Screenshots of each step, and the program's output, go to SHOTS_DIR when one is given.
#
# usage: run_e2e.sh KESTRO KESTRO_PACKAGE SCREEN_TOOL [SHOTS_DIR]
# Exit status 0: passed; 77: skipped (no Xvfb or xdotool, and CI is not "true"); else: failed.
set -uo pipefail
source "$(dirname "$(realpath "$0")")/xvfb.sh"

kestro=$(realpath "$1") package_tool=$(realpath "$2") screen_tool=$(realpath "$3") shots=${4:+$(realpath -m "$4")}
title=KestroEndToEnd   # the fixture's name, and so its window's title

fail() { echo "FAIL: $*"; [[ -n ${kestro_log:-} && -f $kestro_log ]] && { echo "--- kestro's output:"; cat "$kestro_log"; }; exit 1; }

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    [[ ${CI:-} == true ]] && fail "$tool is missing (make deps installs it)"
    echo "SKIPPED: $tool is missing; run \`make deps\` to install it"
    exit 77
  fi
done

work=$(mktemp -d /tmp/kestro-e2e.XXXXXX)
xvfb_pid= kestro_pid=
cleanup() {
  [[ -n $kestro_pid ]] && kill "$kestro_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  [[ -n $shots ]] && cp "$work"/*.log "$shots"/ 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/runtime" "$work/out"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

# ---- 1. The fixture: two paragraphs with gaps and umlauts, and settings off their defaults.
cat >"$work/fixture.json" <<'JSON'
{
  "text": "Der Igel und der Hase\n\nEs war an einem _Sonntagmorgen_ zur Herbstzeit, gerade als der _Buchweizen/Weizen_ blühte.\nDie Sonne war hell am Himmel aufgegangen, und der Morgenwind ging frisch über die _Stoppeln [Feld]_.\n",
  "text_processing_config": { "gap_length": 7 },
  "source_text_config": { "lang_tag": 2 }
}
JSON
"$package_tool" pack "$work/fixture.json" "$work/$title.kestro" || fail "kestro-package could not make the fixture"
"$package_tool" dump "$work/$title.kestro" >"$work/expected.json" || fail "kestro-package could not read the fixture"

# ---- 2. Our own X server.
start_xvfb "$work" || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }

[[ -n $shots ]] && mkdir -p "$shots"

shot() {  # shot NAME: the screen into $work/NAME.png (and into the shots folder when given)
  "$screen_tool" grab "$work/$1.png" || fail "no screenshot $1"
  [[ -n $shots ]] && cp "$work/$1.png" "$shots/$1.png"
  return 0
}
differing() { "$screen_tool" diff "$work/$1.png" "$work/$2.png"; }

# Starts kestro on the fixture with a clean home and no desktop integration (no portal, no
# platform theme: Qt's own file dialog), in the language given (a locale name).
start_kestro() {
  local locale=$1 language=$2
  kestro_log=$work/kestro-$language.log
  env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u SESSION_MANAGER -u QT_QPA_PLATFORMTHEME \
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CACHE_HOME="$work/home/.cache" DBUS_SESSION_BUS_ADDRESS=disabled: \
    NO_AT_BRIDGE=1 QT_QPA_PLATFORM=xcb LANG="$locale" LC_ALL="$locale" LANGUAGE="$language" \
    "$kestro" "$work/$title.kestro" >"$kestro_log" 2>&1 &   # in $work: the dialogs start there
  kestro_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "$title" | head -n1)
  [[ -n $window ]] || fail "no window titled \"$title\" appeared within 30 s"
  timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the keyboard focus"
}

key() { xdotool key --clearmodifiers "$@"; }

# The first visible window whose name matches, waited for up to SECONDS. xdotool's own --sync
# search gives up at an X error, which a window closing while it looks (the template chooser
# after Open) raises, so the search is asked again until the time is up.
find_window() {
  local name=$1 seconds=$2 found
  for _ in $(seq $((seconds * 5))); do
    found=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n1 || true)
    [[ -n $found ]] && { echo "$found"; return 0; }
    sleep 0.2
  done
}

# Waits for the program to end by itself; its exit status must be 0.
await_exit() {
  local status
  for _ in $(seq 200); do kill -0 "$kestro_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$kestro_pid" 2>/dev/null && { shot "$1-not-quit"; fail "$1: the program did not quit within 20 s"; }
  wait "$kestro_pid"; status=$?
  kestro_pid=
  ((status == 0)) || fail "$1: the program ended with status $status"
}

# Takes the shot NAME once the screen has settled: two shots in a row alike, a blinking cursor apart.
settled_shot() {
  for _ in $(seq 30); do
    "$screen_tool" grab "$work/settling.png" || fail "no screenshot $1"
    [[ -f $work/$1.png ]] && (($(differing "$1" settling) < 400)) && return 0
    mv "$work/settling.png" "$work/$1.png"
    [[ -n $shots ]] && cp "$work/$1.png" "$shots/$1.png"
    sleep 0.3
  done
  fail "$1: the screen did not settle within 10 s"
}

# Waits (up to 10 s) until the screen differs from the shot BASE by more (mode "more") or less
# (mode "less") than LIMIT pixels, taking the shot NAME.
await_screen() {
  local name=$1 base=$2 mode=$3 limit=$4 count
  for _ in $(seq 20); do
    shot "$name"
    count=$(differing "$base" "$name")
    if [[ $mode == more ]] && ((count > limit)); then return 0; fi
    if [[ $mode == less ]] && ((count < limit)); then return 0; fi
    sleep 0.5
  done
  fail "$name: $count pixels differ from $base (expected $mode than $limit)"
}

cd "$work" || fail "no work folder"

# Saves the document of the focused window WINDOW through the save dialog that KEYS opens, as PATH.
save_through_dialog() {
  local name=$1 keys=$2 path=$3 window=$4 focus
  key "$keys"
  for _ in $(seq 100); do
    focus=$(xdotool getwindowfocus 2>/dev/null)
    [[ -n $focus && $focus != "$window" ]] && break
    sleep 0.1
  done
  [[ $focus != "$window" ]] || { shot "$name-no-save-dialog"; fail "$keys showed no dialog"; }
  settled_shot "$name-save-dialog"
  key ctrl+a
  xdotool type --delay 15 "$path"
  await_screen "$name-path-typed" "$name-save-dialog" more 0
  settled_shot "$name-path-typed"
  key Return
  for _ in $(seq 100); do [[ -f $path/index.plist ]] && break; sleep 0.1; done
  [[ -f $path/index.plist ]] || { shot "$name-not-saved"; ls -la "$(dirname "$path")"; fail "no package was saved at $path"; }
}

# ---- 3.–7. Open, preview and back, save as, a new document from a template, quit (English).
start_kestro C.UTF-8 en
settled_shot en-source
key ctrl+r
await_screen en-preview en-source more 2000
key ctrl+r
await_screen en-source-again en-source less 400

saved=$work/out/Saved.kestro
save_through_dialog en ctrl+shift+s "$saved" "$window"
shot en-saved
# The window's title follows the document to its new name, without the changed mark.
for _ in $(seq 50); do name=$(xdotool getwindowname "$window"); [[ $name == *Saved* ]] && break; sleep 0.1; done
[[ $name == *Saved* && $name != *'*'* ]] || fail "after saving as Saved.kestro the window is titled \"$name\""
# No window manager gives the focus back when the dialog closes.
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus back after saving"

# The first template in the chooser's order (by folder name) that has an English title.
template=
for folder in "$(dirname "$kestro")"/resources/templates/*/; do
  [[ -f $folder/title_en.txt ]] && { template=${folder%/}; break; }
done
[[ -n $template ]] || fail "the bundle holds no English template"
"$package_tool" dump "$template/template.kestro" >"$work/template.json" || fail "the template does not read"
template_sum=$(find "$template" -type f -exec sha256sum {} + | sort)
key ctrl+shift+n
chooser=$(find_window "Choose a template" 15)
[[ -n $chooser ]] || { shot en-no-chooser; fail "Ctrl+Shift+N showed no template chooser"; }
timeout 10 xdotool windowfocus --sync "$chooser" || fail "the template chooser did not take the focus"
settled_shot en-chooser   # the first template shows chosen
key Return                # and Return opens the row that looks chosen
copy_window=$(find_window "Untitled" 15)
[[ -n $copy_window ]] || { shot en-no-copy; fail "Open in the template chooser made no untitled window"; }
timeout 10 xdotool windowfocus --sync "$copy_window" || fail "the new window did not take the focus"
settled_shot en-from-template
from_template=$work/out/FromTemplate.kestro
save_through_dialog en-from-template ctrl+s "$from_template" "$copy_window"
"$package_tool" dump "$from_template" >"$work/from-template.json" || fail "the copy of the template does not read back"
diff -u "$work/template.json" "$work/from-template.json" || fail "the copy differs from the template"
[[ $(find "$template" -type f -exec sha256sum {} + | sort) == "$template_sum" ]] || fail "the template was changed"
timeout 10 xdotool windowfocus --sync "$copy_window" || fail "the new window did not take the focus back after saving"

key ctrl+q
await_exit en

# ---- 8. The saved package reads back with the same text and settings.
"$package_tool" dump "$saved" >"$work/saved.json" || fail "the saved package does not read back"
diff -u "$work/expected.json" "$work/saved.json" || fail "the saved package differs from the fixture"

# ---- 9. German: the window, its File and Edit menus, the preview.
start_kestro de_DE.UTF-8 de
settled_shot de-source
read -r wx wy < <(xdotool getwindowgeometry --shell "$window" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
xdotool mousemove $((wx + 20)) $((wy + 10)) click 1   # the application menu, then the two after it
await_screen de-app-menu de-source more 400
settled_shot de-app-menu
key Right
await_screen de-file-menu de-app-menu more 400
settled_shot de-file-menu
key Right
await_screen de-edit-menu de-file-menu more 400
settled_shot de-edit-menu
key Escape
await_screen de-menu-closed de-edit-menu more 400
settled_shot de-menu-closed
xdotool windowfocus --sync "$window"
key ctrl+r
await_screen de-preview de-source more 2000
key ctrl+q
await_exit de

# ---- 10. Typing without a click: the keys reach the text of an opened window, again after
# Ctrl+R twice, and the text of a new window; each save holds what was typed.
# Waits (up to 10 s) until the package PATH's text holds TEXT.
await_saved_text() {
  local path=$1 text=$2
  for _ in $(seq 100); do
    grep -qF "$text" "$path/content.md" 2>/dev/null && return 0
    sleep 0.1
  done
  shot "typing-not-saved"
  fail "the text saved in $path does not hold \"$text\": $(head -c 300 "$path/content.md")"
}
start_kestro C.UTF-8 en
settled_shot typing-opened
xdotool type --delay 20 "Typed at once. "
key ctrl+s
await_saved_text "$work/$title.kestro" "Typed at once. "
key ctrl+r
await_screen typing-preview typing-opened more 2000
key ctrl+r
await_screen typing-source-again typing-preview more 2000
xdotool type --delay 20 "Typed after the preview. "
key ctrl+s
await_saved_text "$work/$title.kestro" "Typed after the preview. "
key ctrl+n
new_window=$(find_window "Untitled" 15)
[[ -n $new_window ]] || { shot typing-no-new-window; fail "Ctrl+N showed no new window"; }
timeout 10 xdotool windowfocus --sync "$new_window" || fail "the new window did not take the focus"
settled_shot typing-new-window
xdotool type --delay 20 "Typed into a new window."
save_through_dialog typing-new ctrl+s "$work/out/Typed.kestro" "$new_window"
await_saved_text "$work/out/Typed.kestro" "Typed into a new window."
timeout 10 xdotool windowfocus --sync "$new_window" || fail "the new window did not take the focus back after saving"
key ctrl+q
await_exit typing

echo "PASSED: opened, previewed, saved as, made a document from a template, typed without a click and quit; the saved packages read back the same"

#!/usr/bin/env bash
# End-to-end test of pasting into the source editor from another program: the real kestro in an
# X server of our own, the clipboard owned by a second X client (kestro-e2e-clipboard), keys and
# menu choices through xdotool.
#
#   1. kestro starts on a fixture document; nothing owns the clipboard;
#   2. one paste after the other at the end of the text, each followed by a typed mark: with nothing
#      on the clipboard (into the preview too); plain text with Windows and old Mac line ends; rich text (HTML beside the
#      text), through Paste and Match Style chosen in the open Edit menu; HTML alone; a picture
#      alone, and an SVG picture alone that names a named pipe (watched for a reader throughout,
#      pipe_watch.py); plain text through Paste chosen in the open Edit menu; a text longer than a
#      document holds (the notice, closed with Return); an owner that quits the moment it is asked;
#   3. after each paste the program must still run, and Ctrl+S must save exactly the text so far:
#      what each paste brought as plain paragraphs, and each mark;
#   4. the Edit menu is shown with and without a selection, in English and in German;
#   5. HTML pasted into the preview, as a web page's HTML may name anything: pictures named by
#      /dev/zero, a named pipe and a file (by its path and by a file: URL), a picture of 20000 x
#      20000 pixels carried in a data: URL, SVG pictures carried in data: URLs that name the file
#      and the pipe, a picture carried in one (paste_cases.sh), then the SVG picture alone, HTML that
#      crashed or froze the program (tables thousands deep hidden from a reader that guessed, bold
#      elements nested in raw text, processing instructions, nested void elements), a text longer
#      than a document holds, and 10 MB of line breaks, more HTML than is read. After each paste
#      the program runs and its window answers within a moment (the window manager's ping); a
#      picture shows only when the HTML carries it (its colour is looked for on the screen), the
#      pipe is never opened, the picture alone brings nothing; the long text and the HTML not read
#      get their notices;
#   6. a copy out of the preview, as an office suite pastes it: HTML naming a file that is a named
#      pipe (an open of it waits for a writer), and a picture it carries, pasted into the preview,
#      all selected and copied; another X client reads every kind the copy offers (kestro-e2e-
#      clipboard read) while the pipe is watched for a reader (pipe_watch.py). Every kind comes,
#      the office text format with the picture carried, the pipe is never opened, and the window
#      answers.
# Screenshots of each step, and the programs' output, go to SHOTS_DIR when one is given.
#
# usage: run_paste.sh KESTRO KESTRO_PACKAGE SCREEN_TOOL CLIPBOARD_OWNER [SHOTS_DIR]
# Exit status 0: passed; 77: skipped (no Xvfb or xdotool, and CI is not "true"); else: failed.
set -uo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/xvfb.sh"

kestro=$(realpath "$1") package_tool=$(realpath "$2") screen_tool=$(realpath "$3") owner=$(realpath "$4")
shots=${5:+$(realpath -m "$5")}
title=KestroPaste   # the fixture's name, and so its window's title
longest=524288      # the longest text a document holds, in UTF-16 code units

fail() {
  echo "FAIL: $*"
  [[ -n ${kestro_log:-} && -f $kestro_log ]] && { echo "--- kestro's output:"; cat "$kestro_log"; }
  exit 1
}

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    [[ ${CI:-} == true ]] && fail "$tool is missing (make deps installs it)"
    echo "SKIPPED: $tool is missing; run \`make deps\` to install it"
    exit 77
  fi
done

work=$(mktemp -d /tmp/kestro-paste.XXXXXX)
xvfb_pid= kestro_pid= owner_pid= watcher_pid= pipe_watcher_pid=
cleanup() {
  [[ -n $owner_pid ]] && kill "$owner_pid" 2>/dev/null
  [[ -n $watcher_pid ]] && kill "$watcher_pid" 2>/dev/null
  [[ -n $pipe_watcher_pid ]] && kill "$pipe_watcher_pid" 2>/dev/null
  [[ -n $kestro_pid ]] && kill "$kestro_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  [[ -n $shots ]] && cp "$work"/*.log "$shots"/ 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
[[ -n $shots ]] && { rm -rf "$shots"; mkdir -p "$shots"; }
cd "$work" || fail "no work folder"

package=$work/$title.kestro

start_xvfb "$work" || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }

shot() {  # shot NAME: the screen into $work/NAME.png (and into the shots folder when given)
  "$screen_tool" grab "$work/$1.png" || fail "no screenshot $1"
  [[ -n $shots ]] && cp "$work/$1.png" "$shots/$1.png"
  return 0
}
differing() { "$screen_tool" diff "$work/$1.png" "$work/$2.png"; }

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

# Waits (up to 10 s) until the screen differs from the shot BASE by more than LIMIT pixels, taking
# the shot NAME.
await_change() {
  local name=$1 base=$2 limit=$3 count
  for _ in $(seq 20); do
    shot "$name"
    count=$(differing "$base" "$name")
    ((count > limit)) && return 0
    sleep 0.5
  done
  fail "$name: only $count pixels differ from $base"
}

key() { xdotool key --clearmodifiers "$@"; }

alive() { kill -0 "$kestro_pid" 2>/dev/null || fail "$1: the program is gone ($(wait "$kestro_pid"; echo "exit status $?"))"; }

# Starts kestro on the package with a clean home and no desktop integration, in the language given.
start_kestro() {
  local locale=$1 language=$2
  kestro_log=$work/kestro-$language.log
  env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u SESSION_MANAGER -u QT_QPA_PLATFORMTHEME \
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CACHE_HOME="$work/home/.cache" DBUS_SESSION_BUS_ADDRESS=disabled: \
    NO_AT_BRIDGE=1 QT_QPA_PLATFORM=xcb LANG="$locale" LC_ALL="$locale" LANGUAGE="$language" \
    "$kestro" "$package" >"$kestro_log" 2>&1 &
  kestro_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "$title" | head -n1)
  [[ -n $window ]] || fail "no window titled \"$title\" appeared within 30 s"
  timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the keyboard focus"
}

quit_kestro() {
  key ctrl+q
  for _ in $(seq 200); do kill -0 "$kestro_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$kestro_pid" 2>/dev/null && fail "$1: the program did not quit within 20 s"
  wait "$kestro_pid" || fail "$1: the program ended with status $?"
  kestro_pid=
}

# Lets kestro-e2e-clipboard own the clipboard with KIND made from the file TEXT.
own_clipboard() {
  local name=$1 kind=$2 text=$3
  "$owner" "$kind" "$text" >"$work/owner-$name.log" 2>&1 &
  owner_pid=$!
  for _ in $(seq 100); do grep -q owned "$work/owner-$name.log" && return 0; sleep 0.1; done
  fail "$name: kestro-e2e-clipboard did not own the clipboard: $(cat "$work/owner-$name.log")"
}

release_clipboard() {
  [[ -n $owner_pid ]] && kill "$owner_pid" 2>/dev/null
  wait "$owner_pid" 2>/dev/null
  owner_pid=
}

# Opens the Edit menu with the mouse (the application menu, then two to the right); shot NAME.
open_edit_menu() {
  local name=$1 wx wy
  settled_shot "$name-before"
  read -r wx wy < <(xdotool getwindowgeometry --shell "$window" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
  xdotool mousemove $((wx + 20)) $((wy + 10)) click 1
  await_change "$name-app-menu" "$name-before" 400
  key Right
  await_change "$name-file-menu" "$name-app-menu" 400
  key Right
  await_change "$name" "$name-file-menu" 400
  settled_shot "$name"
}

# Saves with Ctrl+S and waits (up to 10 s) until the saved text is the file EXPECTED.
await_saved() {
  local name=$1
  key ctrl+s
  for _ in $(seq 100); do
    cmp -s "$work/expected.txt" "$package/content.md" && return 0
    sleep 0.1
  done
  shot "$name-not-saved"
  fail "$name: the saved text is not what was pasted and typed:
$(diff <(cat -A "$work/expected.txt") <(cat -A "$package/content.md") | head -20)"
}


# One paste: NAME, the clipboard's KIND ("none": nobody owns it) made from the file NAME.txt, HOW it
# is pasted (keys: Ctrl+V; paste, plain: the item chosen in the open Edit menu), and the text it
# must BRING. A mark is typed behind it and the document saved.
paste_case() {
  local name=$1 kind=$2 how=$3 bring=$4 mark="|$1|"
  [[ $kind != none ]] && own_clipboard "$name" "$kind" "$work/$name.txt"
  case $how in
    keys) key ctrl+v ;;
    # The menu's enabled items from the bottom, with nothing selected: Select All, Paste and Match
    # Style, Paste (Delete needs a selection).
    plain) open_edit_menu "$name-menu"; key Up Up Return ;;
    paste) open_edit_menu "$name-menu"; key Up Up Up Return ;;
  esac
  if [[ $kind == quit ]]; then
    for _ in $(seq 100); do grep -q asked "$work/owner-$name.log" && break; sleep 0.1; done
    grep -q asked "$work/owner-$name.log" || fail "$name: the program never asked the clipboard's owner"
  fi
  sleep 0.5
  alive "$name"
  xdotool type --delay 20 "$mark"
  printf '%s%s' "$bring" "$mark" >>"$work/expected.txt"
  alive "$name"
  settled_shot "$name"
  release_clipboard
  await_saved "$name"
}

# A paste that must bring a notice, KIND made from the file NAME.txt: none within 15 s fails.
notice_case() {
  local name=$1 kind=$2
  own_clipboard "$name" "$kind" "$work/$name.txt"
  key ctrl+v
  for _ in $(seq 150); do
    focus=$(xdotool getwindowfocus 2>/dev/null)
    [[ -n $focus && $focus != "$window" ]] && break
    sleep 0.1
  done
  [[ $focus != "$window" ]] || { shot "$name-no-notice"; fail "$name: the paste into the preview showed no notice"; }
  settled_shot "$name-notice"
  key Escape
  # The window takes its keys back by itself: no window manager gives it the focus back here.
  for _ in $(seq 100); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$window" ]] && break
    sleep 0.1
  done
  [[ $(xdotool getwindowfocus 2>/dev/null) == "$window" ]] || fail "$name: the window did not take the keys back after the notice"
  alive "$name"
  release_clipboard
}

# The named pipe that pictures name (paste_cases.sh), watched for a reader from the start to the end.
pipe_unopened() {
  [[ -s $work/picture-pipe.log ]] && fail "$1: the program opened the named pipe a picture names"
  return 0
}

# ---- 1. The document, and the texts the other program offers.
png_file=$here/png_file.py
magenta=ff00ff
source "$here/paste_cases.sh"
make_paste_cases "$work" "$png_file" || fail "the HTML to paste could not be made"
python3 "$here/pipe_watch.py" "$work/named-pipe.png" "$work/picture-pipe.log" &
pipe_watcher_pid=$!
printf '%s\n' '{"text": "Anfang."}' >"$work/fixture.json"
"$package_tool" pack "$work/fixture.json" "$package" || fail "kestro-package could not make the fixture"
printf '%s' "Anfang." >"$work/expected.txt"
printf 'Zeile eins\r\nZeile zwei\rZeile drei' >"$work/text.txt"
printf '%s' "Fett und schräg" >"$work/rich.txt"
printf '%s' "Nur als HTML" >"$work/html.txt"
printf '%s' "Aus dem Menü" >"$work/menu-paste.txt"
printf '%s' "Fett aus dem Menü" >"$work/menu-plain.txt"
printf '%s' "Nie gefragt" >"$work/quit.txt"
head -c "$longest" /dev/zero | tr '\0' 'x' >"$work/long.txt"

# ---- 2. and 3. The pastes, each saved.
start_kestro C.UTF-8 en
settled_shot opened
key ctrl+End
paste_case none none keys ""
# The preview takes Ctrl+V with nothing on the clipboard too, and brings nothing into it. The keys
# are handled in turn: once the Ctrl+R behind the paste has shown the source, the paste is through,
# and the preview shown again (as it was built, with whatever the paste brought) is compared.
settled_shot preview-before
key ctrl+r
await_change preview-shown preview-before 2000
settled_shot preview-shown
key ctrl+v ctrl+r
await_change source-after-paste preview-shown 2000
alive preview
key ctrl+r
await_change preview-pasted source-after-paste 2000
settled_shot preview-pasted
(($(differing preview-shown preview-pasted) < 400)) || fail "a paste of nothing changed the preview"
key ctrl+r
await_change source-again preview-pasted 2000
paste_case text text keys $'Zeile eins\nZeile zwei\nZeile drei'
paste_case rich rich keys "Fett und schräg"
paste_case html html keys "Nur als HTML"
paste_case image image keys ""
paste_case svg-image svg keys ""
pipe_unopened svg-image
paste_case menu-paste text paste "Aus dem Menü"
paste_case menu-plain rich plain "Fett aus dem Menü"

# A text past the longest: the notice, nothing inserted.
notice_case long text
xdotool type --delay 20 "|long|"
printf '%s' "|long|" >>"$work/expected.txt"
await_saved long

# An owner that quits when it is asked: the paste waits for it in vain and brings nothing.
paste_case quit quit keys ""

# ---- 4. The Edit menu with and without a selection, in English and in German.
menu_shots() {
  local language=$1
  open_edit_menu "$language-edit-menu"
  key Escape
  sleep 0.5
  key Escape
  xdotool windowfocus --sync "$window"
  key shift+Home
  open_edit_menu "$language-edit-menu-selection"
  key Escape
  sleep 0.5
  key Escape
}
menu_shots en
quit_kestro en
start_kestro de_DE.UTF-8 de
key ctrl+End
menu_shots de
quit_kestro de

# ---- 5. HTML into the preview.
# One paste of the HTML in NAME.txt into the preview; SHOWN: whether the picture's colour must be
# on the screen after it.
preview_paste_case() {
  local name=$1 shown=$2 count
  own_clipboard "$name" markup "$work/$name.txt"
  key ctrl+v
  sleep 0.5
  alive "$name"
  "$screen_tool" ping "$window" 10000 || { shot "$name-no-answer"; fail "$name: the window did not answer within 10 s"; }
  alive "$name"
  settled_shot "$name"
  count=$("$screen_tool" count "$work/$name.png" "$magenta")
  if [[ $shown == shown ]]; then
    ((count > 0)) || fail "$name: the picture the HTML carries is not shown"
  else
    ((count == 0)) || fail "$name: a picture the HTML does not carry is shown ($count pixels)"
  fi
  pipe_unopened "$name"
  release_clipboard
}

start_kestro C.UTF-8 en
settled_shot html-source
key ctrl+r
await_change html-preview html-source 2000
key ctrl+End
for name in "${paste_fault_cases[@]}"; do
  [[ $name == breaks ]] || preview_paste_case "$name" hidden
done
# The picture carried last: it stays on the screen.
for name in "${paste_picture_cases[@]}"; do
  if [[ $name == inline ]]; then preview_paste_case "$name" shown; else preview_paste_case "$name" hidden; fi
done
# The SVG picture alone, naming the pipe, brings nothing into the preview either.
settled_shot svg-image-preview-before
own_clipboard svg-image-preview svg "$work/svg-image.txt"
key ctrl+v
sleep 0.5
alive svg-image-preview
"$screen_tool" ping "$window" 10000 || { shot svg-image-preview-no-answer; fail "svg-image-preview: the window did not answer within 10 s"; }
settled_shot svg-image-preview
(($(differing svg-image-preview-before svg-image-preview) < 400)) || fail "svg-image-preview: a picture alone changed the preview"
pipe_unopened svg-image-preview
release_clipboard

# A text past the longest: the notice, as in the source. More HTML than is read: its notice.
cp "$work/long.txt" "$work/preview-long.txt"
notice_case preview-long text
notice_case breaks markup
# After the notices, keys held with Alt type nothing into the sheet, Ctrl+R shows the source, and
# keys held with Alt or Ctrl type nothing into the source either (the text saved is as it was).
settled_shot preview-after-notice
key alt+f alt+v alt+a alt+m
settled_shot preview-alt-keys
(($(differing preview-after-notice preview-alt-keys) < 60)) || fail "keys held with Alt typed into the preview"
key ctrl+r
await_change source-after-notice preview-alt-keys 2000
key alt+f alt+v ctrl+alt+a
await_saved source-alt-keys
kill "$kestro_pid"
wait "$kestro_pid" 2>/dev/null
kestro_pid=

# ---- 6. A copy out of the preview, every kind read by another program.
mkfifo "$work/notes.txt"
{ printf '<p>Bild: <img src="%s"> <img src="' "$work/notes.txt"; python3 "$png_file" 120 80 "$magenta" --data-url
  printf '"> Ende</p>'; } >"$work/copied.txt"
start_kestro C.UTF-8 en
settled_shot copy-source
key ctrl+r
await_change copy-preview copy-source 2000
key ctrl+End
own_clipboard copied markup "$work/copied.txt"
key ctrl+v
sleep 0.5
release_clipboard
python3 "$here/pipe_watch.py" "$work/notes.txt" "$work/pipe-readers.log" &
watcher_pid=$!
key ctrl+a ctrl+c
sleep 0.5
mkdir -p "$work/read"
timeout 60 "$owner" read "$work/read" >"$work/read.log" 2>&1
read_status=$?
kill "$watcher_pid" 2>/dev/null
wait "$watcher_pid" 2>/dev/null
alive copy
"$screen_tool" ping "$window" 10000 || { shot copy-no-answer; fail "copy: the window did not answer within 10 s"; }
[[ -s $work/pipe-readers.log ]] && fail "copy: the program opened the named pipe a picture named"
((read_status == 0)) || fail "copy: a kind of the copy did not come (status $read_status): $(cat "$work/read.log")"
for kind in text/plain text/html text/markdown application/vnd.oasis.opendocument.text; do
  grep -q "^$kind " "$work/read.log" || fail "copy: the copy offers no $kind: $(cat "$work/read.log")"
done
odf=$(awk '$1 == "application/vnd.oasis.opendocument.text" { print NR }' "$work/read.log")
grep -q 'Pictures/' "$work/read/$odf" || fail "copy: the office text format holds no picture"
kill "$kestro_pid"
wait "$kestro_pid" 2>/dev/null
kestro_pid=

echo "PASSED: every paste from another program left the program running and brought its text, or nothing, as plain text; the copy out of the preview read no file"

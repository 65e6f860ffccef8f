# The HTML another program may put on the clipboard, as the end-to-end paste test (run_paste.sh)
# and bench/measure_paste.sh paste it into the preview, each alone (no plain text beside it).
# Sourced; make_paste_cases FOLDER PNG_FILE writes FOLDER/NAME.txt for every name below, with a
# named pipe FOLDER/named-pipe.png (named apart from the cases: run_paste.sh keeps their screenshots
# beside them as NAME.png) and a picture FOLDER/magenta.png beside them, and FOLDER/svg-image.txt,
# an SVG picture that names the pipe, for a clipboard that offers the picture alone.
#
# Pictures named by what no paste may read: /dev/zero, a named pipe, a file by its path and by a
# file: URL; one of 20000 x 20000 pixels carried in a data: URL; SVG pictures carried in data:
# URLs that name the file and the named pipe themselves; and a small picture carried in one.
paste_picture_cases=(devzero pipe file huge svg-file svg-pipe inline)
# HTML that crashed the program (tables thousands deep hidden from a reader that guessed at HTML:
# a blank after "<", a quote in an unquoted attribute, in a name, in a declaration, in an end tag's
# value) or froze it (22 tables behind an open quote; bold elements nested in the raw text of a
# script, a style and a title; processing instructions; nested void elements and "< b>"; 10 MB of
# line breaks).
paste_fault_cases=(tables space-tables quote-tables name-tables declaration-tables end-tag-tables open-quote
  script-bold style-bold title-bold instructions wbr input option space-bold breaks)

# svg_naming NAME: an SVG picture of 240 x 120 that shows the picture in the file NAME.
svg_naming() {
  printf '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="240" height="120">'
  printf '<image xlink:href="%s" width="240" height="120"/></svg>' "$1"
}

# repeat TEXT TIMES: TEXT, TIMES times.
repeat() { python3 -c 'import sys; sys.stdout.write(sys.argv[1] * int(sys.argv[2]))' "$1" "$2"; }

make_paste_cases() {
  local folder=$1 png_file=$2 tables='<table><tr><td>'
  python3 "$png_file" 120 80 ff00ff >"$folder/magenta.png" || return 1
  rm -f "$folder/named-pipe.png" && mkfifo "$folder/named-pipe.png" || return 1
  printf '<p>Null <img src="/dev/zero"> Ende</p>' >"$folder/devzero.txt"
  printf '<p>Rohr <img src="%s"> Ende</p>' "$folder/named-pipe.png" >"$folder/pipe.txt"
  printf '<p>Datei <img src="%s"> <img src="file://%s"> Ende</p>' "$folder/magenta.png" "$folder/magenta.png" \
    >"$folder/file.txt"
  { printf '<p>Riesig <img src="'; python3 "$png_file" 20000 20000 ff00ff --data-url; printf '"> Ende</p>'; } \
    >"$folder/huge.txt" || return 1
  { printf '<p>Eigen <img src="'; python3 "$png_file" 120 80 ff00ff --data-url; printf '"> Ende</p>'; } \
    >"$folder/inline.txt" || return 1
  { printf '<p>Bild: <img src="data:image/svg+xml;base64,'; svg_naming "$folder/magenta.png" | base64 -w0
    printf '"> Ende</p>'; } >"$folder/svg-file.txt"
  { printf '<p>Bild: <img src="data:image/svg+xml;base64,'; svg_naming "$folder/named-pipe.png" | base64 -w0
    printf '"> Ende</p>'; } >"$folder/svg-pipe.txt"
  # An SVG picture alone, as an image viewer or a drawing program offers it.
  svg_naming "$folder/named-pipe.png" >"$folder/svg-image.txt"
  { repeat "$tables" 3000; printf 'Tief'; } >"$folder/tables.txt"
  { repeat '< table>< tr>< td>' 3000; printf 'Tief'; } >"$folder/space-tables.txt"
  { printf '<b x">'; repeat "$tables" 3000; printf 'Tief'; } >"$folder/quote-tables.txt"
  { printf "<tab'e>"; repeat "$tables" 3000; printf 'Tief'; } >"$folder/name-tables.txt"
  { printf '<!x">'; repeat "$tables" 3000; printf 'Tief'; } >"$folder/declaration-tables.txt"
  { printf '</b x=">'; repeat "$tables" 3000; printf '">Tief'; } >"$folder/end-tag-tables.txt"
  { printf '<p>Text <b a">'; repeat "$tables" 22; printf 'Wort">'; } >"$folder/open-quote.txt"
  local element
  for element in script style title; do
    { printf '<%s>' "$element"; repeat '<b>' 80000; printf '</%s>Text' "$element"; } >"$folder/$element-bold.txt"
  done
  { repeat '<?x>' 60000; printf 'Text'; } >"$folder/instructions.txt"
  for element in wbr input option; do
    { repeat "<$element>" 30000; printf 'Text'; } >"$folder/$element.txt"
  done
  { repeat '< b>' 60000; printf 'Text'; } >"$folder/space-bold.txt"
  repeat '<br>' 2500000 >"$folder/breaks.txt"
}

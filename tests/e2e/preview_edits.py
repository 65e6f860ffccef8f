#!/usr/bin/python3
"""Changes made in the preview, against the real program, as a user makes them.

run_walk.sh makes the scene (X server, buses, home) and runs this script with walk.py's arguments;
the helpers are walk.py's. The steps:

 1. a text typed into a new window; the preview;
 2. a word of the preview selected and made bold through the Format menu; printed into a PDF
    file: pdftohtml reads the word in a bold font, the words around it not;
 3. a word typed into the preview; the Word export: the program says that the typed change is
    not in the Word file, and the file holds the exercise without it.
"""
import os
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

import docx

from walk import Walk, check, run_walk, step

TEXT = "Der Hund bellt laut im _Garten_ hinter dem Haus."
BOLD_WORD = "bellt"
TYPED_WORD = "Zugabe"
NOTICE = "The changes made in the preview are not in the Word file."


def bold_runs(pdf):
    """Each piece of text on the PDF's first page with whether pdftohtml reads it in a bold font."""
    result = subprocess.run(["pdftohtml", "-xml", "-i", "-stdout", "-f", "1", "-l", "1", pdf],
                            capture_output=True, timeout=60)
    check(result.returncode == 0, f"pdftohtml: {result.stderr.decode(errors='replace')}")
    runs = []

    def walk_text(node, bold):
        if node.text:
            runs.append((node.text, bold))
        for child in node:
            walk_text(child, bold or child.tag == "b")
            if child.tail:
                runs.append((child.tail, bold))

    root = ElementTree.fromstring(result.stdout)
    for text in root.iter("text"):
        walk_text(text, False)
    return runs


def select_in(walk, view, word):
    """Selects WORD in the text view through its text interface, as a screen reader can."""
    text = walk.text_of(view)
    start = text.find(word)
    check(start >= 0, f'"{word}" is not in the view: {text!r}')
    interface = view.queryText()
    interface.setCaretOffset(start)
    if interface.getNSelections() > 0:
        interface.setSelection(0, start, start + len(word))
    else:
        interface.addSelection(start, start + len(word))
    walk.wait_for(lambda: interface.getNSelections() > 0 and interface.getSelection(0)[:2] == (start, start + len(word)),
                  f'"{word}" to be selected', shot="selection")


def run(walk):
    step("1. a text in a new window; the preview")
    walk.start(name="preview-edits")
    window = walk.await_frame(r"Untitled", "the untitled window")
    walk.focus("^Untitled$")
    walk.click(walk.source_view(window))
    walk.type(TEXT)
    walk.wait_for(lambda: TEXT in walk.source_text(window), "the typed text")
    walk.key("ctrl+r")
    walk.wait_for(lambda: walk.find(window, "check box", "Preview", match=Walk.checked), "the preview mode")
    walk.wait_for(lambda: BOLD_WORD in walk.preview_text(window), "the preview's text", shot="1-no-preview")
    walk.shot("1-preview")

    step("2. a word made bold through the Format menu; printed into a PDF file")
    preview = walk.main_view(window)
    walk.click(preview)
    select_in(walk, preview, BOLD_WORD)
    walk.choose_menu(window, "Format", "Font", "Bold")
    time.sleep(0.5)
    walk.shot("2-bold")
    pdf = os.path.join(walk.work, "printed.pdf")
    walk.focus("^Untitled")
    walk.key("ctrl+p")
    printing = walk.await_frame("Print", "the print dialog", role="dialog")
    output = walk.need(printing, "text", "Output file:")
    walk.click(output)
    walk.key("ctrl+a")
    walk.type(pdf)
    walk.shot("2-print-dialog")
    walk.click(walk.need(printing, "push button", "Print"))
    walk.wait_for(lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 0, "the PDF file", shot="2-no-pdf")
    runs = bold_runs(pdf)
    print(f"  the PDF's runs: {runs}")
    bold = [is_bold for text, is_bold in runs if text.strip() == BOLD_WORD]
    check(bold == [True], f'"{BOLD_WORD}" is not bold in the PDF: {runs}')
    check(any(not is_bold and "Hund" in text for text, is_bold in runs), f'"Hund" is bold in the PDF too: {runs}')
    walk.focus("^Untitled")
    check(walk.find(window, "check box", "Preview", match=Walk.checked), "printing changed the view mode")

    step("3. a word typed into the preview; the Word export says it is not in the file")
    preview = walk.main_view(window)
    walk.click(preview)
    interface = preview.queryText()
    interface.setCaretOffset(walk.text_of(preview).find(" hinter"))
    walk.type(" " + TYPED_WORD)
    walk.wait_for(lambda: TYPED_WORD in walk.preview_text(window), "the word typed into the preview")
    walk.shot("3-typed")
    word_file = os.path.join(walk.work, "exercise.docx")
    walk.choose_menu(window, "File", "Export", "Word …")
    walk.type_into_file_dialog(r".+", word_file, "3-export", dialog_role="dialog")
    notice = walk.wait_for(lambda: next((frame for frame in walk.frames()
                                         if walk.find(frame, "label", NOTICE) is not None), None),
                           "the word that the typed change is not in the Word file", shot="3-no-notice")
    walk.settle(notice, "the notice")
    walk.shot("3-notice")
    walk.click(walk.need(notice, "push button", "OK"))
    walk.wait_for(lambda: all(walk.find(frame, "label", NOTICE) is None for frame in walk.frames()),
                  "the notice to go")
    text = "\n".join(paragraph.text for paragraph in docx.Document(word_file).paragraphs)
    check("Hund" in text, f"the Word file lacks the exercise: {text!r}")
    check(TYPED_WORD not in text, f"the Word file holds the typed word: {text!r}")
    check(TYPED_WORD in walk.preview_text(window), "the typed word left the preview")
    walk.shot("3-after-notice")
    walk.stop()


def main():
    return run_walk(run, "changes made in the preview")


if __name__ == "__main__":
    sys.exit(main())

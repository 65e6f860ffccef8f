#!/usr/bin/python3
"""Changes made in the preview, against the real program, as a user makes them.

run_walk.sh makes the scene (X server, buses, home) and runs this script with walk.py's arguments;
the helpers are walk.py's. The steps:

 1. a text typed into a new window; the preview;
 2. a word of the preview selected and made bold through the Format menu; printed into a PDF
    file: pdftohtml reads the word in a bold font, the words around it not;
 3. a word typed into the preview; the Word export: before the file dialog the program says that
    the typed change will not be in the Word file, Cancel stops there, Export Anyway goes on, and
    the file holds the exercise without it;
 4. the document saved: the program says once that the typed word is not part of the document, and
    the window stays marked changed while the preview holds it, its title saying so; Close asks
    before the word is lost and Cancel keeps the window, Quit asks again and Close Anyway ends the
    program.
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
NOTICE = "The changes made in the preview will not be in the Word file."
LOST = "The changes made in the preview of “blatt” will be lost."
NOT_SAVED = "The changes made in the preview are not part of the document."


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

    step("3. a word typed into the preview; the Word export says first that it will not be in the file")
    preview = walk.main_view(window)
    walk.click(preview)
    interface = preview.queryText()
    interface.setCaretOffset(walk.text_of(preview).find(" hinter"))
    walk.type(" " + TYPED_WORD)
    walk.wait_for(lambda: TYPED_WORD in walk.preview_text(window), "the word typed into the preview")
    walk.shot("3-typed")
    word_file = os.path.join(walk.work, "exercise.docx")
    for answer in ("Cancel", "Export Anyway"):
        walk.focus("^Untitled")
        walk.choose_menu(window, "File", "Export", "Word …")
        question = walk.wait_for(lambda: frame_saying(walk, NOTICE), "the word that the typed change will not be "
                                 "in the Word file", shot="3-no-question")
        walk.settle(question, "the question")
        walk.shot("3-question")
        check(not os.path.exists(word_file), "the Word file was written before the question")
        walk.click(walk.need(question, "push button", answer))
        walk.wait_for(lambda: frame_saying(walk, NOTICE) is None, "the question to go")
    walk.type_into_file_dialog(r".+", word_file, "3-export", dialog_role="dialog")
    time.sleep(1)
    check(frame_saying(walk, NOTICE) is None, "the question came again after the file was written")
    text = "\n".join(paragraph.text for paragraph in docx.Document(word_file).paragraphs)
    check("Hund" in text, f"the Word file lacks the exercise: {text!r}")
    check(TYPED_WORD not in text, f"the Word file holds the typed word: {text!r}")
    check(TYPED_WORD in walk.preview_text(window), "the typed word left the preview")
    walk.shot("3-after-export")

    step("4. saved, the window stays marked while the preview holds the word; Close and Quit ask")
    package = os.path.join(walk.work, "blatt.kestro")
    walk.focus("^Untitled")
    walk.key("ctrl+s")
    walk.type_into_file_dialog(r".+", package, "4-save", dialog_role="dialog")
    notice = walk.wait_for(lambda: frame_saying(walk, NOT_SAVED), "the word that the typed change was not saved",
                           shot="4-no-notice")
    walk.settle(notice, "the notice")
    walk.shot("4-notice")
    walk.click(walk.need(notice, "push button", "OK"))
    walk.wait_for(lambda: frame_saying(walk, NOT_SAVED) is None, "the notice to go")
    window = walk.await_frame(r"blatt.*", "the window of the saved document")
    walk.wait_for(lambda: walk.frame(r"blatt\* — changes in the preview") is not None,
                  "the saved window to stay marked changed, naming the preview's changes", shot="4-not-marked")
    walk.shot("4-saved-and-marked")
    walk.focus("^blatt")
    walk.key("ctrl+s")
    time.sleep(1)
    check(frame_saying(walk, NOT_SAVED) is None, "the notice came again at the second save")
    walk.focus("^blatt")
    walk.key("ctrl+w")
    question = walk.wait_for(lambda: frame_saying(walk, LOST), "the question before the typed word is lost",
                             shot="4-no-question")
    walk.settle(question, "the question")
    walk.shot("4-close-question")
    walk.click(walk.need(question, "push button", "Cancel"))
    walk.wait_for(lambda: frame_saying(walk, LOST) is None, "the question to go")
    check(walk.frame(r"blatt\* — changes in the preview") is not None, "Cancel did not keep the window")
    check(TYPED_WORD in walk.preview_text(window), "Cancel lost the typed word")
    walk.focus("^blatt")
    walk.key("ctrl+q")
    question = walk.wait_for(lambda: frame_saying(walk, LOST), "the question on Quit", shot="4-no-quit-question")
    walk.settle(question, "the question")
    walk.click(walk.need(question, "push button", "Close Anyway"))
    walk.await_exit("4-quit")


def frame_saying(walk, text):
    """The window that shows TEXT in a label, when one does."""
    return next((frame for frame in walk.frames() if walk.find(frame, "label", text) is not None), None)


def main():
    return run_walk(run, "changes made in the preview")


if __name__ == "__main__":
    sys.exit(main())

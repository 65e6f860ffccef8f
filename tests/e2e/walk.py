#!/usr/bin/python3
"""A teacher's walk-through of the real program, as a user does it.

Keys and clicks go through xdotool; the controls are found where a screen reader finds them, on the
accessibility bus (pyatspi), and clicked at their place on the screen; values are read back the same
way (the statistics rows are named like "9 Gaps", the editors expose their text). run_walk.sh makes
the X server and the buses; this script runs the steps:

 1. no argument: one untitled window; New from template, the second template, Open;
 2. a German sentence typed at the end, a word of it made a gap: one gap more;
 3. the n-th word test (every 7th word), the C-test and marking the nouns, each undone again;
 4. the preview: numbered gaps, hints behind the gaps; two distractors of our own, which the
    list of hint words before the text shows; Tab from the sidebar's last field into the preview
    and out again;
 5. Word and RTF exports and a print to a PDF file, each dialog proposing the document's name, read
    back by python-docx, LibreOffice and pdftotext; each holds the typed sentence;
 6. Save As into a new folder; Ctrl+Z back to the template's text and Ctrl+Shift+Z forward again to
    the saved state; Ctrl+W; the program quits; started again with the package on its command line,
    it shows the text and the settings as saved;
 7. a change, Ctrl+W: the prompt; Cancel keeps the window; Don't Save closes it; Ctrl+Q ends the
    program with exit status 0.

A screenshot of every step goes to the shots folder. Every wait is a wait for a condition.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import time

import docx
import pyatspi

SENTENCE = "Wir fahren morgen mit dem Zug nach München."
GAP_WORD = "München"
SENTENCE_HEAD = "Wir fahren morgen mit dem Zug nach"
DISTRACTORS = "Apfel, Birne"
# The word bank spells every entry as it does the hints (lower-cased by default), the teacher's own
# too: nouns keep the capital they have inside a sentence.
SHOWN_DISTRACTORS = ["Apfel", "Birne"]
BEHIND_GAPS = "behind gaps (grammar tests, mc tests)"
BEFORE_TEXT = "before text"


class Failure(Exception):
    pass


class Walk:
    def __init__(self, args):
        self.kestro = args.kestro
        self.package_tool = args.package_tool
        self.screen_tool = args.screen_tool
        self.work = args.work
        self.shots = args.shots
        self.process = None
        self.log = None

    # ---- processes, keys, screenshots

    def start(self, *arguments, name, language="en"):
        self.log = open(os.path.join(self.work, f"kestro-{name}.log"), "w")
        env = {k: v for k, v in os.environ.items()
               if k not in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "SESSION_MANAGER", "QT_QPA_PLATFORMTHEME",
                            "NO_AT_BRIDGE")}
        locale = "C.UTF-8" if language == "en" else f"{language}_{language.upper()}.UTF-8"
        env.update(QT_QPA_PLATFORM="xcb", LANG=locale, LC_ALL=locale, LANGUAGE=language,
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   XDG_CONFIG_HOME=os.path.join(env["HOME"], ".config"),
                   XDG_DATA_HOME=os.path.join(env["HOME"], ".local/share"),
                   XDG_CACHE_HOME=os.path.join(env["HOME"], ".cache"))
        self.process = subprocess.Popen([self.kestro, *arguments], cwd=self.work, env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)

    def await_exit(self, step):
        try:
            status = self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.shot(f"{step}-not-quit")
            raise Failure(f"{step}: the program did not quit within 60 s")
        self.process = None
        if status != 0:
            raise Failure(f"{step}: the program ended with status {status}")

    def alive(self):
        return self.process is not None and self.process.poll() is None

    def stop(self):
        if self.alive():
            self.process.kill()
            self.process.wait()

    @staticmethod
    def xdotool(*arguments, check=True):
        result = subprocess.run(["xdotool", *arguments], capture_output=True, text=True, timeout=60)
        if check and result.returncode != 0:
            raise Failure(f"xdotool {' '.join(arguments)}: {result.stderr.strip()}")
        return result.stdout.strip()

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", "--delay", "60", *keys)

    def type(self, text):
        self.xdotool("type", "--clearmodifiers", "--delay", "40", text)

    def shot(self, name):
        path = os.path.join(self.shots or self.work, f"{name}.png")
        subprocess.run([self.screen_tool, "grab", path], check=False, timeout=60)
        print(f"  screenshot {name}", flush=True)

    def wait_for(self, condition, what, timeout=60.0, shot=None):
        deadline = time.monotonic() + timeout
        last_error = None
        while time.monotonic() < deadline:
            if not self.alive():
                raise Failure(f"the program ended while waiting for {what}")
            try:
                value = condition()
                if value:
                    return value
            except Exception as error:  # the tree changes under our feet while windows come and go
                last_error = error
            time.sleep(0.2)
        if shot:
            self.shot(shot)
        raise Failure(f"timed out waiting for {what}" + (f" (last error: {last_error})" if last_error else ""))

    # ---- the accessibility tree

    def application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.get_process_id() == self.process.pid:
                app.set_cache_mask(pyatspi.Atspi.Cache.NONE)  # no event loop here keeps a cache fresh
                app.clear_cache()
                return app
        return None

    @staticmethod
    def descendants(node, showing_only=True):
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is None:
                continue
            if showing_only and not child.getState().contains(pyatspi.STATE_SHOWING):
                continue
            yield child
            yield from Walk.descendants(child, showing_only)

    def frames(self):
        app = self.application()
        if app is None:
            return []
        return [app.getChildAtIndex(i) for i in range(app.childCount)
                if app.getChildAtIndex(i) is not None
                and app.getChildAtIndex(i).getState().contains(pyatspi.STATE_SHOWING)]

    def frame(self, title_pattern, role=None):
        for frame in self.frames():
            if re.fullmatch(title_pattern, frame.name) and (role is None or frame.getRoleName() == role):
                return frame
        return None

    def await_frame(self, title_pattern, what, role=None):
        return self.wait_for(lambda: self.frame(title_pattern, role), what, shot="no-" + re.sub(r"\W+", "-", what))

    def find(self, root, role, name=None, showing_only=True, match=None):
        for node in self.descendants(root, showing_only):
            if node.getRoleName() != role:
                continue
            if name is not None and node.name != name:
                continue
            if match is not None and not match(node):
                continue
            return node
        return None

    def need(self, root, role, name=None, match=None):
        return self.wait_for(lambda: self.find(root, role, name, match=match), f'the {role} "{name or ""}"')

    @staticmethod
    def centre(node):
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if extents.width <= 0 or extents.height <= 0:
            raise Failure(f'the {node.getRoleName()} "{node.name}" has no place on the screen')
        return extents.x + extents.width // 2, extents.y + extents.height // 2

    def click(self, node, x_fraction=None):
        x, y = self.centre(node)
        if x_fraction is not None:
            extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            x = extents.x + int(extents.width * x_fraction)
        self.xdotool("mousemove", "--sync", str(x - 3), str(y - 3))  # the pointer arrives, as from a hand
        self.xdotool("mousemove", "--sync", str(x), str(y))
        time.sleep(0.1)
        self.xdotool("click", "1")

    def focused(self, root):
        """The control of ROOT that has the keyboard focus, as a screen reader finds it."""
        for node in self.descendants(root):
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                return node
        return None

    @staticmethod
    def text_of(node):
        text = node.queryText()
        return text.getText(0, text.characterCount)

    @staticmethod
    def checked(node):
        return node.getState().contains(pyatspi.STATE_CHECKED)

    @staticmethod
    def enabled(node):
        return node.getState().contains(pyatspi.STATE_ENABLED)

    def counter(self, window, label):
        """The statistics row LABEL ("Gaps", "Words"…) of WINDOW as a number."""
        row = self.find(window, "filler", match=lambda n: n.name.endswith(" " + label))
        if row is None:
            raise Failure(f"no statistics row {label}")
        return int(row.name[: -len(label) - 1].replace(",", ""))

    def figures(self, window):
        """The statistics that follow every change of the source text, in both modes."""
        return tuple(self.counter(window, label) for label in ("Gaps", "Characters", "Words", "Sentences"))

    def show_mode(self, window, mode):
        """Shows MODE ("Source" or "Preview") with a click on its half of the mode switch."""
        switch = self.need(window, "check box", mode)
        if not self.checked(switch):
            self.click(switch)
        self.wait_for(lambda: self.find(window, "check box", mode, match=Walk.checked), f"the {mode.lower()} mode")

    def main_view(self, window):
        """The editor in source mode, the preview in preview mode: the largest text view shown."""
        def area(node):
            extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return extents.width * extents.height
        views = [node for node in self.descendants(window) if node.getRoleName() == "text"]
        return max(views, key=area) if views else None

    def source_view(self, window):
        return self.main_view(window)

    def source_text(self, window):
        return self.text_of(self.source_view(window))

    def preview_text(self, window):
        return self.text_of(self.main_view(window))

    # ---- windows and focus

    def window_id(self, title_pattern):
        ids = self.xdotool("search", "--onlyvisible", "--name", title_pattern, check=False).split()
        return ids[0] if ids else None

    def focus(self, title_pattern):
        window = self.wait_for(lambda: self.window_id(title_pattern), f'the window "{title_pattern}"')
        self.xdotool("windowfocus", "--sync", window)
        return window

    def await_dialog(self, title_pattern, what):
        dialog = self.await_frame(title_pattern, what)
        self.focus(title_pattern)
        return dialog

    def focus_dialog(self):
        """Gives the keyboard to the newest window (no window manager does it here)."""
        ids = self.xdotool("search", "--onlyvisible", "--pid", str(self.process.pid), check=False).split()
        if ids:
            self.xdotool("windowfocus", "--sync", ids[-1])

    def await_still(self, node, what):
        """Waits until NODE stands still on the screen: a click lands where it is."""
        last = [None]
        def still():
            now = self.queryExtents(node)
            same = now == last[0] and now[2] > 0
            last[0] = now
            return same
        self.wait_for(still, f"{what} to stand still")

    def settle(self, node, what="the dialog"):
        """Waits until the dialog NODE stands still and has taken the focus: a click lands where its
        buttons are, and a window that has not yet taken the focus may let a click pass."""
        self.await_still(node, what)
        self.focus_dialog()
        self.wait_for(lambda: node.getState().contains(pyatspi.STATE_ACTIVE), f"{what} to take the focus")

    @staticmethod
    def queryExtents(node):
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return extents.x, extents.y, extents.width, extents.height

    def prompt(self):
        """The question whether to save a changed document, when it is shown."""
        for frame in self.frames():
            if self.find(frame, "push button", "Don’t Save") is not None:
                return frame
        return None

    def choose_in_popup(self, window, entry, shot):
        """Chooses ENTRY in the pop-up button of WINDOW that offers it: a click opens it, one on the entry."""
        button = self.need(window, "combo box", match=lambda n: self.find(n, "list item", entry, showing_only=False))
        self.click(button)
        choice = self.wait_for(lambda: self.find(self.application(), "list item", entry,
                                                 match=lambda n: self.centre(n)[1] > 0), f'"{entry}" in the pop-up')
        self.shot(shot)
        self.click(choice)
        self.wait_for(lambda: self.find(window, "combo box", entry), f'"{entry}" to be chosen', shot=shot + "-not-chosen")

    def choose_menu(self, window, *path):
        """Opens the menu bar's PATH[0] with a click and clicks each item after it, as a user does."""
        bar = self.need(window, "menu bar")
        item = self.need(bar, "menu item", path[0])
        self.click(item)
        for title in path[1:]:
            item = self.wait_for(lambda: self.find(self.application(), "menu item", title), f'the menu item "{title}"',
                                 shot="no-menu-item")
            self.await_still(item, f'the menu item "{title}"')
            self.click(item)

    def type_into_file_dialog(self, title_pattern, path, step, dialog_role=None, proposed=None):
        dialog = self.await_frame(title_pattern, "the file dialog", role=dialog_role)
        self.focus_dialog()
        self.wait_for(lambda: self.focused(dialog), "a field of the file dialog to have the keys", shot=f"{step}-no-focus")
        self.shot(f"{step}-dialog")
        if proposed is not None:
            field = self.need(dialog, "text", match=lambda n: "name" in n.name.lower())
            check(self.text_of(field) == proposed, f'the dialog proposes "{self.text_of(field)}", not "{proposed}"')
        self.key("ctrl+a")
        self.type(path)
        self.wait_for(lambda: self.text_of(self.focused(dialog)) == path, f'the file dialog to show "{path}"',
                      shot=f"{step}-not-typed")
        self.key("Return")
        self.wait_for(lambda: os.path.exists(path), f"{path} to be written", shot=f"{step}-not-written")

    def dump(self, package):
        result = subprocess.run([self.package_tool, "dump", package], capture_output=True, text=True)
        if result.returncode != 0:
            raise Failure(f"{package} does not read back: {result.stderr}")
        return json.loads(result.stdout)


def check(condition, message):
    if not condition:
        raise Failure(message)


def step(title):
    print(f"--- {title}", flush=True)


def run_walk(run, passed):
    """Runs `run` on a Walk made from the command line; on a failure, prints what the program logged."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--kestro", required=True)
    parser.add_argument("--package-tool", required=True)
    parser.add_argument("--screen-tool", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--shots")
    walk = Walk(parser.parse_args())
    try:
        run(walk)
    except Failure as failure:
        walk.shot("failure")
        print(f"FAIL: {failure}")
        walk.stop()
        if walk.log:
            walk.log.close()
        for name in sorted(os.listdir(walk.work)):
            if name.startswith("kestro-") and name.endswith(".log"):
                print(f"--- {name}:")
                print(open(os.path.join(walk.work, name), errors="replace").read())
        return 1
    print(f"PASSED: {passed}")
    return 0


def main():
    return run_walk(run, "the teacher's walk-through")


def run(walk):
    bundle = os.path.join(os.path.dirname(walk.kestro), "resources", "templates")
    # The chooser's order: the folders that offer an English title, by name.
    folders = [os.path.join(bundle, name) for name in sorted(os.listdir(bundle))
               if os.path.isfile(os.path.join(bundle, name, "title_en.txt"))]
    check(len(folders) >= 2, f"the bundle holds {len(folders)} English templates")
    template_title = open(os.path.join(folders[1], "title_en.txt"), encoding="utf-8").read().strip()
    template = walk.dump(os.path.join(folders[1], "template.kestro"))
    template_text = template["text"]

    step("1. one untitled document; a new one from the second template")
    walk.start(name="walk")
    walk.await_frame(r"Untitled", "the untitled window")
    check(len(walk.frames()) == 1, f"the program starts with {len(walk.frames())} windows")
    walk.focus("^Untitled$")
    walk.shot("1-untitled")
    walk.key("ctrl+shift+n")
    chooser = walk.await_dialog(r"Choose a template…", "the template chooser")
    cells = walk.wait_for(lambda: [n for n in walk.descendants(chooser) if n.getRoleName() == "table cell"],
                          "the templates in the chooser")
    check(len(cells) >= 2, f"the chooser offers {len(cells)} templates")
    check(cells[1].name == template_title, f'the second template is "{cells[1].name}", not "{template_title}"')
    walk.click(cells[1])
    walk.shot("1-chooser")
    walk.click(walk.need(chooser, "push button", "Open"))
    window = walk.await_frame(r"Untitled.+", "the window of the template's copy")
    walk.focus("^Untitled.+")
    walk.wait_for(lambda: walk.source_text(window) == template_text, "the template's text in the new window")
    gaps_before = walk.counter(window, "Gaps")
    template_figures = walk.figures(window)
    walk.shot("1-from-template")

    step("2. a German sentence at the end, one of its words a gap")
    walk.click(walk.source_view(window))
    walk.key("ctrl+End")
    if not template_text.endswith("\n"):
        walk.key("Return")
    walk.type(SENTENCE)
    walk.wait_for(lambda: walk.source_text(window).rstrip("\n").endswith(SENTENCE), "the typed sentence")
    walk.key("Left", "ctrl+shift+Left")
    walk.key("ctrl+g")
    walk.wait_for(lambda: f"_{GAP_WORD}_." in walk.source_text(window), f'"{GAP_WORD}" to become a gap',
                  shot="2-no-gap")
    walk.wait_for(lambda: walk.counter(window, "Gaps") == gaps_before + 1, "the statistics to count one gap more",
                  shot="2-gaps-not-counted")
    after_typing = walk.source_text(window)
    walk.shot("2-sentence-and-gap")

    step("3. n-th word test, C-test, the nouns marked; all three undone")
    texts = [after_typing]
    slider = walk.need(window, "slider", "Slider")
    walk.click(slider, x_fraction=0.03)
    def interval():
        return round(walk.find(window, "slider").queryValue().currentValue)
    while interval() < 7:
        before = interval()
        walk.key("Right")
        walk.wait_for(lambda: interval() == before + 1, "the slider to move one step", shot="3-slider-stuck")
    check(interval() == 7, f"the slider stands at {interval()}")
    check(walk.find(window, "slider").name == "Gap every 07-nth word", "the slider's name does not follow it")
    walk.shot("3-slider-at-7")
    walk.click(walk.need(window, "push button", "Apply"))
    walk.wait_for(lambda: walk.source_text(window) != texts[-1], "the n-th word test to change the text",
                  shot="3-nth-unchanged")
    texts.append(walk.source_text(window))
    walk.shot("3-nth-applied")
    walk.click(walk.need(window, "push button", "Create CTest"))
    walk.wait_for(lambda: walk.source_text(window) != texts[-1], "the C-test to change the text",
                  shot="3-ctest-unchanged")
    texts.append(walk.source_text(window))
    walk.shot("3-ctest")
    check(walk.find(window, "combo box", "Noun") is not None, "the word class chosen is not Noun")
    walk.click(walk.need(window, "push button", "Mark"))
    walk.wait_for(lambda: walk.source_text(window) != texts[-1], "marking the nouns to change the text",
                  shot="3-mark-unchanged")
    texts.append(walk.source_text(window))
    walk.shot("3-nouns-marked")
    for index in (2, 1, 0):
        walk.key("ctrl+z")
        walk.wait_for(lambda: walk.source_text(window) == texts[index], f"undo to give back text {index}",
                      shot=f"3-undo-{index}")
    walk.wait_for(lambda: walk.counter(window, "Gaps") == gaps_before + 1, "the gap count after the undo")
    walk.shot("3-undone")


    step("4. the preview: numbered gaps, hints behind the gaps, two distractors")
    walk.key("ctrl+r")
    walk.wait_for(lambda: walk.find(window, "check box", "Preview", match=Walk.checked), "the preview mode")
    before = walk.wait_for(lambda: walk.preview_text(window), "the preview's text", shot="4-no-preview")
    walk.shot("4-preview")
    number_gaps = walk.need(window, "check box", "Number gaps")
    check(not Walk.checked(number_gaps), '"Number gaps" is ticked already')
    walk.click(number_gaps)
    walk.wait_for(lambda: Walk.checked(walk.find(window, "check box", "Number gaps")), '"Number gaps" to be ticked')
    walk.wait_for(lambda: walk.preview_text(window) != before, "the preview to number the gaps", shot="4-not-numbered")
    walk.shot("4-numbered")
    walk.choose_in_popup(window, BEHIND_GAPS, "4-hints-popup")
    # A name keeps its capital in the hint, though hints are lower-cased.
    walk.wait_for(lambda: f"({GAP_WORD})" in walk.preview_text(window).replace("_", ""),
                  "the hint behind the typed sentence's gap", shot="4-no-hint-behind")
    field = walk.need(window, "text", "Add distractors (enter separated by comma)")
    walk.click(field)
    walk.key("ctrl+a")
    walk.type(DISTRACTORS)
    walk.key("Return")
    walk.wait_for(lambda: walk.find(window, "text", "Add distractors (enter separated by comma)",
                                    match=lambda n: Walk.text_of(n) == DISTRACTORS), "the distractors typed")
    walk.shot("4-distractors-typed")
    # Distractors join the list of hint words, which stands before or behind the text, not behind
    # each gap: the list before the text shows them.
    walk.choose_in_popup(window, BEFORE_TEXT, "4-hints-popup-again")
    walk.wait_for(lambda: all(f'"{word}"' in walk.preview_text(window) for word in SHOWN_DISTRACTORS),
                  "the preview to show the distractors", shot="4-no-distractors")
    shown = walk.preview_text(window)
    check(re.search(r"\b9_+", shown), "the preview does not number the gaps")
    print(f"  the preview: {shown!r}")
    walk.shot("4-distractors")
    # Last in this step: Tab scrolls the sidebar to the field it reaches, away from where the
    # clicks above expect the controls.
    walk.focus("^Untitled.+")
    walk.click(walk.main_view(window))
    tab_through_the_preview(walk, window, shown)

    step("5. exports to Word and RTF, a print to a PDF file; each read back")
    exports = os.path.join(walk.work, "exports")
    os.makedirs(exports)
    formats = (("Word …", "exercise.docx"), ("RTF …", "exercise.rtf"))
    # Each dialog proposes the document's name with the format's extension.
    document_name = window.name.rstrip("*")
    for item, name in formats:
        path = os.path.join(exports, name)
        walk.choose_menu(window, "File", "Export", item)
        walk.type_into_file_dialog(r".+", path, f"5-export-{name}", dialog_role="dialog",
                                   proposed=document_name + os.path.splitext(name)[1])
        walk.focus("^Untitled.+")
    pdf = os.path.join(exports, "exercise.pdf")
    walk.key("ctrl+p")
    printing = walk.await_frame("Print", "the print dialog", role="dialog")
    walk.shot("5-print-dialog")
    output = walk.need(printing, "text", "Output file:")
    check(os.path.basename(walk.text_of(output)) == document_name + ".pdf",
          f'the print dialog proposes "{walk.text_of(output)}", not "{document_name}.pdf"')
    walk.click(output)
    walk.key("ctrl+a")
    walk.type(pdf)
    walk.click(walk.need(printing, "push button", "Print"))
    walk.wait_for(lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 0, "the PDF file", shot="5-no-pdf")
    walk.focus("^Untitled.+")
    read_back(walk, exports, formats, pdf)
    walk.shot("5-exported")


    step("6. Save As into a new folder; undo to the template's text and redo; closed and opened again")
    saved = save_as_into_new_folder(walk, "Klasse 7b", "Walk.kestro")
    walk.wait_for(lambda: walk.frame(r"Walk(\.kestro)?"), "the window to take the package's name", shot="6-no-title")
    walk.focus("^Walk")
    walk.shot("6-saved")
    package = walk.dump(saved)
    saved_text = package["text"]
    check(SENTENCE_HEAD + f" _{GAP_WORD}_." in saved_text, f"the saved text: {saved_text!r}")
    settings = package["text_processing_config"]
    check(settings["gap_number_gaps"] is True, "the package does not number the gaps")
    check(settings["hint_distractors_list"] == DISTRACTORS, f"the package's distractors: {settings['hint_distractors_list']!r}")
    changed = {key for key in settings if settings[key] != template["text_processing_config"].get(key)}
    # The n-th word test stores its interval when it is applied, in the same step as the text: undone,
    # the interval is the one from before.
    check(settings["nth_word_gap_every"] == 0, f"the package's n-th word interval: {settings['nth_word_gap_every']}")
    check(changed <= {"gap_number_gaps", "hint_distractors_list", "hint_show_mode", "nth_word_gap_every"},
          f"settings changed that the walk did not touch: {changed}")
    print(f"  settings changed: {sorted(changed)}; source settings: {package['source_text_config']}")

    window = walk.frame(r"Walk.*")
    saved_figures = walk.figures(window)
    # Undoing a setting shows the preview, where the statistics still count the source text: they
    # tell when the template's text is back, and the source mode shows it.
    presses = 0
    while walk.figures(window) != template_figures:
        check(presses < 400, "400 times Ctrl+Z did not give back the template's text")
        walk.key("ctrl+z")
        presses += 1
        time.sleep(0.05)
    walk.key("ctrl+z", "ctrl+z")  # nothing is left to undo: nothing changes
    walk.show_mode(window, "Source")
    check(walk.source_text(window) == template_text, "undo did not give back the template's text")
    check(walk.frame(r"Walk.*").name.endswith("*"), "the window does not show the document changed")
    walk.shot("6-undone-to-template")
    print(f"  {presses} steps back to the template's text")
    for _ in range(presses + 2):
        walk.key("ctrl+shift+z")
        time.sleep(0.05)
    walk.wait_for(lambda: walk.figures(window) == saved_figures, "redo to give back the saved text",
                  shot="6-not-redone")
    walk.wait_for(lambda: not walk.frame(r"Walk.*").name.endswith("*"), "the window to show the saved state again",
                  shot="6-changed-after-redo")
    walk.show_mode(window, "Source")
    check(walk.source_text(window) == saved_text, "redo did not give back the saved text")
    walk.shot("6-redone")
    walk.key("ctrl+w")
    walk.wait_for(lambda: walk.frame(r"Walk.*") is None, "the window to close without a question",
                  shot="6-not-closed")
    walk.focus("^Untitled$")
    walk.key("ctrl+q")
    walk.await_exit("6-quit")

    walk.start(saved, name="reopened")
    window = walk.await_frame(r"Walk.*", "the reopened window")
    walk.focus("^Walk")
    walk.wait_for(lambda: walk.source_text(window) == saved_text, "the saved text in the reopened window")
    check(walk.counter(window, "Gaps") == gaps_before + 1, "the reopened document counts other gaps")
    walk.shot("6-reopened")
    walk.show_mode(window, "Preview")
    check(Walk.checked(walk.need(window, "check box", "Number gaps")), '"Number gaps" is not ticked after opening')
    check(Walk.text_of(walk.need(window, "text", "Add distractors (enter separated by comma)")) == DISTRACTORS,
          "the distractors are not shown after opening")
    check(walk.find(window, "combo box", BEFORE_TEXT) is not None, "the hints do not stand before the text")
    walk.wait_for(lambda: walk.preview_text(window) and all(f'"{w}"' in walk.preview_text(window) for w in SHOWN_DISTRACTORS),
                  "the reopened preview to show the distractors")
    walk.shot("6-reopened-preview")

    step("7. closing with unsaved changes: Cancel keeps the window, Don't Save closes it; Ctrl+Q")
    walk.show_mode(window, "Source")
    walk.click(walk.source_view(window))
    walk.key("ctrl+End")
    walk.type("Tschüss!")
    walk.wait_for(lambda: walk.frame(r"Walk.*\*"), "the window to show the change")
    walk.key("ctrl+w")
    prompt = walk.wait_for(lambda: walk.prompt(), "the prompt to save the changes", shot="7-no-prompt")
    walk.settle(prompt)
    walk.shot("7-prompt")
    walk.click(walk.need(prompt, "push button", "Cancel"))
    walk.wait_for(lambda: walk.prompt() is None, "the prompt to go")
    check(walk.frame(r"Walk.*\*") is not None, "Cancel did not keep the changed window")
    check("Tschüss!" in walk.source_text(window), "Cancel lost the change")
    walk.shot("7-cancelled")
    walk.focus("^Walk")  # no window manager gives the focus back when the prompt goes
    walk.key("ctrl+n")  # another window keeps the program running when this one closes
    walk.await_frame(r"Untitled", "a new untitled window")
    walk.focus("^Walk")
    walk.key("ctrl+w")
    prompt = walk.wait_for(lambda: walk.prompt(), "the prompt to save the changes again", shot="7-no-prompt-again")
    walk.settle(prompt)
    walk.click(walk.need(prompt, "push button", "Don’t Save"))
    walk.wait_for(lambda: walk.frame(r"Walk.*") is None, "Don't Save to close the window", shot="7-not-closed")
    check(walk.dump(saved) == package, "Don't Save changed the package")
    walk.focus("^Untitled$")
    walk.shot("7-closed")
    walk.key("ctrl+q")
    walk.await_exit("7-quit")


def tab_through_the_preview(walk, window, shown):
    """The keyboard gets into the preview and out again: Shift+Tab from the preview goes to the
    sidebar's last field, Tab from there reaches the preview, named "Preview", and Tab again leaves
    it, round to the sidebar's top; no tab character is typed into the worksheet."""
    def is_preview(node):
        return node is not None and node.getRoleName() == "text" and node.name == "Preview"

    def focus_elsewhere():
        node = walk.focused(window)
        return node if node is not None and not is_preview(node) else None

    walk.wait_for(lambda: is_preview(walk.focused(window)), "the preview, named Preview, to have the keys",
                  shot="4-preview-not-focused")
    preview_left = walk.queryExtents(walk.focused(window))[0]
    walk.key("shift+Tab")
    last = walk.wait_for(focus_elsewhere, "Shift+Tab to leave the preview", shot="4-shift-tab-stuck")
    check(walk.centre(last)[0] < preview_left and last.name,
          f'Shift+Tab went to the {last.getRoleName()} "{last.name}", not to a named field of the sidebar')
    print(f'  the sidebar\'s last field: the {last.getRoleName()} "{last.name}"')
    walk.key("Tab")
    walk.wait_for(lambda: is_preview(walk.focused(window)), "Tab from the sidebar's last field to reach the preview",
                  shot="4-tab-not-into-preview")
    walk.key("Tab")
    after = walk.wait_for(focus_elsewhere, "Tab to leave the preview", shot="4-tab-stuck")
    check(after.getRoleName() == "check box" and after.name == "Source",
          f'Tab went to the {after.getRoleName()} "{after.name}", not round to the sidebar\'s top (the mode switch)')
    walk.shot("4-tab-left-preview")
    print(f'  Tab leaves the preview for the {after.getRoleName()} "{after.name}"')
    check(walk.preview_text(window) == shown, "Tab typed into the preview")


def save_as_into_new_folder(walk, folder_name, file_name):
    """Save As; in the dialog a new folder, named and entered, and the package's name typed into it."""
    walk.key("ctrl+shift+s")
    dialog = walk.await_frame(r".+", "the save dialog", role="dialog")
    walk.focus_dialog()
    walk.shot("6-save-dialog")
    walk.click(walk.need(dialog, "push button", "Create New Folder"))
    # The dialog makes the folder and opens its name for editing in the one handler of the click.
    walk.wait_for(lambda: os.path.isdir(os.path.join(walk.work, "New Folder")), 'the folder "New Folder"',
                  shot="6-no-new-folder")
    walk.key("ctrl+a")
    walk.type(folder_name)
    walk.key("Return")
    folder = os.path.join(walk.work, folder_name)
    walk.wait_for(lambda: os.path.isdir(folder), f'the new folder "{folder_name}"', shot="6-no-folder")
    walk.shot("6-new-folder")
    name_field = walk.need(dialog, "text", match=lambda n: "name" in n.name.lower())
    walk.click(name_field)
    walk.key("ctrl+a")
    path = os.path.join(folder, file_name)
    walk.type(path)
    walk.key("Return")
    walk.wait_for(lambda: os.path.isfile(os.path.join(path, "index.plist")), f"{path} to be saved", shot="6-not-saved")
    return path


def read_back(walk, exports, formats, pdf):
    """Each file holds the typed sentence (and the distractors) for every program that reads it."""
    word = os.path.join(exports, formats[0][1])
    docx_text = "\n".join(paragraph.text for paragraph in docx.Document(word).paragraphs)
    readers = {"python-docx": docx_text}
    profile = os.path.join(walk.work, "office-profile")
    for _, name in formats:
        converted = os.path.join(exports, "txt-" + name.replace(".", "-"))
        result = subprocess.run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless",
                                 "--convert-to", "txt:Text (encoded):UTF8", "--outdir", converted,
                                 os.path.join(exports, name)], capture_output=True, text=True, timeout=240)
        text_file = os.path.join(converted, os.path.splitext(name)[0] + ".txt")
        check(os.path.exists(text_file), f"LibreOffice did not convert {name}: {result.stdout}{result.stderr}")
        readers[f"LibreOffice ({name})"] = open(text_file, encoding="utf-8-sig", errors="replace").read()
    result = subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, "-"], capture_output=True, text=True, timeout=60)
    check(result.returncode == 0, f"pdftotext: {result.stderr}")
    readers["pdftotext"] = result.stdout
    for reader, text in readers.items():
        flat = " ".join(text.split())
        check(SENTENCE_HEAD in flat, f"{reader} does not read the typed sentence: {flat!r}")
        for word in SHOWN_DISTRACTORS:
            check(f'"{word}"' in flat, f"{reader} does not read the distractor {word}: {flat!r}")


if __name__ == "__main__":
    sys.exit(main())

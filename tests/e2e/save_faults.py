#!/usr/bin/python3
"""Saving while another program works on the same folder, against the real program.

run_walk.sh makes the scene (X server, buses, home) and runs this script with walk.py's arguments;
the helpers are walk.py's. In English and in German:

 1. a package opened and changed; another program (this script) takes the lock on the package's
    folder, as a save of its own would, and keeps it; Ctrl+S, and half a second later a word typed.
    While the save waits its turn the window answers the accessibility bus as at any other time
    (the probes are counted and timed); after a few seconds it says once, in one sentence, that
    another program is saving into the folder and nothing was written; the package on disk is as
    it was, and the word typed meanwhile is in the text, behind what was typed before.
 2. the lock given back: Ctrl+S saves, the word typed during the wait with it.
 3. another program writes a new version of the package; when the window becomes active again it
    says so and offers to reload; Reload shows the new text.
"""
import fcntl
import json
import os
import subprocess
import sys
import time

from walk import Walk, check, run_walk, step

TEXTS = {
    "en": {
        "busy": "Another program is saving into the folder “{folder}”, so nothing was written; "
                "the document keeps its changes.",
        "changed": "Another program has changed the document “Lektion” on disk.",
        "reload": "Reload",
    },
    "de": {
        "busy": "Ein anderes Programm speichert gerade in den Ordner „{folder}“, daher wurde nichts geschrieben; "
                "das Dokument behält seine Änderungen.",
        "changed": "Ein anderes Programm hat das Dokument „Lektion“ auf dem Datenträger geändert.",
        "reload": "Neu laden",
    },
}
TEXT = "Der Hund bellt laut im _Garten_."
# Typed while the save waits its turn.
MEANWHILE = "ZWEI"
THEIRS = "Die Katze schläft im _Haus_."


def pack(walk, package, text):
    result = subprocess.run([walk.package_tool, "pack", "-", package], input=json.dumps({"text": text}),
                            capture_output=True, text=True, timeout=60)
    check(result.returncode == 0, f"kestro-package pack: {result.stderr}")


def texts_of(walk, root):
    """Every name and text the accessibility bus shows in ROOT."""
    shown = []
    for node in walk.descendants(root):
        shown.append(node.name)
        try:
            shown.append(walk.text_of(node))
        except Exception:  # no text interface
            pass
    return shown


def dialog_saying(walk, text):
    for frame in walk.frames():
        if any(text in shown for shown in texts_of(walk, frame)):
            return frame
    return None


def probe_while_waiting(walk, window, until):
    """Asks the window its name over the accessibility bus until UNTIL() holds; the time of each
    answer, in seconds."""
    times = []
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and not until():
        start = time.monotonic()
        window.name  # one round trip to the program
        times.append(time.monotonic() - start)
        time.sleep(0.05)
    return times


def focus_away(walk):
    """Takes the keyboard from every window of the program (to the screen's root window)."""
    root = subprocess.run(["xdotool", "search", "--maxdepth", "0", ""], capture_output=True, text=True).stdout.split()
    if root:
        walk.xdotool("windowfocus", root[0], check=False)


def run_language(walk, language):
    texts = TEXTS[language]
    folder = os.path.join(walk.work, f"Ordner-{language}")
    os.makedirs(folder)
    package = os.path.join(folder, "Lektion.kestro")
    pack(walk, package, TEXT)

    step(f"1 ({language}). a save while another program holds the folder's lock")
    walk.start(package, name=f"save-faults-{language}", language=language)
    window = walk.await_frame(r"Lektion", "the document's window")
    walk.focus("^Lektion")
    walk.click(walk.source_view(window))
    walk.key("End")
    walk.type(" Neu.")
    walk.wait_for(lambda: walk.source_text(window).endswith(" Neu."), "the typed words")
    lock = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    fcntl.flock(lock, fcntl.LOCK_EX)
    began = time.monotonic()
    walk.key("ctrl+s")
    time.sleep(0.5)
    walk.type(MEANWHILE)
    answers = probe_while_waiting(walk, window, lambda: time.monotonic() - began > 2.0)
    walk.shot(f"1-{language}-waiting")
    busy = texts["busy"].format(folder=folder)
    dialog = walk.wait_for(lambda: dialog_saying(walk, busy), "the message that another program is saving",
                           shot=f"1-{language}-no-message")
    answers += probe_while_waiting(walk, window, lambda: True)
    print(f"  while the save waited: {len(answers)} accessibility probes answered, the slowest in "
          f"{max(answers) * 1000:.0f} ms, the mean {sum(answers) / len(answers) * 1000:.0f} ms", flush=True)
    check(len(answers) >= 10, f"the window answered only {len(answers)} probes while the save waited")
    walk.settle(dialog)
    walk.shot(f"1-{language}-message")
    shown = " ".join(texts_of(walk, dialog))
    check(shown.count(busy) == 1 and "unchanged" not in shown and "unverändert" not in shown,
          f"the message says more than once what happened: {shown}")
    check(walk.dump(package)["text"] == TEXT, "the package on disk changed")
    walk.key("Return")
    walk.wait_for(lambda: walk.frame(r"Lektion.*") and not dialog_saying(walk, busy), "the message to close")
    typed = walk.source_text(window)
    check(typed == TEXT + " Neu." + MEANWHILE, f"the keys typed while the save waited did not arrive: {typed!r}")

    step(f"2 ({language}). the lock given back: the save goes through")
    os.close(lock)
    walk.focus("^Lektion")
    walk.key("ctrl+s")
    walk.wait_for(lambda: walk.dump(package)["text"] == TEXT + " Neu." + MEANWHILE, "the save")

    step(f"3 ({language}). another program changes the package: the window says so when it comes back")
    focus_away(walk)
    time.sleep(0.5)
    pack(walk, package, THEIRS)
    walk.focus("^Lektion")
    dialog = walk.wait_for(lambda: dialog_saying(walk, texts["changed"]), "the offer to reload",
                           shot=f"3-{language}-no-offer")
    walk.settle(dialog)
    walk.shot(f"3-{language}-offer")
    walk.click(walk.need(dialog, "push button", texts["reload"]))
    walk.wait_for(lambda: walk.source_text(window) == THEIRS, "the reloaded text", shot=f"3-{language}-not-reloaded")
    walk.shot(f"3-{language}-reloaded")
    walk.stop()


def run(walk):
    for language in ("en", "de"):
        run_language(walk, language)


if __name__ == "__main__":
    sys.exit(run_walk(run, "saving while another program works on the folder"))

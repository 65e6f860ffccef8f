#!/usr/bin/python3
"""A test of the n-th word too long for a document, asked for with the mouse in the real program.

run_walk.sh makes the scene (X server, buses, home) and runs this script with walk.py's arguments;
the helpers are walk.py's. A text of 200 pages just under the longest a document holds, every
word a gap at one press on the n-th word slider's track: the notice that the text cannot be that
long opens while the button is down, and the button comes up while it is open, as the user lets
go. The notice comes once: after OK it does not come back, the slider stands at 0, the window is
not marked changed and takes the next press, which is refused once too.
"""
import json
import os
import subprocess
import sys
import time

from walk import check, run_walk, step

LINE = "Zeile für Zeile, Wort für Wort, _Satz_ für Satz.\n"
LENGTH = 500562  # characters, as the text the notice first came back with
NOTICE = "The text cannot be longer than 524288 characters."


def notices(walk):
    return [frame for frame in walk.frames() if walk.find(frame, "label", NOTICE) is not None]


def press_on_track(walk, at, hold):
    """A press of the left button on the slider's track at AT; released at once or only later."""
    walk.xdotool("mousemove", str(at[0]), str(at[1]))
    walk.xdotool("mousedown" if hold else "click", "1")
    notice = walk.wait_for(lambda: notices(walk), "the notice that the test is too long", shot="no-notice")
    walk.settle(notice[0], "the notice")
    return notice


def ok_and_wait(walk, what):
    walk.key("Return")
    time.sleep(3)  # the notice came back within three seconds, again and again
    check(not notices(walk), f"the notice came back after {what}")


def run(walk):
    step("1. a package of 200 pages just under the limit, opened")
    package = os.path.join(walk.work, "lang.kestro")
    text = LINE * (LENGTH // len(LINE))
    result = subprocess.run([walk.package_tool, "pack", "-", package], input=json.dumps({"text": text}),
                            capture_output=True, text=True, timeout=60)
    check(result.returncode == 0, f"kestro-package pack: {result.stderr}")
    walk.start(package, name="limit-notice")
    window = walk.await_frame(r"lang", "the document's window")
    walk.focus("^lang")
    slider = walk.need(window, "slider", "Slider")
    extents = slider.queryComponent().getExtents(0)
    # Right of the knob at 0, on the groove above the tick marks: a press there steps to 1.
    track = (extents.x + extents.width * 3 // 4, extents.y + extents.height * 3 // 10)

    step("2. the track pressed, the button let go while the notice is open; OK")
    press_on_track(walk, track, hold=True)
    walk.shot("2-notice")
    walk.xdotool("mouseup", "1")
    ok_and_wait(walk, "OK")
    walk.shot("2-after-ok")
    slider = walk.need(window, "slider")
    check(slider.queryValue().currentValue == 0, f"the slider stands at {slider.queryValue().currentValue}")
    check(walk.frame(r"lang") is not None, f"the window is marked changed: {[f.name for f in walk.frames()]}")
    check(not walk.enabled(walk.need(window, "push button", "Apply")), "Apply is on, as if a test ran")

    step("3. the window answers: a second press is refused once too")
    press_on_track(walk, track, hold=False)
    ok_and_wait(walk, "the second press")
    walk.focus("^lang")
    walk.key("ctrl+q")
    walk.await_exit("3-quit")


def main():
    return run_walk(run, "a test too long for a document is refused once")


if __name__ == "__main__":
    sys.exit(main())

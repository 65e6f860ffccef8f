#!/usr/bin/env python3
"""The map's name check names what is not there and nothing that is: a copy of ARCHITECTURE.md with
a planted section must fail with each missing name and its reason, while the names of the section
that are there (a member a class of ours takes from Qt, a namespace's class, Qt's and ICU's
names, a MIME type, an include's path, a file by a part of its name, what std holds, an example
in a code block) pass.

usage: check_architecture_names_test.py --qt-headers DIR --icu-headers DIR SOURCE_DIR
"""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_architecture_names.py")

MISSING = [
    # (span, what the check must say of it)
    ("LXSourceEditChain::no_such_step", "LXSourceEditChain has no member no_such_step"),
    # A name the class only takes as a parameter is none of its members.
    ("LXSourceEditChain::highlighter", "LXSourceEditChain has no member highlighter"),
    ("LXNoSuchClass::run", "no class LXNoSuchClass"),
    ("LXNoSuchView", "no class LXNoSuchView"),
    ("platform::NoSuchStorage", "nothing is named NoSuchStorage in platform"),
    ("platform::WordEdges::noSuchCut", "nothing is named noSuchCut in platform::WordEdges"),
    ("QTextDocument::noSuchSignal", "QTextDocument has no member noSuchSignal"),
    ("Qt::Key_NoSuchKey", "Qt's namespace Qt has no Key_NoSuchKey"),
    ("icu::BreakIterator::no_such_rule", "BreakIterator has no member no_such_rule"),
    ("statistics_changed(LXTextStatistics::no_such_items(figures))", "LXTextStatistics has no member no_such_items"),
    ("app/no_such_folder", "no such file or folder"),
    ("tests/no_such_test.py", "no such file or folder"),
    ("lx_no_such_file.cpp", "no file of that name"),
]
THERE = [
    "LXSourceTextView::cursorPositionChanged",
    "QTextDocument::contentsChange(position, removed, added)",
    "platform::TextStorage",
    "platform::WordEdges",
    "platform::WordEdges::isWord",
    "LXExportResponder::PreviewProvider",
    "text/html",
    "…_modes.cpp",
    "platform/text/word_edges.hpp",
    "lib/platform/foundation",
    "std::vector::size",
    "Qt::Key_Z",
    "icu::BreakIterator::following",
    "LX…",
]
EXAMPLE = "LXExampleInACodeBlock::member"


def planted_document(source, folder):
    with open(os.path.join(source, "ARCHITECTURE.md"), encoding="utf-8") as file:
        text = file.read()
    spans = [span for span, _ in MISSING] + THERE
    text += "\n## Planted\n\n" + "\n".join(f"- `{span}`" for span in spans)
    text += f"\n\n```\n`{EXAMPLE}`\n```\n"
    path = os.path.join(folder, "ARCHITECTURE.md")
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)
    return path


def main():
    arguments = sys.argv[1:]
    headers = arguments[:4]
    source = os.path.abspath(arguments[4])
    with tempfile.TemporaryDirectory() as folder:
        document = planted_document(source, folder)
        result = subprocess.run([sys.executable, CHECK, *headers, source, document], capture_output=True, text=True)
    output = result.stdout + result.stderr
    failed = result.returncode != 1
    print(f"{'FAIL' if failed else 'ok'}: the check exits {result.returncode}")
    for span, why in MISSING:
        named = f"`{span}`: {why}" in output
        failed |= not named
        print(f"{'ok' if named else 'FAIL'}: `{span}` is named ({why})")
    for span in THERE + [EXAMPLE]:
        blamed = f"`{span}`" in output
        failed |= blamed
        print(f"{'FAIL' if blamed else 'ok'}: `{span}` passes")
    if failed:
        print("what the check printed:\n" + "".join(f"  {line}\n" for line in output.splitlines()))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

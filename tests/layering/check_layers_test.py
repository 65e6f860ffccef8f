#!/usr/bin/env python3
"""The layering check fails on a wrong-way include: in a scratch copy of app/ and lib/ (a git
repository with every file added), each planted file below is left out of git's index and must
fail the check with its file or the folders of its cycle named; the copy as it is passes. The
floors are the build's: where the copy's app/CMakeLists.txt lets the core link the platform's
widgets and Qt Gui, the core's includes of the menus and of a Qt Gui class pass. The check runs with this interpreter (a shim on
the PATH may take longer than the check).

usage: check_layers_test.py [--qt-headers DIR] SOURCE_DIR [CHECK]   (CHECK: the check to run, by default the one here)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

PLANTED = [
    # (what, file, include, text the check must print)
    ("a core file naming the window", "app/document/planted.cpp",
     "window/lx_kestro_window_controller.hpp", "app/document/planted.cpp:2:"),
    ("the core's gapping naming the exercise's formats", "app/linguistics/planted.cpp",
     "formats/lx_gap_formats.hpp", "app/linguistics/planted.cpp:2:"),
    ("an export naming the editor", "app/export/planted.cpp",
     "source_text/lx_source_text_view.hpp", "app/export/planted.cpp:2:"),
    ("the core's document naming the platform's menus", "app/document/planted_menu.cpp",
     "platform/app/menu_bar.hpp", "app/document/planted_menu.cpp:2:"),
    ("the exercise's formats naming a control of the toolkit", "app/formats/planted.hpp",
     "mosansview/view/lx_checkbox_view.hpp", "app/formats/planted.hpp:2:"),
    ("the preview naming the window that shows it", "app/preview/planted.hpp",
     "window/lx_kestro_window_controller.hpp", "the folders of app/ include each other in a cycle"),
    ("platform's foundation naming its menus", "lib/platform/foundation/planted.hpp",
     "platform/app/menu_bar.hpp", "lib/platform/foundation/planted.hpp:2:"),
    ("platform's text naming rich text", "lib/platform/text/planted.cpp",
     "platform/rich_text/font_provider.hpp", "lib/platform/text/planted.cpp:2:"),
    ("the settings model naming a view", "lib/lx-mosansview/model/planted.hpp",
     "mosansview/view/lx_checkbox_view.hpp", "lib/lx-mosansview/model/planted.hpp:2:"),
    ("the toolkit naming the program", "lib/lx-mosansview/view/planted.cpp",
     "document/lx_kestro_document.hpp", "lib/lx-mosansview/view/planted.cpp:2:"),
    # Qt's include folders reach every module from any, so these compile: only the links refuse them.
    ("the core naming a widget by its module", "app/document/planted_widget.cpp",
     "<QtWidgets/QWidget>", "app/document/planted_widget.cpp:2:"),
    ("the core naming Qt Gui by its module", "app/document/planted_gui.hpp",
     "<QtGui/QTextDocument>", "app/document/planted_gui.hpp:2:"),
    ("the core naming Qt Gui by its class", "app/text_processor/planted_gui.cpp",
     "<QTextDocument>", "app/text_processor/planted_gui.cpp:2:"),
    ("platform's foundation naming the widgets' application", "lib/platform/foundation/planted_widgets.cpp",
     "<QtWidgets/QApplication>", "lib/platform/foundation/planted_widgets.cpp:2:"),
    ("the DOCX library naming Qt", "lib/paperloom/planted_qt.cpp",
     "<QString>", "lib/paperloom/planted_qt.cpp:2:"),
    ("the core naming a library no one links", "app/base/planted_system.cpp",
     "<gumbo.h>", "app/base/planted_system.cpp:2:"),
    ("platform's foundation naming its text, which names the foundation", "lib/platform/foundation/planted_cycle.hpp",
     "platform/text/word_edges.hpp", "the folders of lib/ include each other in a cycle"),
]


def run_check(check, repo):
    result = subprocess.run([sys.executable, check, *QT_HEADERS, repo], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def expect(output, got, status, text, what):
    if got == status and text in output:
        print(f"ok: {what}")
        return True
    print(f'FAIL: {what}: exit {got}, expected {status} with "{text}"')
    print("".join(f"  {line}\n" for line in output.splitlines()))
    return False


def plant(repo, batch):
    """Writes the batch's files, each left out of git's index."""
    for _, path, header, _ in batch:
        planted = os.path.join(repo, path)
        with open(planted, "w") as file:
            named = header if header.startswith("<") else f'"{header}"'
            file.write(f"#pragma once\n#include {named}\n")
        untracked = subprocess.run(["git", "-C", repo, "ls-files", "--others", "--", path],
                                   capture_output=True, text=True, check=True).stdout.strip()
        assert untracked == path, f"{path} should lie outside git's index"


QT_HEADERS = []  # --qt-headers DIR, handed on to the check


def main():
    arguments = sys.argv[1:]
    if arguments[:1] == ["--qt-headers"]:
        QT_HEADERS.extend(arguments[:2])
        arguments = arguments[2:]
    source = os.path.abspath(arguments[0])
    check = os.path.abspath(arguments[1]) if len(arguments) > 1 else os.path.join(source, "tests/layering/check_layers.py")
    passed = True
    with tempfile.TemporaryDirectory() as repo:
        for area in ("app", "lib"):
            shutil.copytree(os.path.join(source, area), os.path.join(repo, area), ignore=shutil.ignore_patterns("__pycache__"))
        subprocess.run(["git", "init", "-q", repo], check=True)
        subprocess.run(["git", "-C", repo, "add", "-A"], check=True)
        got, output = run_check(check, repo)
        passed &= expect(output, got, 0, "every include stays in its layer", "the tree as it is")
        # The wrong-way includes are named each by its own file and line, so they are planted together;
        # each cycle is planted alone, as another plant could close a cycle through the same folders.
        wrong_way = [planted for planted in PLANTED if "cycle" not in planted[3]]
        cycles = [[planted] for planted in PLANTED if "cycle" in planted[3]]
        for batch in [wrong_way, *cycles]:
            plant(repo, batch)
            got, output = run_check(check, repo)
            for what, path, _, text in batch:
                passed &= expect(output, got, 1, text, f"{what} (not added to git)")
            for _, path, _, _ in batch:
                os.remove(os.path.join(repo, path))
        passed &= floors_come_from_the_build(check, repo)
    return 0 if passed else 1


def floors_come_from_the_build(check, repo):
    """Where the copy's core links the platform's widgets and Qt Gui, its includes of the menus and
    of a Qt Gui class pass."""
    menus = [planted for planted in PLANTED
             if planted[2] in ("platform/app/menu_bar.hpp", "<QTextDocument>") and planted[1].startswith("app/")]
    lists = os.path.join(repo, "app/CMakeLists.txt")
    with open(lists) as file:
        text = file.read()
    core = re.search(r"kestro_library\(kestro_core\b[^)]*LINK ", text)
    assert core, "app/CMakeLists.txt declares no kestro_core with its links"
    with open(lists, "w") as file:
        file.write(text[: core.end()] + "platform_ui Qt6::Gui " + text[core.end() :])
    plant(repo, menus)
    got, output = run_check(check, repo)
    return expect(output, got, 0, "every include stays in its layer",
                  "the core naming the menus and Qt Gui where the build lets it")


if __name__ == "__main__":
    sys.exit(main())

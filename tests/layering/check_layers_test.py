#!/usr/bin/env python3
"""The layering check fails on a wrong-way include: in a scratch copy of app/, lib/, tools/, bench/
and fuzz/ (a git repository with every file added), each planted file below is left out of git's
index, or the include is added to a file of the copy, and must fail the check with its file and
line or the folders of its cycle named; the copy as it is passes. The floors are the build's:
where the copy's app/CMakeLists.txt lets the core link the platform's widgets and Qt Gui, the
core's includes of the menus and of a Qt Gui class pass, and where tools/CMakeLists.txt lets
kestro-exercise link the windows, its include of a widget passes. The check runs with this
interpreter (a shim on the PATH may take longer than the check).

usage: check_layers_test.py [--qt-headers DIR] SOURCE_DIR [CHECK]   (CHECK: the check to run, by default the one here)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

AREAS = ("app", "lib", "tools", "bench", "fuzz")
PLANTED = [
    # (what, file, include, text the check must print; {line}: where the include landed)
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
    # The programs stand on what they link, and each of their files on what every program that
    # compiles it links.
    ("a command-line tool on the core naming a widget", "tools/kestro_exercise.cpp",
     "<QtWidgets/QWidget>", "tools/kestro_exercise.cpp:{line}:"),
    ("the export tool naming the window", "tools/kestro_export.cpp",
     "window/lx_kestro_window_controller.hpp", "tools/kestro_export.cpp:{line}:"),
    ("a fuzzer on rich text naming the document", "fuzz/fuzz_rtf_writer.cpp",
     "document/lx_kestro_document.hpp", "fuzz/fuzz_rtf_writer.cpp:{line}:"),
    ("the header of every fuzzer naming a widget", "fuzz/fuzz_support.hpp",
     "<QWidget>", "fuzz/fuzz_support.hpp:{line}:"),
    ("the benchmarks' texts, which the package tool on the core compiles too, naming a window",
     "bench/bench_texts.hpp", "window/lx_editor_window.hpp", "kestro-bench-package: does not stand on kestro_ui"),
    ("a file of tools/ that no program compiles", "tools/planted.cpp",
     "<QString>", "tools/planted.cpp: belongs to no program"),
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
    """Writes the batch's files, each new one left out of git's index, or adds the include to the
    end of a file that is there. Gives back the texts the check must print, and how to take the
    plants out again."""
    expected, originals = [], {}
    for what, path, header, text in batch:
        planted = os.path.join(repo, path)
        named = header if header.startswith("<") else f'"{header}"'
        if os.path.exists(planted):
            with open(planted) as file:
                originals[planted] = file.read()
            line = originals[planted].count("\n") + 1
            with open(planted, "a") as file:
                file.write(f"#include {named}\n")
        else:
            originals[planted] = None
            line = 2
            with open(planted, "w") as file:
                file.write(f"#pragma once\n#include {named}\n")
            untracked = subprocess.run(["git", "-C", repo, "ls-files", "--others", "--", path],
                                       capture_output=True, text=True, check=True).stdout.strip()
            assert untracked == path, f"{path} should lie outside git's index"
        expected.append((what, text.format(line=line)))
    return expected, originals


def unplant(originals):
    for planted, text in originals.items():
        if text is None:
            os.remove(planted)
        else:
            with open(planted, "w") as file:
                file.write(text)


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
        for area in AREAS:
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
            expected, originals = plant(repo, batch)
            got, output = run_check(check, repo)
            for what, text in expected:
                passed &= expect(output, got, 1, text, what)
            unplant(originals)
        passed &= floors_come_from_the_build(check, repo)
    return 0 if passed else 1


def add_links(repo, lists, call, links):
    """Adds LINKS to the first links of the CALL (a pattern up to them) in the copy's LISTS."""
    path = os.path.join(repo, lists)
    with open(path) as file:
        text = file.read()
    found = re.search(call, text)
    assert found, f"{lists} has no {call}"
    with open(path, "w") as file:
        file.write(text[: found.end()] + links + " " + text[found.end() :])


def floors_come_from_the_build(check, repo):
    """Where the copy's core links the platform's widgets and Qt Gui, its includes of the menus and
    of a Qt Gui class pass; where kestro-exercise links the windows, its include of a widget."""
    allowed = [planted for planted in PLANTED
               if planted[2] in ("platform/app/menu_bar.hpp", "<QTextDocument>") and planted[1].startswith("app/")
               or planted[1] == "tools/kestro_exercise.cpp"]
    add_links(repo, "app/CMakeLists.txt", r"kestro_library\(kestro_core\b[^)]*LINK ", "platform_ui Qt6::Gui")
    add_links(repo, "tools/CMakeLists.txt", r"target_link_libraries\(kestro-exercise PRIVATE ", "kestro_ui")
    plant(repo, allowed)
    got, output = run_check(check, repo)
    return expect(output, got, 0, "every include stays in its layer",
                  "the core naming the menus and Qt Gui, and a tool a widget, where the build lets them")


if __name__ == "__main__":
    sys.exit(main())

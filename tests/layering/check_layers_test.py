#!/usr/bin/env python3
"""The layering check fails on a wrong-way include: in a scratch copy of app/ and lib/ (a git
repository with every file added), each planted file below is left out of git's index and must
fail the check with its file or the folders of its cycle named; the copy as it is passes. The
floors are the build's: where the copy's app/CMakeLists.txt lets the core link the platform's
widgets, the core's include of the menus passes. The check runs with this interpreter (a shim on
the PATH may take longer than the check).

usage: check_layers_test.py SOURCE_DIR [CHECK]   (CHECK: the check to run, by default the one here)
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
     "window/lx_kestro_window_controller.hpp", "include each other in a cycle"),
    ("platform's foundation naming its menus", "lib/platform/foundation/planted.hpp",
     "platform/app/menu_bar.hpp", "lib/platform/foundation/planted.hpp:2:"),
    ("platform's text naming rich text", "lib/platform/text/planted.cpp",
     "platform/rich_text/font_provider.hpp", "lib/platform/text/planted.cpp:2:"),
    ("the settings model naming a view", "lib/lx-mosansview/model/planted.hpp",
     "mosansview/view/lx_checkbox_view.hpp", "lib/lx-mosansview/model/planted.hpp:2:"),
    ("the toolkit naming the program", "lib/lx-mosansview/view/planted.cpp",
     "document/lx_kestro_document.hpp", "lib/lx-mosansview/view/planted.cpp:2:"),
]


def run_check(check, repo):
    result = subprocess.run([sys.executable, check, repo], capture_output=True, text=True)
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
            file.write(f'#pragma once\n#include "{header}"\n')
        untracked = subprocess.run(["git", "-C", repo, "ls-files", "--others", "--", path],
                                   capture_output=True, text=True, check=True).stdout.strip()
        assert untracked == path, f"{path} should lie outside git's index"


def main():
    source = os.path.abspath(sys.argv[1])
    check = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(source, "tests/layering/check_layers.py")
    passed = True
    with tempfile.TemporaryDirectory() as repo:
        for area in ("app", "lib"):
            shutil.copytree(os.path.join(source, area), os.path.join(repo, area), ignore=shutil.ignore_patterns("__pycache__"))
        subprocess.run(["git", "init", "-q", repo], check=True)
        subprocess.run(["git", "-C", repo, "add", "-A"], check=True)
        got, output = run_check(check, repo)
        passed &= expect(output, got, 0, "every include stays in its layer", "the tree as it is")
        # The wrong-way includes are named each by its own file and line, so they are planted together;
        # the cycle is planted alone, as another plant could close a cycle through the same folders.
        wrong_way = [planted for planted in PLANTED if "cycle" not in planted[3]]
        cycles = [planted for planted in PLANTED if "cycle" in planted[3]]
        for batch in (wrong_way, cycles):
            plant(repo, batch)
            got, output = run_check(check, repo)
            for what, path, _, text in batch:
                passed &= expect(output, got, 1, text, f"{what} (not added to git)")
            for _, path, _, _ in batch:
                os.remove(os.path.join(repo, path))
        passed &= floors_come_from_the_build(check, repo)
    return 0 if passed else 1


def floors_come_from_the_build(check, repo):
    menus = [planted for planted in PLANTED if planted[2] == "platform/app/menu_bar.hpp" and planted[1].startswith("app/")]
    lists = os.path.join(repo, "app/CMakeLists.txt")
    with open(lists) as file:
        text = file.read()
    core = re.search(r"kestro_library\(kestro_core\b[^)]*LINK ", text)
    assert core, "app/CMakeLists.txt declares no kestro_core with its links"
    with open(lists, "w") as file:
        file.write(text[: core.end()] + "platform_ui " + text[core.end() :])
    plant(repo, menus)
    got, output = run_check(check, repo)
    return expect(output, got, 0, "every include stays in its layer", "the core naming the menus where the build lets it")


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Guards the floors of the code in one pass over the include lines of every C++ file under lib/
and app/ as they lie in the working tree (files git does not know yet count too).

lib/: each folder names only its own library's folders and those of the libraries below it, as
the libraries link: platform's foundation and text, then rich text, then layout and app; the
toolkit's model and module on platform's core, its views and inspector panes on top of both.
Nothing under lib/ names a header of the program. By angle brackets, platform code names only
Qt, ICU, libplist, libzip, POSIX and standard headers, the DOCX library only ICU, libzip and
standard headers.

app/: each folder names only its own library's folders and those of the libraries below it, as
they link: the core (the generator, documents, gapping), then the exercise's formats and exports
(Qt Gui), then the UI (windows, editor, preview, sidebar, inspectors, printing, templates); and the
folders of app/ include each other without a cycle.

Prints each offending include as FILE:LINE: TEXT and the folders of each cycle, and fails when
there is one.

usage: check_layers.py SOURCE_DIR
"""
import os
import re
import sys

INCLUDE = re.compile(r'[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".cpp", ".hpp", ".h")

# The libraries of lib/: the folders each holds (as its headers are named, from the include
# roots) and the libraries it links to.
LIBRARIES = {
    "platform_core": (["platform/foundation", "platform/text"], []),
    "platform_rich_text": (["platform/rich_text"], ["platform_core"]),
    "platform_ui": (["platform/layout", "platform/app"], ["platform_rich_text"]),
    "mosansview_core": (["mosansview/model", "mosansview/module"], ["platform_core"]),
    "mosansview_ui": (["mosansview/view", "mosansview/lx_inspector"], ["mosansview_core", "platform_ui"]),
    "paperloom": (["paperloom"], []),
}
# Where each include root lies in the source tree.
ROOTS = {"platform": "lib/platform", "mosansview": "lib/lx-mosansview", "paperloom": "lib/paperloom"}

# The libraries of app/, bottom up: the folders each holds. A folder of app/ not named here
# belongs to the UI, the top floor.
APP_FLOORS = [
    ("kestro_core", {"base", "text_processor", "linguistics", "document"}),
    ("kestro_gui", {"formats", "export"}),
]


def app_floor(folder):
    """The floor of the app/ folder FOLDER: its library's place from the bottom, and its name."""
    for place, (library, folders) in enumerate(APP_FLOORS):
        if folder in folders:
            return place, library
    return len(APP_FLOORS), "kestro_ui"


def reachable_folders(library):
    """The folders LIBRARY may name: its own and those of every library below it."""
    folders, below = LIBRARIES[library]
    names = set(folders)
    for lower in below:
        names |= reachable_folders(lower)
    return names


def folder_of_library_file(path):
    """The include name of the lib/ folder holding PATH ("platform/text", "paperloom")."""
    for root, place in ROOTS.items():
        if path.startswith(place + "/"):
            rest = path[len(place) + 1 :].split("/")
            return root if root == "paperloom" else f"{root}/{rest[0]}"
    return None


def library_of(folder):
    for library, (folders, _) in LIBRARIES.items():
        if folder in folders:
            return library
    return None


def sources(top, area):
    for directory, subdirectories, files in os.walk(os.path.join(top, area)):
        subdirectories.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(directory, name), top)


def includes(top, path):
    """(line number, line text, kind, header) of each include of PATH."""
    with open(os.path.join(top, path), encoding="utf-8", errors="replace") as file:
        for number, line in enumerate(file, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, line.strip(), match.group(1), match.group(2)


def standard_header(header):
    """A standard C++ header: neither a dot nor a slash."""
    return "/" not in header and "." not in header


def library_offence(top, path, kind, header):
    """Why the include in lib/ file PATH crosses a floor, or None."""
    folder = folder_of_library_file(path)
    if kind == '"':
        if "/" not in header and os.path.isfile(os.path.join(top, os.path.dirname(path), header)):
            return None  # a sibling header of the same folder
        if header.endswith(".moc"):
            return None
        target = "paperloom" if header.startswith("paperloom/") else "/".join(header.split("/")[:2])
        library = library_of(folder)
        if library is not None and target in reachable_folders(library):
            return None
        if library_of(target) is not None:
            return f"{folder} stands below {target}"
        return "names no header of a library below it"
    if folder == "paperloom":
        if header.startswith("unicode/") or header in ("zip.h", "zipconf.h") or standard_header(header):
            return None
        return "the DOCX library stands on ICU, libzip and the standard library alone"
    if folder.startswith("platform/"):
        if header.startswith(("Q", "unicode/", "plist/", "sys/")) or header.endswith(".h"):
            return None
        if standard_header(header):
            return None
        return "platform code stands on Qt, ICU, libplist, libzip and POSIX alone"
    return None


def find_cycles(edges):
    """The strongly connected groups of more than one folder (or a folder naming itself)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in sorted(edges.get(node, ())):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return groups


def check(top):
    offences = []
    for path in sources(top, "lib"):
        for line, text, kind, header in includes(top, path):
            why = library_offence(top, path, kind, header)
            if why:
                offences.append(f"{path}:{line}: {text} ({why})")

    app_folders = {name for name in os.listdir(os.path.join(top, "app")) if os.path.isdir(os.path.join(top, "app", name))}
    edges = {}
    for path in sources(top, "app"):
        folder = path.split("/")[1]
        for line, text, kind, header in includes(top, path):
            target = header.split("/")[0]
            if kind != '"' or "/" not in header or target not in app_folders or target == folder:
                continue
            edges.setdefault(folder, set()).add(target)
            (floor, library), (target_floor, target_library) = app_floor(folder), app_floor(target)
            if target_floor > floor:
                offences.append(f"{path}:{line}: {text} ({library} stands below {target_library})")
    for group in find_cycles(edges):
        offences.append("the folders of app/ include each other in a cycle:\n  " + "\n  ".join(group))
    return offences


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    offences = check(sys.argv[1])
    for offence in offences:
        print(offence)
    if offences:
        print(f"{len(offences)} include(s) cross a layer")
        return 1
    print("layers: every include stays in its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())

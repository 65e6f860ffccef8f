#!/usr/bin/env python3
"""Guards the floors of the code in one pass over the include lines of every C++ file under lib/
and app/ as they lie in the working tree (files git does not know yet count too).

The floors are the build's own: each kestro_library(NAME DIRS folder... [AS name] LINK library...)
of lib/CMakeLists.txt and app/CMakeLists.txt names the folders a library holds and the libraries it
stands on, and the build offers a library the headers of exactly those folders and of the folders of
every library below it. This check reads those calls and holds every file to the same rule, naming
each offending include by file and line (a header no source includes yet too):

- a file names, in quotes, a header beside it or one of a folder of its own library or of a library
  below it, and nothing else: the program's core names no widget or window, the exercise's formats
  no editor, nothing under lib/ a header of the program;
- by angle brackets, platform code names only Qt, ICU, libplist, libzip, POSIX and standard
  headers, the DOCX library only ICU, libzip and standard headers;
- the folders of app/ include each other without a cycle.

Prints each offence as FILE:LINE: TEXT and the folders of each cycle, and fails when there is one.

usage: check_layers.py SOURCE_DIR
"""
import os
import re
import sys
from dataclasses import dataclass, field

INCLUDE = re.compile(r'[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".cpp", ".hpp", ".h")
AREAS = ("lib", "app")
LIBRARY_CALL = re.compile(r"\bkestro_library\s*\(([^)]*)\)")
KEYWORDS = ("DIRS", "AS", "LINK")


@dataclass
class Library:
    """A library of the build: its folders (from the source root), the names its headers are
    included by (one per folder, "platform/text", "base"), and the libraries it links."""

    name: str
    folders: list = field(default_factory=list)
    headers: list = field(default_factory=list)
    links: list = field(default_factory=list)


class BuildError(Exception):
    pass


def header_name(folder, alias):
    """The name FOLDER (as the call names it) is included by: its first part replaced by ALIAS."""
    if not alias:
        return folder
    rest = folder.split("/")[1:]
    return "/".join([alias] + rest)


def libraries_of_build(top):
    """The libraries the CMake lists of lib/ and app/ declare, by name."""
    libraries = {}
    for area in AREAS:
        path = os.path.join(top, area, "CMakeLists.txt")
        with open(path, encoding="utf-8") as file:
            text = re.sub(r"#[^\n]*", "", file.read())
        for call in LIBRARY_CALL.finditer(text):
            name, *words = call.group(1).split()
            arguments = {}
            key = None
            for word in words:
                if word in KEYWORDS:
                    key = word
                    arguments.setdefault(key, [])
                elif key is not None:
                    arguments[key].append(word)
            alias = arguments.get("AS", [None])[0]
            library = Library(name)
            for folder in arguments.get("DIRS", []):
                library.folders.append(f"{area}/{folder}")
                library.headers.append(header_name(folder, alias))
                if not os.path.isdir(os.path.join(top, area, folder)):
                    raise BuildError(f"{path}: {name} names the folder {folder}, which is not there")
            library.links = arguments.get("LINK", [])
            libraries[name] = library
    if not libraries:
        raise BuildError(f"no kestro_library call in {' or '.join(a + '/CMakeLists.txt' for a in AREAS)}")
    return libraries


def reachable(libraries, name, seen=None):
    """NAME and the names of every library of the build below it."""
    seen = set() if seen is None else seen
    if name in seen or name not in libraries:
        return seen
    seen.add(name)
    for lower in libraries[name].links:
        reachable(libraries, lower, seen)
    return seen


class Floors:
    """What the build offers each folder: which library holds it, and which header names reach
    which library."""

    def __init__(self, libraries):
        self.libraries = libraries
        self.library_of_folder = {}
        self.header_of_folder = {}
        self.folder_of_header = {}
        self.owner_of_header = {}
        for library in libraries.values():
            for folder, header in zip(library.folders, library.headers):
                self.library_of_folder[folder] = library.name
                self.header_of_folder[folder] = header
                self.folder_of_header[header] = folder
                self.owner_of_header[header] = library.name

    def named(self, header):
        """The header folder and library an include names, by its longest folder; (None, None)."""
        best = None
        for name in self.owner_of_header:
            if header.startswith(name + "/") and (best is None or len(name) > len(best)):
                best = name
        return best, self.owner_of_header.get(best)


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


def quoted_offence(floors, top, path, library, header):
    """Why the quoted include of HEADER in PATH, a file of LIBRARY, crosses a floor, or None."""
    if "/" not in header and os.path.isfile(os.path.join(top, os.path.dirname(path), header)):
        return None  # a header beside it
    if header.endswith(".moc"):
        return None
    folder, target = floors.named(header)
    if target is None:
        return "names no header of a library of the build"
    if target in reachable(floors.libraries, library):
        return None
    return f"{library} does not stand on {target}, which holds {folder}"


def system_offence(own_header, header):
    """Why the angle-bracket include of HEADER in the folder included as OWN_HEADER leaves what
    its library stands on, or None."""
    if own_header == "paperloom":
        if header.startswith("unicode/") or header in ("zip.h", "zipconf.h") or standard_header(header):
            return None
        return "the DOCX library stands on ICU, libzip and the standard library alone"
    if own_header.startswith("platform/"):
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
    floors = Floors(libraries_of_build(top))
    offences = []
    edges = {}  # between the folders of app/
    for area in AREAS:
        for path in sources(top, area):
            folder = os.path.dirname(path)
            library = floors.library_of_folder.get(folder)
            if library is None:
                if folder != area:  # the program's main() lies in app/ itself, on top of everything
                    offences.append(f"{path}: lies in a folder of no library of the build")
                continue
            own_header = floors.header_of_folder[folder]
            for line, text, kind, header in includes(top, path):
                if kind == '"':
                    why = quoted_offence(floors, top, path, library, header)
                    target = floors.folder_of_header.get(floors.named(header)[0])
                    if area == "app" and target and target.startswith("app/") and target != folder:
                        edges.setdefault(folder, set()).add(target)
                else:
                    why = system_offence(own_header, header)
                if why:
                    offences.append(f"{path}:{line}: {text} ({why})")
    for group in find_cycles(edges):
        offences.append("the folders of app/ include each other in a cycle:\n  " + "\n  ".join(group))
    return offences


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    try:
        offences = check(sys.argv[1])
    except (BuildError, OSError) as error:
        print(f"the floors of the build could not be read: {error}")
        return 1
    for offence in offences:
        print(offence)
    if offences:
        print(f"{len(offences)} include(s) cross a layer")
        return 1
    print("layers: every include stays in its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Guards the floors of the code in one pass over the include lines of every C++ file under lib/
and app/ as they lie in the working tree (files git does not know yet count too).

The floors are the build's own: each kestro_library(NAME DIRS folder... [AS name] LINK library...)
of lib/CMakeLists.txt and app/CMakeLists.txt names the folders a library holds and the libraries it
stands on, those of the build and those of the system (Qt6::Gui, ICU::uc, PkgConfig::LIBZIP), and
the build offers a library the headers of exactly those folders and of the folders of every library
below it. This check reads those calls and holds every file to the same rule, naming each offending
include by file and line (a header no source includes yet too):

- a file names a header beside it or one of a folder of its own library or of a library below it,
  and nothing else: the program's core names no widget or window, the exercise's formats no
  editor, nothing under lib/ a header of the program;
- a header of the system only where its library, or one below it, links the library that
  declares it: a Qt header (<QWidget> or <QtWidgets/QWidget>) by the Qt module whose folder holds
  it, ICU, libplist and libzip by their own names (SYSTEM_HEADERS); the C++ standard library and
  the C library (POSIX and Linux headers among it) are everyone's. Qt's include folders make every
  module reachable from any, so only this check keeps the core free of Qt Gui and the platform's
  foundation of widgets;
- the folders of lib/ and those of app/ include each other without a cycle.

Prints each offence as FILE:LINE: TEXT and the folders of each cycle, and fails when there is one.

usage: check_layers.py [--qt-headers DIR] SOURCE_DIR
  DIR: Qt's include folder (the one holding QtCore/, QtGui/, ...); without it qtpaths6 or qmake6
  is asked.
"""
import functools
import os
import re
import subprocess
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


# What each system library of a LINK list declares, by the start of the headers' names. Qt's
# modules are found in Qt's include folder instead. A library the build links that is neither here
# nor a Qt module fails the check, so that a new one is named here with its headers.
SYSTEM_HEADERS = {
    "ICU::uc": ("unicode/",),
    "ICU::i18n": ("unicode/",),
    "PkgConfig::PLIST": ("plist/",),
    "PkgConfig::LIBZIP": ("zip.h", "zipconf.h"),
    "PkgConfig::GUMBO": ("gumbo.h", "tag_enum.h"),
}

# The C library every program links: ISO C, POSIX and GNU headers, the kernel's, the compiler's
# intrinsics.
C_LIBRARY_FOLDERS = ("sys/", "linux/", "asm/", "arpa/", "netinet/")
C_LIBRARY_HEADERS = frozenset(
    """assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h
    math.h setjmp.h signal.h stdalign.h stdarg.h stdatomic.h stdbool.h stddef.h stdint.h stdio.h
    stdlib.h stdnoreturn.h string.h tgmath.h threads.h time.h uchar.h wchar.h wctype.h
    aio.h dirent.h dlfcn.h fcntl.h fnmatch.h glob.h grp.h iconv.h langinfo.h libgen.h monetary.h
    netdb.h poll.h pthread.h pwd.h regex.h sched.h search.h semaphore.h spawn.h strings.h syslog.h
    termios.h ucontext.h unistd.h utime.h wordexp.h
    execinfo.h malloc.h features.h endian.h byteswap.h link.h elf.h mntent.h paths.h
    emmintrin.h immintrin.h xmmintrin.h pmmintrin.h smmintrin.h tmmintrin.h nmmintrin.h
    x86intrin.h cpuid.h""".split()
)


def standard_header(header):
    """A header of the C++ standard library: a lower-case name without a folder or a suffix."""
    return re.fullmatch(r"[a-z_]+", header) is not None


def c_library_header(header):
    return header in C_LIBRARY_HEADERS or header.startswith(C_LIBRARY_FOLDERS)


def qt_headers_folder(given):
    """Qt's include folder: GIVEN, or what Qt's own tools say."""
    if given:
        return given
    for tool, flag in (("qtpaths6", "--query"), ("qmake6", "-query")):
        try:
            answer = subprocess.run([tool, flag, "QT_INSTALL_HEADERS"], capture_output=True, text=True)
        except OSError:
            continue
        if answer.returncode == 0 and os.path.isdir(answer.stdout.strip()):
            return answer.stdout.strip()
    raise BuildError("Qt's include folder is not known: give it with --qt-headers")


class SystemHeaders:
    """Which system library of the build declares a header named by angle brackets."""

    def __init__(self, qt_folder):
        self.qt_folder = qt_folder
        self.qt_modules = sorted(
            name for name in os.listdir(qt_folder)
            if name.startswith("Qt") and os.path.isdir(os.path.join(qt_folder, name))
        )

    @functools.lru_cache(maxsize=None)
    def qt_module(self, header):
        """The Qt module (QtGui) whose folder holds HEADER, or None."""
        first = header.split("/")[0]
        if "/" in header and first in self.qt_modules:
            return first
        for module in self.qt_modules:
            if os.path.isfile(os.path.join(self.qt_folder, module, header)):
                return module
        return None

    def libraries_of(self, header):
        """The LINK names that declare HEADER; None for a header everyone may name."""
        if standard_header(header) or c_library_header(header):
            return None
        module = self.qt_module(header) if header.startswith(("Q", "q")) else None
        if module:
            return {"Qt6::" + module[2:]}
        return {name for name, starts in SYSTEM_HEADERS.items() if header.startswith(starts)}

    def known(self, link):
        return link in SYSTEM_HEADERS or (
            link.startswith("Qt6::") and "Qt" + link[len("Qt6::"):] in self.qt_modules
        )


def linked_system_libraries(libraries, name):
    """The system libraries NAME links, itself or through a library of the build below it."""
    return {
        link
        for lower in reachable(libraries, name)
        for link in libraries[lower].links
        if link not in libraries
    }


def own_offence(floors, top, path, library, header):
    """Why the include of HEADER in PATH, a file of LIBRARY, names a header of the build across a
    floor, or None."""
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


def system_offence(system, linked, library, header):
    """Why the angle-bracket include of HEADER in a file of LIBRARY, which links the system
    libraries LINKED, names what it does not link, or None."""
    declaring = system.libraries_of(header)
    if declaring is None or declaring & linked:
        return None
    if not declaring:
        return f"names a header of no library that {library} links"
    return f"{library} does not link {' or '.join(sorted(declaring))}"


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


def unknown_system_libraries(libraries, system):
    return [
        f"{name} links {link}, whose headers the layering check does not know (SYSTEM_HEADERS)"
        for name, library in libraries.items()
        for link in library.links
        if link not in libraries and not system.known(link)
    ]


def check(top, qt_folder=None):
    floors = Floors(libraries_of_build(top))
    system = SystemHeaders(qt_headers_folder(qt_folder))
    offences = unknown_system_libraries(floors.libraries, system)
    edges = {}  # between the folders of each area
    for area in AREAS:
        for path in sources(top, area):
            folder = os.path.dirname(path)
            library = floors.library_of_folder.get(folder)
            if library is None:
                if folder != area:  # the program's main() lies in app/ itself, on top of everything
                    offences.append(f"{path}: lies in a folder of no library of the build")
                continue
            linked = linked_system_libraries(floors.libraries, library)
            for line, text, kind, header in includes(top, path):
                if kind == '"' or floors.named(header)[1] is not None:
                    why = own_offence(floors, top, path, library, header)
                    target = floors.folder_of_header.get(floors.named(header)[0])
                    if target and target.startswith(area + "/") and target != folder:
                        edges.setdefault(folder, set()).add(target)
                else:
                    why = system_offence(system, linked, library, header)
                if why:
                    offences.append(f"{path}:{line}: {text} ({why})")
    for group in find_cycles(edges):
        offences.append(f"the folders of {group[0].split('/')[0]}/ include each other in a cycle:\n  " + "\n  ".join(group))
    return offences


def main():
    arguments = sys.argv[1:]
    qt_folder = None
    if arguments[:1] == ["--qt-headers"] and len(arguments) > 1:
        qt_folder, arguments = arguments[1], arguments[2:]
    if len(arguments) != 1:
        print(__doc__.strip().split("usage: ")[-1], file=sys.stderr)
        return 2
    try:
        offences = check(arguments[0], qt_folder)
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

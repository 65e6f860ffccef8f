#!/usr/bin/env python3
"""Guards the floors of the code in one pass over the include lines of every C++ file under lib/,
app/, tools/, bench/ and fuzz/ as they lie in the working tree (files git does not know yet count
too).

The floors are the build's own: each kestro_library(NAME DIRS folder... [AS name] LINK library...)
of lib/CMakeLists.txt and app/CMakeLists.txt names the folders a library holds and the libraries it
stands on, those of the build and those of the system (Qt6::Gui, ICU::uc, PkgConfig::LIBZIP), and
the build offers a library the headers of exactly those folders and of the folders of every library
below it. The programs of app/, tools/, bench/ and fuzz/ stand on what their add_executable() and
target_link_libraries() calls say (cmake_lists.py reads them), and each of their files is held to
every program that compiles it, its own sources and the headers of its own folders they include.
This check reads those calls and holds every file to the same rule, naming each offending include
by file and line (a header no source includes yet too):

- a file names a header beside it, one of its program's include folders, or one of a folder of
  its own library or of a library below it, and nothing else: the program's core names no widget
  or window, the exercise's formats no editor, nothing under lib/ a header of the program, a
  command-line tool no header of a floor it does not link;
- a header of the system only where its library, or one below it, links the library that
  declares it: a Qt header (<QWidget> or <QtWidgets/QWidget>) by the Qt module whose folder holds
  it (a module links those it stands on: Widgets Qt Gui, every module Qt Core), ICU, libplist,
  libzip, gumbo and Google Benchmark by their own names (SYSTEM_HEADERS); the C++ standard library
  and the C library (POSIX and Linux headers among it) are everyone's. Qt's include folders make
  every module reachable from any, so only this check keeps the core and the tools on it free of
  Qt Gui and the platform's foundation of widgets;
- a file of tools/, bench/ or fuzz/ belongs to a program of the build, whose floors it takes;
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

from cmake_lists import BUILD_TREE, executables_of

INCLUDE = re.compile(r'[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".cpp", ".hpp", ".h")
AREAS = ("lib", "app")
# The folders whose CMakeLists.txt declare programs, and those whose files only programs compile.
PROGRAM_AREAS = ("app", "tools", "bench", "fuzz")
TOOL_AREAS = ("tools", "bench", "fuzz")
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
    "benchmark::benchmark": ("benchmark/",),
}

# What a Qt module links of Qt besides itself, beyond Qt Core, which every module links.
QT_MODULES_BELOW = {"Qt6::Widgets": ("Qt6::Gui",), "Qt6::PrintSupport": ("Qt6::Widgets",)}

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


@dataclass
class Owner:
    """What compiles a file: a library of the build (which stands on itself), or a program; the
    libraries it links, and the folders its own headers are named from (those of the build tree
    as <build>/FOLDER)."""

    name: str
    links: list
    include_folders: list = field(default_factory=list)


def standing_on(libraries, links):
    """The libraries of the build that LINKS name, and every one below them."""
    seen = set()
    for link in links:
        reachable(libraries, link, seen)
    return seen


def with_qt_modules_below(links):
    """LINKS and the Qt modules each Qt module among them links itself."""
    closed, todo = set(), list(links)
    while todo:
        link = todo.pop()
        if link in closed:
            continue
        closed.add(link)
        if link.startswith("Qt6::"):
            todo += [*QT_MODULES_BELOW.get(link, ()), "Qt6::Core"]
    return closed


def linked_system_libraries(libraries, links):
    """The system libraries LINKS bring: those named, and those of the libraries of the build
    below them."""
    return with_qt_modules_below(
        {link for link in links if link not in libraries}
        | {
            link
            for lower in standing_on(libraries, links)
            for link in libraries[lower].links
            if link not in libraries
        }
    )


def own_offence(floors, owner, header):
    """Why HEADER, which names no file beside its includer nor of OWNER's own folders, names a
    header of the build across a floor, or None."""
    if header.endswith(".moc"):
        return None
    folder, target = floors.named(header)
    if target is None:
        return "names no header of a library of the build" + (" or of its own folders" if owner.include_folders else "")
    if target in standing_on(floors.libraries, owner.links):
        return None
    return f"does not stand on {target}, which holds {folder}"


def system_offence(system, linked, header):
    """Why the angle-bracket include of HEADER in a file of a library or program that links the
    system libraries LINKED names what it does not link, or None."""
    declaring = system.libraries_of(header)
    if declaring is None or declaring & linked:
        return None
    if not declaring:
        return "names a header of no library it links"
    return f"does not link {' or '.join(sorted(declaring))}"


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


def unknown_system_libraries(owners, libraries, system):
    return [
        f"{owner.name} links {link}, whose headers the layering check does not know (SYSTEM_HEADERS)"
        for owner in owners
        for link in owner.links
        if link not in libraries and not system.known(link)
    ]


class Layers:
    """The floors of the build and the offences of the files against them."""

    def __init__(self, top, qt_folder):
        self.top = top
        self.floors = Floors(libraries_of_build(top))
        self.system = SystemHeaders(qt_headers_folder(qt_folder))
        listing = executables_of(top, PROGRAM_AREAS)
        self.configured = listing.configured
        self.programs = [Owner(p.name, p.links, p.include_folders) for p in listing.executables.values()]
        self.sources_of = {p.name: p.sources for p in listing.executables.values()}
        self.blamed = {}  # (file, line, include) -> {reason: [owner, ...]}
        self.offences = []  # what is not an include's

    def own_header(self, owner, path, header):
        """The file HEADER names beside PATH or in one of OWNER's include folders (from the source
        root, or <build>/... for one the build writes), or None."""
        if "/" not in header and os.path.isfile(os.path.join(self.top, os.path.dirname(path), header)):
            return os.path.join(os.path.dirname(path), header)
        for folder in owner.include_folders:
            candidate = os.path.normpath(os.path.join(folder, header))
            if candidate in self.configured or (
                not folder.startswith(BUILD_TREE) and os.path.isfile(os.path.join(self.top, candidate))
            ):
                return candidate
        return None

    def check_file(self, owner, path):
        """Blames each include of PATH that OWNER's floors do not offer; the headers of OWNER's own
        folders it names, to be checked in turn."""
        linked = linked_system_libraries(self.floors.libraries, owner.links)
        named = []
        for line, text, kind, header in includes(self.top, path):
            own = self.own_header(owner, path, header)
            if own is not None:
                named.append(own)
                continue
            if kind == '"' or self.floors.named(header)[1] is not None:
                why = own_offence(self.floors, owner, header)
            else:
                why = system_offence(self.system, linked, header)
            if why:
                self.blamed.setdefault((path, line, text), {}).setdefault(why, []).append(owner.name)
        return named

    def check_libraries(self):
        """Every file of lib/ and app/ against its folder's library; the include edges between
        the folders of each area."""
        compiled = {path for sources in self.sources_of.values() for path in sources}
        edges = {}
        for area in AREAS:
            for path in sources(self.top, area):
                folder = os.path.dirname(path)
                library = self.floors.library_of_folder.get(folder)
                if library is None:
                    if path not in compiled:
                        self.offences.append(f"{path}: lies in a folder of no library of the build")
                    continue
                self.check_file(Owner(library, [library]), path)
                for _, _, _, header in includes(self.top, path):
                    target = self.floors.folder_of_header.get(self.floors.named(header)[0])
                    if target and target.startswith(area + "/") and target != folder:
                        edges.setdefault(folder, set()).add(target)
        return edges

    def check_programs(self):
        """Every file a program compiles outside the libraries, against the program's floors:
        its sources and, in turn, the headers of its own folders they name."""
        compiled = set()
        for program in self.programs:
            todo = sorted(p for p in self.sources_of[program.name] if p.endswith(SOURCE_SUFFIXES))
            seen = set()
            while todo:
                path = todo.pop()
                if path in seen or not os.path.isfile(os.path.join(self.top, path)):
                    continue
                seen.add(path)
                named = self.check_file(program, path)
                todo += [p for p in named if self.floors.library_of_folder.get(os.path.dirname(p)) is None]
            compiled |= seen
        for area in TOOL_AREAS:
            for path in sources(self.top, area):
                if path not in compiled:
                    self.offences.append(f"{path}: belongs to no program of the build, whose floors it would take")

    def report(self):
        lines = list(self.offences)
        for (path, line, text), reasons in sorted(self.blamed.items()):
            why = "; ".join(f"{', '.join(owners)}: {reason}" for reason, owners in reasons.items())
            lines.append(f"{path}:{line}: {text} ({why})")
        return lines


def check(top, qt_folder=None):
    layers = Layers(top, qt_folder)
    libraries = [Owner(name, library.links) for name, library in layers.floors.libraries.items()]
    layers.offences += unknown_system_libraries(libraries + layers.programs, layers.floors.libraries, layers.system)
    edges = layers.check_libraries()
    layers.check_programs()
    offences = layers.report()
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

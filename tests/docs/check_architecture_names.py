#!/usr/bin/env python3
"""The map names only what is there: every `Class::member`, every class of the house (`LX…`) and
every file or folder that ARCHITECTURE.md names in backticks exists in the source tree.

- A qualified name (`LXSourceEditChain::contents_change`, `platform::TextStorage`,
  `LXExportResponder::PreviewProvider`, one inside a call such as
  `statistics_changed(LXTextStatistics::items(figures))`) is read part by part: leading namespaces
  go, the first class must be defined, and each further part must be a member of the class before
  it (declared in its body, or defined as Class::member) or of a class it derives from. The
  classes are read from the C++ files of lib/, app/, tools/, bench/ and fuzz/, comments and string
  literals left out. Qt's classes (and the names of its namespace Qt) are read from Qt's own
  headers (--qt-headers) and ICU's from ICU's (--icu-headers), so `QTextDocument::contentsChange`
  and `icu::BreakIterator::following` are checked as much as ours; without those folders their
  names are not checked, and std:: is never.
  A member is a name the body declares (a function, a field, a nested type or alias, an
  enumerator), not one it only uses.
- A bare `LX…` name must be a class, a struct or an enum of the house.
- A path is a span that starts at an entry of the source root (`app/source_text`, `tests/`) or
  ends in a source file's suffix (`lx_kestro_window_controller.cpp`, found anywhere in the tree,
  or an include's path such as `platform/text/word_edges.hpp`, found under lib/ or app/); "…"
  and "*" stand for any characters. Other spans with a slash (`text/html`) are not paths.
- Fenced code blocks are examples and are not read.

Prints each name that is not there as DOCUMENT:LINE: `SPAN`: why, and fails when there is one.

usage: check_architecture_names.py [--qt-headers DIR] [--icu-headers DIR] SOURCE_DIR [DOCUMENT]
  --qt-headers: the folder holding QtCore/, QtGui/, ...; --icu-headers: the one holding brkiter.h
  DOCUMENT: by default SOURCE_DIR/ARCHITECTURE.md
"""
import argparse
import fnmatch
import functools
import glob
import os
import re
import sys

CODE_FOLDERS = ("lib", "app", "tools", "bench", "fuzz")
INCLUDE_ROOTS = ("", "lib", "app")
SKIPPED_FOLDERS = {".git", "node_modules", "__pycache__"}
SOURCE_SUFFIXES = (".cpp", ".hpp", ".h")
PATH_SUFFIXES = SOURCE_SUFFIXES + (".py", ".sh", ".md", ".txt", ".cmake", ".json", ".mjs", ".ts")
FOREIGN_NAMESPACES = ("std",)

SPAN = re.compile(r"`([^`]+)`")
FENCE = re.compile(r"^\s*(```|~~~)")
QUALIFIED = re.compile(r"(?<![\w:])((?:[A-Za-z_]\w*::)+~?[A-Za-z_]\w*)")
HOUSE_CLASS = re.compile(r"(?<![\w:])(LX\w*[A-Za-z0-9])(?![\w:]|…)")
PATH = re.compile(r"[\w.…*+-]+(?:/[\w.…*+-]*)*")

NOISE = re.compile(
    r"//[^\n]*|/\*.*?\*/|R\"(\w*)\(.*?\)\1\"|\"(?:\\.|[^\"\\\n])*\"|'(?:\\.|[^'\\\n])*'", re.DOTALL
)
CLASS_HEAD = re.compile(
    r"\b(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?"
    r"(?:[A-Z][A-Z0-9_]*_(?:EXPORT|API)\s+)?(\w+)\s*(?:final\s*)?(:[^;{}()]*)?\{"
)
OUT_OF_CLASS = re.compile(r"\b(\w+)::(~?\w+)\s*[({=;]")
NAMESPACE = re.compile(r"\bnamespace\s+(\w+(?:::\w+)*)")
# What a class body declares: a name before its parameters, its end, its value, its body, its
# size or its bit width; a nested type's or alias's name; an enumerator of an enum inside it.
DECLARED = re.compile(r"(~?[A-Za-z_]\w*)\s*(?:\(|;|=(?!=)|\{|\[|:(?!:))")
NESTED_TYPE = re.compile(r"\b(?:class|struct|union|enum(?:\s+class|\s+struct)?|using)\s+(\w+)")
ENUM_BODY = re.compile(r"\benum\b[^{;]*\{([^}]*)\}")
IDENTIFIER = re.compile(r"[A-Za-z_]\w*")


def outer_level(body):
    """BODY with what its inner braces hold left out: the bodies of inline functions, whose
    statements declare nothing of the class, and those of nested types (read on their own)."""
    kept, depth = [], 0
    for character in body:
        if character == "}":
            depth -= 1
        if depth == 0:
            kept.append(character)
        if character == "{":
            depth += 1
    return "".join(kept)


def declared(body):
    """The names a class body declares."""
    names = set()
    for enumerators in ENUM_BODY.findall(body):
        names.update(IDENTIFIER.findall(re.sub(r"=[^,]*", "", enumerators)))
    body = outer_level(body)
    return names | set(DECLARED.findall(body)) | set(NESTED_TYPE.findall(body))


def without_noise(text):
    """TEXT without comments and string literals."""
    return NOISE.sub(" ", text)


def body_at(text, start):
    """The text between the brace at START and the one that closes it."""
    depth = 0
    for index in range(start, len(text)):
        if text[index] == "{":
            depth += 1
        elif text[index] == "}":
            depth -= 1
            if depth == 0:
                return text[start + 1 : index]
    return text[start + 1 :]


def base_names(clause):
    """The classes a base clause (": public A, private B<C>") names, without their namespaces."""
    if not clause:
        return []
    clause = re.sub(r"<[^<>]*>", "", clause[1:])
    names = []
    for part in clause.split(","):
        words = [w for w in part.split() if w not in ("public", "protected", "private", "virtual")]
        if words:
            names.append(words[-1].split("::")[-1])
    return names


class Classes:
    """The classes defined in a set of files: each one's members and bases."""

    def __init__(self):
        self.members = {}  # class -> names declared in its body
        self.defined_outside = {}  # name -> what is defined as name::member (for a class: its members)
        self.bases = {}  # class -> the classes it derives from
        self.namespaces = set()
        self.functions = set()  # names defined anywhere as name(...)

    def read(self, text):
        text = without_noise(text)
        for nested in NAMESPACE.findall(text):  # "namespace platform::WordEdges {" opens two
            self.namespaces.update(nested.split("::"))
        for head in CLASS_HEAD.finditer(text):
            name = head.group(1)
            body = body_at(text, head.end() - 1)
            self.members.setdefault(name, set()).update(declared(body))
            self.bases.setdefault(name, set()).update(base_names(head.group(2)))
        for owner, member in OUT_OF_CLASS.findall(text):
            self.defined_outside.setdefault(owner, set()).add(member)
        self.functions.update(re.findall(r"\b(\w+)\s*\(", text))

    def has_member(self, name, member, lookup, seen=None):
        """Whether the class NAME, or a class it derives from (found through LOOKUP), has MEMBER."""
        seen = set() if seen is None else seen
        if name in seen:
            return False
        seen.add(name)
        owner = lookup(name)
        if owner is None:
            return False
        if member in owner.members.get(name, ()) or member in self.defined_outside.get(name, ()):
            return True
        return any(self.has_member(base, member, lookup, seen) for base in owner.bases.get(name, ()))


def source_files(top, folders):
    for folder in folders:
        for directory, subdirectories, files in os.walk(os.path.join(top, folder)):
            subdirectories[:] = sorted(d for d in subdirectories if d not in SKIPPED_FOLDERS)
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(directory, name)


class QtClasses:
    """Qt's classes, each read from its own header when first asked for."""

    def __init__(self, folder):
        self.folder = folder
        self.classes = Classes()
        self.read_headers = set()
        self.modules = sorted(d for d in os.listdir(folder) if d.startswith("Qt")) if folder else []

    @functools.cached_property
    def namespace_names(self):
        """What Qt's namespace Qt declares: its enumerators and functions."""
        path = os.path.join(self.folder, "QtCore", "qnamespace.h")
        with open(path, encoding="utf-8", errors="replace") as file:
            return declared(without_noise(file.read()))

    @functools.lru_cache(maxsize=None)
    def lookup(self, name):
        for module in self.modules:
            forwarding = os.path.join(self.folder, module, name)
            if not os.path.isfile(forwarding):
                continue
            with open(forwarding, encoding="utf-8", errors="replace") as file:
                headers = re.findall(r'#include\s+"([^"]+)"', file.read())
            for header in headers:
                path = os.path.join(self.folder, module, header)
                if path not in self.read_headers and os.path.isfile(path):
                    self.read_headers.add(path)
                    with open(path, encoding="utf-8", errors="replace") as file:
                        self.classes.read(file.read())
        return self.classes if name in self.classes.members else None


class IcuClasses:
    """ICU's classes, read from all its headers when first asked for."""

    def __init__(self, folder):
        self.folder = folder
        self.classes = None

    def lookup(self, name):
        if self.classes is None:
            self.classes = Classes()
            for path in sorted(glob.glob(os.path.join(self.folder, "*.h"))):
                with open(path, encoding="utf-8", errors="replace") as file:
                    self.classes.read(file.read())
        return self.classes if name in self.classes.members else None


class Tree:
    """What the source tree holds: its classes, and its files by path and by name."""

    def __init__(self, top, qt_folder, icu_folder):
        self.top = top
        self.classes = Classes()
        for path in source_files(top, CODE_FOLDERS):
            with open(path, encoding="utf-8", errors="replace") as file:
                self.classes.read(file.read())
        self.qt = QtClasses(qt_folder)
        self.icu = IcuClasses(icu_folder) if icu_folder else None
        self.root_entries = set(os.listdir(top))
        self.files = []  # every path from the source root
        for directory, subdirectories, files in os.walk(top):
            subdirectories[:] = sorted(d for d in subdirectories if d not in SKIPPED_FOLDERS and not self.build_tree(directory, d))
            relative = os.path.relpath(directory, top)
            self.files += [os.path.normpath(os.path.join(relative, name)) for name in subdirectories + files]

    def build_tree(self, directory, name):
        return os.path.isfile(os.path.join(directory, name, "CMakeCache.txt"))

    def lookup(self, name):
        if name in self.classes.members:
            return self.classes
        if self.is_qt(name):
            return self.qt.lookup(name) if self.qt.folder else None
        return self.icu.lookup(name) if self.icu else None

    def is_qt(self, name):
        return re.match(r"Q[A-Z]", name) is not None

    def qualified_offence(self, name):
        """Why the qualified NAME is not there, or None."""
        parts = name.split("::")
        if parts[0] in FOREIGN_NAMESPACES or parts[0] == "icu" and not self.icu:
            return None
        if parts[0] == "Qt":
            if not self.qt.folder or parts[1] in self.qt.namespace_names:
                return None
            return f"Qt's namespace Qt has no {parts[1]}"
        if parts[0] == "icu":
            parts = parts[1:]
        while len(parts) > 1 and parts[0] in self.classes.namespaces and parts[0] not in self.classes.members:
            parts = parts[1:]
        if self.is_qt(parts[0]) and not self.qt.folder:
            return None  # Qt's headers not given: nothing to read it from
        if len(parts) == 1:
            if self.lookup(parts[0]) or parts[0] in self.classes.functions or parts[0] in self.classes.namespaces:
                return None
            return f"nothing is named {parts[0]} in {name.rsplit('::', 1)[0]}"
        if self.lookup(parts[0]) is None:
            return f"no class {parts[0]}"
        for owner, member in zip(parts, parts[1:]):
            if not self.classes.has_member(owner, member, self.lookup):
                return f"{owner} has no member {member}"
        return None

    def house_class_offence(self, name):
        return None if name in self.classes.members else f"no class {name}"

    def path_offence(self, span):
        """Why the path SPAN names nothing in the tree, or None; None too for a span that is no
        path."""
        if not PATH.fullmatch(span) or span.startswith(("…", "*")) and "/" in span:
            return None
        first = span.split("/")[0]
        if "/" in span and first not in self.root_entries and not span.endswith(PATH_SUFFIXES):
            return None  # a MIME type, or another name with a slash
        if "/" not in span and not span.endswith(PATH_SUFFIXES):
            return None
        pattern = span.rstrip("/").replace("…", "*")
        if "/" in pattern:
            candidates = [os.path.normpath(os.path.join(root, pattern)) for root in INCLUDE_ROOTS]
            if any(fnmatch.fnmatchcase(path, candidate) for candidate in candidates for path in self.files):
                return None
            return "no such file or folder in the source tree"
        if any(fnmatch.fnmatchcase(os.path.basename(path), pattern) for path in self.files):
            return None
        return "no file of that name in the source tree"


def spans(document):
    """(line number, text) of each code span of DOCUMENT outside fenced code blocks."""
    with open(document, encoding="utf-8") as file:
        lines = file.read().split("\n")
    prose, fenced = [], False
    for line in lines:
        if FENCE.match(line):
            fenced = not fenced
            prose.append("")
        else:
            prose.append("" if fenced else line)
    text = "\n".join(prose)
    for match in SPAN.finditer(text):
        yield text.count("\n", 0, match.start()) + 1, " ".join(match.group(1).split())


def offences(tree, document):
    found = []
    for line, span in spans(document):
        whys = [tree.qualified_offence(name) for name in QUALIFIED.findall(span)]
        whys += [tree.house_class_offence(name) for name in HOUSE_CLASS.findall(span)]
        whys.append(tree.path_offence(span))
        found += [f"{os.path.basename(document)}:{line}: `{span}`: {why}" for why in whys if why]
    return found


def main():
    parser = argparse.ArgumentParser(usage=__doc__.strip().split("usage: ")[-1])
    parser.add_argument("--qt-headers")
    parser.add_argument("--icu-headers")
    parser.add_argument("source")
    parser.add_argument("document", nargs="?")
    arguments = parser.parse_args()
    top = os.path.abspath(arguments.source)
    document = arguments.document or os.path.join(top, "ARCHITECTURE.md")
    found = offences(Tree(top, arguments.qt_headers, arguments.icu_headers), document)
    for offence in found:
        print(offence)
    if found:
        print(f"{len(found)} name(s) of {os.path.basename(document)} not in the source tree")
        return 1
    print(f"{os.path.basename(document)} names only what is in the source tree")
    return 0


if __name__ == "__main__":
    sys.exit(main())

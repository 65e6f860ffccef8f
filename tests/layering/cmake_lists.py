"""Reads the executables a CMakeLists.txt declares: their sources, the libraries they link, their
include folders, and the files configure_file copies into the build tree.

Only as much of CMake as the project's lists use: commands with their arguments (quoted or not,
comments dropped), set(), ${VAR} (nested too), foreach() over LISTS, ITEMS or plain words,
kestro_sources() (the project's glob of a folder's C++ files), add_executable(),
target_link_libraries(), target_include_directories() and configure_file(). Both branches of an
if() are read, so that what an option builds counts as much as its default: an executable declared
in both keeps the sources of both. Folders of the build tree read as "<build>/FOLDER".
"""
import glob
import os
import re
from dataclasses import dataclass, field

TOKEN = re.compile(r'"((?:\\.|[^"\\])*)"|(\()|(\))|([^\s()"#]+)|(#[^\n]*)')
COMMAND = re.compile(r"([A-Za-z_]\w*)\s*\(")
VARIABLE = re.compile(r"\$\{([^${}]*)\}")
SCOPES = ("PRIVATE", "PUBLIC", "INTERFACE", "SYSTEM", "BEFORE", "AFTER")
EXECUTABLE_OPTIONS = ("WIN32", "MACOSX_BUNDLE", "EXCLUDE_FROM_ALL")
BUILD_TREE = "<build>"


@dataclass
class Executable:
    name: str
    sources: set = field(default_factory=set)  # paths from the source root
    links: list = field(default_factory=list)
    include_folders: list = field(default_factory=list)  # from the source root, or <build>/...


@dataclass
class Listing:
    executables: dict = field(default_factory=dict)
    configured: set = field(default_factory=set)  # files configure_file writes, <build>/...


def commands(text):
    """(name, [(word, quoted)]) of each command call of TEXT, in order."""
    position = 0
    while True:
        match = COMMAND.search(text, position)
        if not match:
            return
        line_start = text.rfind("\n", 0, match.start()) + 1
        if "#" in text[line_start : match.start()]:  # a call in a comment
            position = text.find("\n", match.start()) + 1 or len(text)
            continue
        depth, words, position = 1, [], match.end()
        for token in TOKEN.finditer(text, position):
            quoted, opening, closing, word, _ = token.groups()
            position = token.end()
            if opening:
                depth += 1
            elif closing:
                depth -= 1
                if depth == 0:
                    break
            elif quoted is not None:
                words.append((quoted, True))
            elif word is not None:
                words.append((word, False))
        yield match.group(1).lower(), words


class Reader:
    def __init__(self, top):
        self.top = os.path.abspath(top)
        self.listing = Listing()

    def read(self, folder):
        """Reads FOLDER/CMakeLists.txt (FOLDER from the source root) into the listing."""
        with open(os.path.join(self.top, folder, "CMakeLists.txt"), encoding="utf-8") as file:
            calls = list(commands(file.read()))
        variables = {
            "CMAKE_SOURCE_DIR": self.top,
            "CMAKE_CURRENT_SOURCE_DIR": os.path.join(self.top, folder),
            "CMAKE_BINARY_DIR": BUILD_TREE,
            "CMAKE_CURRENT_BINARY_DIR": f"{BUILD_TREE}/{folder}",
        }
        self.run(calls, variables, folder)
        return self.listing

    def run(self, calls, variables, folder):
        index = 0
        while index < len(calls):
            name, words = calls[index]
            if name in ("foreach", "function", "macro"):
                end = self.block_end(calls, index, name)
                if name == "foreach":
                    self.loop(calls[index + 1 : end], self.expand(words, variables), variables, folder)
                index = end + 1
                continue
            self.call(name, self.expand(words, variables), variables, folder)
            index += 1

    @staticmethod
    def block_end(calls, start, opening):
        depth = 0
        for index in range(start, len(calls)):
            if calls[index][0] == opening:
                depth += 1
            elif calls[index][0] == "end" + opening:
                depth -= 1
                if depth == 0:
                    return index
        return len(calls)

    def loop(self, body, words, variables, folder):
        if not words:
            return
        loop_variable, rest = words[0], words[1:]
        if rest[:1] == ["RANGE"]:
            return
        if rest[:1] == ["IN"]:
            values, mode = [], None
            for word in rest[1:]:
                if word in ("LISTS", "ITEMS"):
                    mode = word
                elif mode == "LISTS":
                    values += split_list(variables.get(word, ""))
                else:
                    values.append(word)
        else:
            values = rest
        for value in values:
            self.run(body, {**variables, loop_variable: value}, folder)

    def expand(self, words, variables):
        """Each word with its variables put in; an unquoted word splits at ";"."""
        expanded = []
        for word, quoted in words:
            while True:
                replaced = VARIABLE.sub(lambda m: variables.get(m.group(1), ""), word)
                if replaced == word:
                    break
                word = replaced
            expanded += [word] if quoted else split_list(word)
        return expanded

    def call(self, name, words, variables, folder):
        if not words:
            return
        if name == "set":
            values = words[1:]
            if "CACHE" in values:
                values = values[: values.index("CACHE")]
            variables[words[0]] = ";".join(value for value in values if value != "PARENT_SCOPE")
        elif name == "kestro_sources":
            variables[words[0]] = ";".join(self.glob_sources(folder, words[1:]))
        elif name == "add_executable" and "IMPORTED" not in words and "ALIAS" not in words:
            executable = self.listing.executables.setdefault(words[0], Executable(words[0]))
            for source in words[1:]:
                if source not in EXECUTABLE_OPTIONS:
                    executable.sources.add(self.from_top(folder, source))
        elif name == "target_link_libraries" and words[0] in self.listing.executables:
            self.listing.executables[words[0]].links += [w for w in words[1:] if w not in SCOPES]
        elif name == "target_include_directories" and words[0] in self.listing.executables:
            self.listing.executables[words[0]].include_folders += [
                self.from_top(folder, w) for w in words[1:] if w not in SCOPES
            ]
        elif name == "configure_file" and len(words) > 1:
            self.listing.configured.add(self.from_top(folder, words[1]))

    def glob_sources(self, folder, folders):
        """What kestro_sources collects: the .cpp and .hpp files of each folder, main.cpp left out."""
        found = []
        for each in folders:
            for suffix in ("cpp", "hpp"):
                found += sorted(glob.glob(os.path.join(self.top, folder, each, f"*.{suffix}")))
        return [path for path in found if os.path.basename(path) != "main.cpp"]

    def from_top(self, folder, path):
        """PATH (absolute, in the build tree, or relative to FOLDER) from the source root."""
        if path.startswith(BUILD_TREE):
            return os.path.normpath(path)
        if not os.path.isabs(path):
            path = os.path.join(self.top, folder, path)
        return os.path.relpath(os.path.normpath(path), self.top)


def split_list(value):
    return [part for part in value.split(";") if part]


def executables_of(top, folders):
    """The executables the CMakeLists.txt of each of FOLDERS declares, and what configure_file
    writes into the build tree."""
    reader = Reader(top)
    for folder in folders:
        if os.path.isfile(os.path.join(top, folder, "CMakeLists.txt")):
            reader.read(folder)
    return reader.listing

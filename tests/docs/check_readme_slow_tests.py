#!/usr/bin/env python3
"""The README's list of slow tests is the build's: the tests named under SLOW or labelled slow in
tests/CMakeLists.txt, which the build writes into slow-tests.txt. The list is the run of bullets
after the README's line that starts with "The slow tests", a name in backticks at the head of each.

Prints the names only one side has and the list as it should read, and fails when they differ.

usage: check_readme_slow_tests.py README SLOW_TESTS_FILE
"""
import re
import sys

LEAD = "The slow tests"
BULLET = re.compile(r"^- `([^`]+)`")


def readme_list(path):
    """The names of the README's list of slow tests, in its order."""
    with open(path, encoding="utf-8") as file:
        lines = file.read().split("\n")
    starts = [index for index, line in enumerate(lines) if line.startswith(LEAD)]
    if not starts:
        return None
    names = []
    for line in lines[starts[0] + 1 :]:
        bullet = BULLET.match(line)
        if bullet:
            names.append(bullet.group(1))
        elif not line.startswith("  ") or not names:
            break
    return names


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().split("usage: ")[-1], file=sys.stderr)
        return 2
    listed = readme_list(sys.argv[1])
    with open(sys.argv[2], encoding="utf-8") as file:
        labelled = [line.strip() for line in file if line.strip()]
    if listed is None:
        print(f'FAIL: {sys.argv[1]} has no line starting "{LEAD}" with the list after it')
        return 1
    failed = False
    for name in sorted(set(listed) - set(labelled)):
        print(f"FAIL: the README lists {name}, which tests/CMakeLists.txt does not label slow")
        failed = True
    for name in sorted(set(labelled) - set(listed)):
        print(f"FAIL: {name} is labelled slow in tests/CMakeLists.txt, and the README does not list it")
        failed = True
    for name in sorted({name for name in listed if listed.count(name) > 1}):
        print(f"FAIL: the README lists {name} more than once")
        failed = True
    if failed:
        print("The list as the labels have it:\n" + "".join(f"- `{name}`\n" for name in labelled))
        return 1
    print(f"the README lists the {len(labelled)} slow tests")
    return 0


if __name__ == "__main__":
    sys.exit(main())

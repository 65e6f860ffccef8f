#!/usr/bin/env python3
"""Reports the longest tests of the last CTest run in a build tree, from the times CTest measured
(Testing/Temporary/LastTest.log), and names those not labelled slow that took longer than the
bound. A report: it fails nothing, as times vary by machine and with what else runs.

A test that ran in a process of its own counts with the time CTest gives it; the cases of a
process that ran several (the Check.* shards of `make check`) count each with the time GoogleTest
gives it there, as that process's own time says nothing of any one of them. The tests labelled
slow are those the build wrote into slow-tests.txt.

usage: test_times.py [--bound SECONDS] [--top N] BUILD_DIR
"""
import argparse
import fnmatch
import os
import re
import sys

TESTING = re.compile(r"^\d+/\d+ Testing: (.+)$")
TEST_TIME = re.compile(r"^Test time =\s*([\d.]+) sec")
GTEST_CASE = re.compile(r"^\[\s+(?:OK|FAILED|SKIPPED)\s+\] (\S+) \((\d+) ms\)$")


def runs(log):
    """(name, seconds, [(case, seconds)]) of each test of a LastTest.log."""
    name, cases = None, []
    for line in log.split("\n"):
        testing = TESTING.match(line)
        if testing:
            name, cases = testing.group(1).strip(), []
            continue
        case = GTEST_CASE.match(line)
        if case and name:
            cases.append((case.group(1), int(case.group(2)) / 1000))
            continue
        time = TEST_TIME.match(line)
        if time and name:
            yield name, float(time.group(1)), cases
            name = None


def measured(log):
    """(seconds, name) of each test or case: a case alone in its process by CTest's time, the cases
    of a process that ran several by GoogleTest's."""
    times = []
    for name, seconds, cases in runs(log):
        if len(cases) > 1 or name.startswith("Check."):
            times += [(case_seconds, case) for case, case_seconds in cases]
        else:
            times.append((seconds, name))
    return sorted(times, reverse=True)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        return file.read()


def main():
    parser = argparse.ArgumentParser(description="The longest fast tests of the last CTest run.")
    parser.add_argument("--bound", type=float, default=5.0, help="seconds a fast test may take")
    parser.add_argument("--top", type=int, default=10, help="how many of the longest to show")
    parser.add_argument("build")
    arguments = parser.parse_args()
    log = os.path.join(arguments.build, "Testing", "Temporary", "LastTest.log")
    slow_file = os.path.join(arguments.build, "slow-tests.txt")
    if not os.path.isfile(log):
        print(f"test times: no {log} to read (run the tests first)")
        return 0
    slow = [line.strip() for line in read(slow_file).split("\n") if line.strip()] if os.path.isfile(slow_file) else []
    fast = [(seconds, name) for seconds, name in measured(read(log))
            if not any(fnmatch.fnmatchcase(name, pattern) for pattern in slow)]
    over = [(seconds, name) for seconds, name in fast if seconds > arguments.bound]
    print(f"The fast tests' {arguments.top} longest in the last run (the times CTest measured, "
          "in a Check.* process GoogleTest's):")
    for seconds, name in fast[: arguments.top]:
        mark = f"   over {arguments.bound:g} s" if seconds > arguments.bound else ""
        print(f"  {seconds:7.2f} s  {name}{mark}")
    if over:
        print(f"{len(over)} fast test(s) over {arguments.bound:g} s in this run: measure each alone "
              "(ctest -R NAME) and, if it stays over, name it under SLOW in tests/CMakeLists.txt and in the README.")
        for seconds, name in over[arguments.top :]:
            print(f"  {seconds:7.2f} s  {name}")
    else:
        print(f"No fast test over {arguments.bound:g} s in this run.")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The report of `make check` takes the time of a test run in a process of its own from CTest and
that of each case of a Check.* process from GoogleTest, leaves out the tests labelled slow, and
names the fast ones over the bound; without a log it says so and fails nothing.

usage: test_times_test.py TEST_TIMES_SCRIPT
"""
import os
import subprocess
import sys
import tempfile

LOG = """\
1/3 Testing: Check.test_kestro_ui/1
Output:
----------------------------------------------------------
[ RUN      ] Editor.TypesALetter
[       OK ] Editor.TypesALetter (6200 ms)
[ RUN      ] Values/Misfit.Opens/NotANumber
[  FAILED  ] Values/Misfit.Opens/NotANumber (300 ms)
[ RUN      ] Export.ReadsBack
[  SKIPPED ] Export.ReadsBack (5 ms)
[----------] 3 tests from Editor (6505 ms total)
[  FAILED  ] Values/Misfit.Opens/NotANumber
<end of output>
Test time =   7.10 sec
----------------------------------------------------------
2/3 Testing: Layering.IncludesStayInTheirLayer
Output:
----------------------------------------------------------
layers: every include stays in its layer
<end of output>
Test time =   5.50 sec
----------------------------------------------------------
3/3 Testing: EndToEnd.TeacherWalkThrough
Output:
----------------------------------------------------------
<end of output>
Test time =  90.00 sec
"""


def report(build):
    script = sys.argv[1]
    result = subprocess.run([sys.executable, script, "--bound", "5", build], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def main():
    failed = False

    def expect(condition, what, output):
        nonlocal failed
        print(f"{'ok' if condition else 'FAIL'}: {what}")
        if not condition:
            failed = True
            print("".join(f"  {line}\n" for line in output.splitlines()))

    with tempfile.TemporaryDirectory() as build:
        status, output = report(build)
        expect(status == 0 and "no " in output, "without a log it says so and fails nothing", output)
        os.makedirs(os.path.join(build, "Testing", "Temporary"))
        with open(os.path.join(build, "Testing", "Temporary", "LastTest.log"), "w") as file:
            file.write(LOG)
        with open(os.path.join(build, "slow-tests.txt"), "w") as file:
            file.write("EndToEnd.TeacherWalkThrough\n")
        status, output = report(build)
        lines = output.splitlines()
        expect(status == 0, "over the bound it fails nothing", output)
        expect(any("6.20 s  Editor.TypesALetter   over 5 s" in line for line in lines),
               "a case of a Check.* process over the bound, by GoogleTest's time", output)
        expect(any("5.50 s  Layering.IncludesStayInTheirLayer   over 5 s" in line for line in lines),
               "a test of its own over the bound, by CTest's time", output)
        expect(any("0.30 s  Values/Misfit.Opens/NotANumber" in line for line in lines), "a failed case counts", output)
        expect("Check.test_kestro_ui" not in output, "the Check.* process's own time is no test's", output)
        expect("TeacherWalkThrough" not in output, "a test labelled slow is left out", output)
        expect("2 fast test(s) over 5 s" in output, "the count of those over the bound", output)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

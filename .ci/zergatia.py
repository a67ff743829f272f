#!/usr/bin/env python3
"""zergatia.py STATUS: why a row of the check matrix failed, read from what
its command printed (standard input), for its line in the table, as it
follows "failed":

  ": CAUSE"                  where the command said why, in its first line
                             that starts with "FAIL: " (a passing case may
                             quote such a text later in a line of its own:
                             that is no verdict);
  " (status STATUS): ERROR"  else, with the first line that names an error
                             (a compiler's, CMake's, a tool's);
  " (status STATUS): LAST"   else, with its last line that is not blank.

Each error is given in its own words. CMake writes "CMake Error at
FILE:LINE (COMMAND):" and its message on the indented lines below, and
GoogleTest "FILE:LINE: Failure" and the assertion's on the lines below:
each is joined into one line. A "FAIL: " line that ends with a pointer to a log
("; the end of LOG:", as huts_egin writes it) loses the pointer and gains
the first error of that log's end, printed below it, unless it says that
error already.

.ci/junit_irakurlea.py reads a failed test's output by the same rules.
"""

import re
import sys

# A line that names an error: "error: ", "Error: ", "ERROR " and the like,
# at the line's start or after a space or a colon.
AKATSA = re.compile(r"(^|[ :])(error|Error|ERROR):? ")
# CMake's first line of an error whose message follows, indented.
CMAKE_AKATSA = re.compile(r"^CMake Error\b.*:$")
# GoogleTest's first line of a failed assertion, "FILE:LINE: Failure"
# ("unknown file: Failure" for an exception thrown in a test's body),
# whose message follows on the lines below, up to a blank one.
GTEST_AKATSA = re.compile(r"^(\S+:[0-9]+|unknown file): Failure$")
# huts_egin's pointer to the log whose end it shows.
ERAKUSLEA = re.compile(r"; the end of .*:$")


def bakartu(testua):
    """TEXT on one line, its runs of white space one space each."""
    return " ".join(testua.split())


def cmake_mezua(lerroak, i):
    """CMake's error that starts at line I, with its indented message
    joined: its paragraphs run on, blank lines between them, until a line
    that is not indented."""
    zatiak = [lerroak[i]]
    for lerroa in lerroak[i + 1:]:
        if lerroa.startswith(" "):
            zatiak.append(lerroa)
        elif lerroa.strip():
            break
    return bakartu(" ".join(zatiak))


def gtest_mezua(lerroak, i):
    """GoogleTest's failed assertion that starts at line I, with its message
    joined, up to a blank line or GoogleTest's own next line ("[ ... ]")."""
    zatiak = [lerroak[i]]
    for lerroa in lerroak[i + 1:]:
        if not lerroa.strip() or lerroa.startswith("["):
            break
        zatiak.append(lerroa)
    return bakartu(" ".join(zatiak))


def lehen_akatsa(lerroak):
    """The first line of LINES that names an error, as its tool said it;
    "" when none does. A test's "ok: " line reports a case that passed,
    often by quoting the error it expected: it names none."""
    for i, lerroa in enumerate(lerroak):
        if lerroa.startswith("ok: "):
            continue
        if CMAKE_AKATSA.match(lerroa):
            return cmake_mezua(lerroak, i)
        if GTEST_AKATSA.match(lerroa):
            return gtest_mezua(lerroak, i)
        if AKATSA.search(lerroa):
            return lerroa.strip()
    return ""


def huts_lerroa(lerroak):
    """What the first "FAIL: " line of LINES says, without the word; where it
    points to a log, the first error of the lines below it that show that
    log's end (up to the next "FAIL: " line) is added. None when no line
    starts with "FAIL: "."""
    for i, lerroa in enumerate(lerroak):
        if not lerroa.startswith("FAIL: "):
            continue
        mezua = lerroa[len("FAIL: "):]
        if not ERAKUSLEA.search(mezua):
            return mezua
        mezua = ERAKUSLEA.sub("", mezua)
        amaiera = []
        for hurrengoa in lerroak[i + 1:]:
            if hurrengoa.startswith("FAIL: "):
                break
            amaiera.append(hurrengoa)
        akatsa = lehen_akatsa(amaiera)
        if akatsa and akatsa not in bakartu(mezua):
            mezua += ": " + akatsa
        return mezua
    return None


def zergatia(egoera, lerroak):
    """The text that follows "failed" in the row's line."""
    mezua = huts_lerroa(lerroak)
    if mezua is not None:
        return ": " + mezua
    lerroa = lehen_akatsa(lerroak)
    if not lerroa:
        ez_hutsak = [l for l in lerroak if l.strip()]
        lerroa = ez_hutsak[-1] if ez_hutsak else ""
    return f" (status {egoera})" + (f": {lerroa}" if lerroa else "")


def main(argumentuak):
    if len(argumentuak) != 1:
        print("usage: zergatia.py STATUS <OUTPUT", file=sys.stderr)
        return 2
    irteera = sys.stdin.buffer.read().decode("utf-8", "replace")
    print(zergatia(argumentuak[0], irteera.splitlines()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

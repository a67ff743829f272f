#!/usr/bin/env python3
"""junit_irakurlea.py QUESTION PATH...: the one reader of the JUnit files
that CTest writes (--output-junit, and the presets' outputJUnitFile) for
the check matrix and its rows. Each PATH is a file, or a folder whose
*.xml files, found below it, are read in the order of their paths.

The files are read by an XML parser, so that the order of a test case's
attributes, an escaped character in a name or an output, or an attribute
that a newer CTest adds changes nothing. A file that cannot be read, or
that is not a JUnit file, is an error (status 2, the file named): a lost
result must not read as no result.

The questions, each answered on standard output:
  egoerak      a line per test case: STATUS, TIME and NAME, separated by
               tabs (STATUS as CTest gives it: run, fail, notrun,
               disabled; TIME in seconds, 0 where none is given);
  lehen_hutsa  the first test case that failed, and why, as the test
               says it: its output's first line that starts with "FAIL: "
               (a line that only quotes such a text, as a passing case's
               "ok: ..." may, is no verdict), read as .ci/zergatia.py reads
               a row's (a row of an inner matrix: the line "NAME: failed..."
               that .ci/errenkada writes), else its first line that names
               an error:
               "NAME: WHY", or NAME alone; nothing when none failed;
  ez_ibiliak   the test cases that did not run (any status but run and
               fail), "NAME (STATUS)", sorted, separated by ", ", on one
               line; nothing when every one ran;
  zergatik     what those that did not run said of why, the text of their
               "SKIP: ..." lines, sorted, separated by "; ", on one line.
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

# The reader that zergatia.py is, imported from beside this file: no
# compiled copy of it is written there, into the sources.
sys.dont_write_bytecode = True
from zergatia import huts_lerroa, lehen_akatsa  # noqa: E402 pylint: disable=wrong-import-position

ERABILERA = "usage: junit_irakurlea.py egoerak|lehen_hutsa|ez_ibiliak|zergatik PATH..."


class Okerra(Exception):
    """A file that cannot be read as CTest's JUnit."""


def fitxategiak(bideak):
    """The files named, and the *.xml files below the folders named."""
    for bidea in bideak:
        if os.path.isdir(bidea):
            aurkituak = []
            for karpeta, _, izenak in os.walk(bidea):
                aurkituak += [os.path.join(karpeta, i) for i in izenak if i.endswith(".xml")]
            yield from sorted(aurkituak)
        else:
            yield bidea


def kasuak(bideak):
    """Every test case of the files, in their order: (name, status, time,
    output)."""
    for fitxategia in fitxategiak(bideak):
        try:
            erroa = ET.parse(fitxategia).getroot()
        except (OSError, ET.ParseError) as akatsa:
            raise Okerra(f"{fitxategia}: cannot be read as JUnit: {akatsa}") from akatsa
        if erroa.tag not in ("testsuite", "testsuites"):
            raise Okerra(f"{fitxategia}: not a JUnit file: its root is <{erroa.tag}>")
        for kasua in erroa.iter("testcase"):
            izena = kasua.get("name")
            if izena is None:
                raise Okerra(f"{fitxategia}: a test case with no name")
            irteera = kasua.findtext("system-out") or ""
            yield izena, kasua.get("status", ""), kasua.get("time") or "0", irteera


def zergatik_huts(izena, irteera):
    """Why the failed test NAME failed, as its output says it: its verdict,
    the first line that starts with "FAIL: " (without the word and the
    pointer to a log) or, for a row of an inner matrix, the line
    "NAME: failed..." that .ci/errenkada writes first; else its first
    error; "" when it says none."""
    lerroak = irteera.splitlines()
    errenkada = f"{izena}: failed"
    for lerroa in lerroak:
        if lerroa.startswith(errenkada):
            return lerroa[len(errenkada):].removeprefix(":").strip()
        if lerroa.startswith("FAIL: "):
            break
    mezua = huts_lerroa(lerroak)
    return lehen_akatsa(lerroak) if mezua is None else mezua


def erantzun(galdera, bideak):
    """The answer to QUESTION, as lines without their ends."""
    if galdera == "egoerak":
        return [f"{egoera}\t{denbora}\t{izena}" for izena, egoera, denbora, _ in kasuak(bideak)]
    if galdera == "lehen_hutsa":
        for izena, egoera, _, irteera in kasuak(bideak):
            if egoera == "fail":
                zergatik = zergatik_huts(izena, irteera)
                return [f"{izena}: {zergatik}" if zergatik else izena]
        return []
    ez_ibiliak = [(izena, egoera, irteera) for izena, egoera, _, irteera in kasuak(bideak)
                  if egoera not in ("run", "fail")]
    if galdera == "ez_ibiliak":
        zerrenda = sorted({f"{izena} ({egoera})" for izena, egoera, _ in ez_ibiliak})
        return [", ".join(zerrenda)] if zerrenda else []
    if galdera == "zergatik":
        arrazoiak = sorted({m.group(1) for _, _, irteera in ez_ibiliak
                            for m in re.finditer(r"^SKIP: (.*)$", irteera, re.MULTILINE)})
        return ["; ".join(arrazoiak)] if arrazoiak else []
    raise Okerra(ERABILERA)


def main(argumentuak):
    if len(argumentuak) < 2:
        print(ERABILERA, file=sys.stderr)
        return 2
    try:
        lerroak = erantzun(argumentuak[0], argumentuak[1:])
    except Okerra as akatsa:
        print(f"junit_irakurlea.py: {akatsa}", file=sys.stderr)
        return 2
    for lerroa in lerroak:
        print(lerroa)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""junit_irakurlea.py QUESTION PATH...: the one reader of how each test
ended, over the XML reports of the tools that run
the tests: CTest's JUnit files (--output-junit, and the presets'
outputJUnitFile), CTest's own dashboard report (Testing/TAG/Test.xml, of
`ctest -T Test`, which names a test that CTest ended at its TIMEOUT:
CTest 3.25's JUnit gives it status "fail" with an empty message, as any
failure, and 3.31's and 4.3's status "fail" with the message "Timeout") and
GoogleTest's report (--gtest_output=xml). It decides no verdict: the
tools' exit statuses do. The check matrix asks it for its table (each
row's status and time), a failed row for the first test that failed and
why, and a GoogleTest program run whole (test/egiaztapenak/programa_osorik.sh),
whose cases CTest does not see, for those that did not run. Each PATH is a file, or a folder whose *.xml files, found below it,
are read in the order of their paths; each file's format is told by its
root.

The files are read by an XML parser, so that the order of a test case's
attributes, an escaped character in a name or an output, or an attribute
that a newer tool adds changes nothing. A file that cannot be read, or
that is none of these reports, is an error (status 2, the file named): a
lost result must not read as no result.

A test case's STATUS, whatever the report:
  run       it ran and passed;
  fail      it failed (GoogleTest: a <failure> in it);
  timeout   CTest ended it at its time limit (the dashboard report's
            "Exit Code" Timeout; in a JUnit file of CTest 3.31 or 4.x, a
            failure whose message is "Timeout");
  notrun    CTest skipped it (SKIP_RETURN_CODE, a failed fixture...);
  disabled  CTest's DISABLED property;
  skipped   GoogleTest's GTEST_SKIP;
  suppressed  GoogleTest's DISABLED_ case (its report's own word).

The questions, each answered on standard output:
  egoerak      a line per test case: STATUS, TIME and NAME, separated by
               tabs (TIME in seconds, 0 where none is given);
  lehen_hutsa  the first test case that failed, and why, as the test
               says it: its output's first line that starts with "FAIL: "
               (a line that only quotes such a text, as a passing case's
               "ok: ..." may, is no verdict), read as .ci/zergatia.py reads
               a row's (a row of an inner matrix: the line "NAME: failed..."
               that .ci/errenkada writes), or for one that ended 77 where
               that is no skip, its "SKIP: " line; else its first line that names
               an error (a passing case's "ok: ..." line is none); for one
               it says nothing of, its time; for one ended at its limit,
               that:
               "NAME: WHY"; nothing when none failed;
  ez_ibiliak   the test cases that did not run (any status but run, fail
               and timeout), "NAME (STATUS)", sorted, separated by ", ", on one
               line; nothing when every one ran.
"""

import os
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


# The statuses of a test that ran, passing or failing; any other is of one
# that did not run.
IBILIAK = ("run", "fail", "timeout")
HUTSAK = ("fail", "timeout")


def junit_kasua(fitxategia, kasua):
    """A test case of a JUnit file: CTest's (its status attribute) or
    GoogleTest's (its result attribute, and a <failure> in a failed one)."""
    izena = kasua.get("name")
    if izena is None:
        raise Okerra(f"{fitxategia}: a test case with no name")
    irteera = kasua.findtext("system-out") or ""
    emaitza = kasua.get("result")
    if emaitza is None:
        egoera = kasua.get("status", "")
        # CTest 3.31 and 4.x say why a test failed: "Timeout" for one ended
        # at its limit; 3.25 gives every failure an empty message.
        hutsa = kasua.find("failure")
        if egoera == "fail" and hutsa is not None and hutsa.get("message") == "Timeout":
            egoera = "timeout"
        return izena, egoera, kasua.get("time") or "0", irteera
    # GoogleTest: a case of a suite, as its own output names it.
    izena = f"{kasua.get('classname', '')}.{izena}"
    hutsak = kasua.findall("failure") + kasua.findall("error")
    if hutsak:
        # Each failure as GoogleTest prints it: "FILE:LINE: Failure", then
        # what failed.
        lerroak = []
        for hutsa in hutsak:
            lekua, _, zer = (hutsa.get("message") or hutsa.text or "").partition("\n")
            lerroak += [f"{lekua}: Failure", zer]
        irteera = "\n".join(lerroak)
        return izena, "fail", kasua.get("time") or "0", irteera
    if emaitza == "completed" and kasua.get("status") == "run":
        egoera = "run"
    else:
        egoera = emaitza
    return izena, egoera, kasua.get("time") or "0", irteera


def neurria(proba, izena):
    """The value of CTest's named measurement NAME of a dashboard test."""
    for neurketa in proba.iter("NamedMeasurement"):
        if neurketa.get("name") == izena:
            return (neurketa.findtext("Value") or "").strip()
    return ""


def arbela_kasua(fitxategia, proba):
    """A test of CTest's dashboard report: its Status, with "Exit Code"
    Timeout for one ended at its limit and "Completion Status" Disabled
    for a disabled one."""
    izena = proba.findtext("Name")
    if izena is None:
        raise Okerra(f"{fitxategia}: a test with no name")
    egoera = proba.get("Status", "")
    if egoera == "passed":
        egoera = "run"
    elif egoera == "failed":
        egoera = "timeout" if neurria(proba, "Exit Code") == "Timeout" else "fail"
    elif egoera == "notrun" and neurria(proba, "Completion Status") == "Disabled":
        egoera = "disabled"
    return izena, egoera, neurria(proba, "Execution Time") or "0", ""


def kasuak(bideak):
    """Every test case of the files, in their order: (name, status, time,
    output)."""
    for fitxategia in fitxategiak(bideak):
        try:
            erroa = ET.parse(fitxategia).getroot()
        except (OSError, ET.ParseError) as akatsa:
            raise Okerra(f"{fitxategia}: cannot be read as a test report: {akatsa}") from akatsa
        if erroa.tag in ("testsuite", "testsuites"):
            for kasua in erroa.iter("testcase"):
                yield junit_kasua(fitxategia, kasua)
        elif erroa.tag == "Site" and erroa.find("Testing") is not None:
            for proba in erroa.find("Testing").findall("Test"):
                yield arbela_kasua(fitxategia, proba)
        else:
            raise Okerra(f"{fitxategia}: not a test report: its root is <{erroa.tag}>")


def zergatik_huts(izena, irteera):
    """Why the failed test NAME failed, as its output says it: its verdict,
    the first line that starts with "FAIL: " (without the word and the
    pointer to a log) or, for a row of an inner matrix, the line
    "NAME: failed..." that .ci/errenkada writes first; for one that ended
    77 where that is no skip (under CI), its "SKIP: " line's reason; else
    its first error; "" when it says none."""
    lerroak = irteera.splitlines()
    errenkada = f"{izena}: failed"
    for lerroa in lerroak:
        if lerroa.startswith(errenkada):
            return lerroa[len(errenkada):].removeprefix(":").strip()
        if lerroa.startswith("FAIL: "):
            break
    mezua = huts_lerroa(lerroak)
    if mezua is not None:
        return mezua
    for lerroa in lerroak:
        if lerroa.startswith("SKIP: "):
            return f"under CI nothing may skip; {lerroa[len('SKIP: '):]}"
    return lehen_akatsa(lerroak)


def erantzun(galdera, bideak):
    """The answer to QUESTION, as lines without their ends."""
    if galdera == "egoerak":
        return [f"{egoera}\t{denbora}\t{izena}" for izena, egoera, denbora, _ in kasuak(bideak)]
    if galdera == "lehen_hutsa":
        for izena, egoera, denbora, irteera in kasuak(bideak):
            if egoera == "timeout":
                return [f"{izena}: timed out at its limit, after {denbora} s"]
            if egoera in HUTSAK:
                # Where the test says nothing of why, its time: CTest 3.25's
                # JUnit file tells no timeout, and one at a test's limit is
                # seen by it.
                zergatik = zergatik_huts(izena, irteera) or f"failed after {denbora} s, saying no error"
                return [f"{izena}: {zergatik}"]
        return []
    ez_ibiliak = [(izena, egoera, irteera) for izena, egoera, _, irteera in kasuak(bideak)
                  if egoera not in IBILIAK]
    if galdera == "ez_ibiliak":
        zerrenda = sorted({f"{izena} ({egoera})" for izena, egoera, _ in ez_ibiliak})
        return [", ".join(zerrenda)] if zerrenda else []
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

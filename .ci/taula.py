#!/usr/bin/env python3
"""taula.py TABLE [RELEASE]: the one reader of the check matrix's table
(.ci/taula.toml, whose head comment is its grammar), for .ci/taula.sh.
taula.py TABLE RELEASE --ctest DIR [--inner] [ROW...]: the matrix's CTest
project, made from the table in this one step, for .ci/matrizea.

The table is read by tomllib and checked whole before anything is written:
a key it does not know, a field missing, a value of the wrong type, a
release or architecture it does not have, a row's name that is not a plain
word, a second row of one name, or an @WORD@ a template does not fill, is
refused in one line on stderr that names the file and the row (status 2),
and nothing is written to stdout.

Otherwise the rows of this machine's matrix are made, RELEASE being this
machine's Debian release (its codename; empty for none of the table's),
and written on stdout as records of three fields, each ended by a NUL:
VARIABLE, KEY and VALUE, where VARIABLE is one of .ci/taula.sh's, KEY the
row, architecture or release it is for (empty for a list, to which VALUE
is added). The last record is "osoa": a table read whole.

With --ctest, DIR gets instead the CTest project that runs the rows named
(all, without ROWs; with --inner, as inside another release's row, all
but the release rows): CTestTestfile.cmake, one test a row, and
baliabideak.json, the resources CTest shares among them. Rows run side by
side, as many as pairs of cores, each with its share of them (the shares
add up to no more than the cores): CTest's resource "nukleoak", which
CMAKE_BUILD_PARALLEL_LEVEL gives the row's own builds, and
CTEST_PARALLEL_LEVEL, twice over, its tests, most of which wait on the
processes they start and on the disk more than they compute. Another release's row spends its first minutes making a
root and installing packages into it, waiting on the network more than on
the cores: it takes a slot of the resource "artxiboa" instead, one for
each such row, so that it runs beside the others and takes none of their
share (its build is one job). The table's order is the rows' cost, so
that CTest starts the long ones first. Each row ends at its limit
(TIMEOUT), and its status 77 is what ezarpenak/saltatzea.cmake says. On
stdout: a line that says how the rows share the cores, then the rows, one
a line.
"""

import json
import os
import re
import sys

try:
    import tomllib
except ImportError:  # Python before 3.11
    print(f"{sys.argv[0]}: needs Python 3.11 or later, whose tomllib reads the table", file=sys.stderr)
    sys.exit(2)

# A row's or architecture's name is a word, which the matrix may write as
# it stands (in CTest's input, its folders' names).
IZENA = re.compile(r"[A-Za-z0-9][A-Za-z0-9._-]*")
# A Debian package's name, as Debian policy has it (§5.6.1).
PAKETEA = re.compile(r"[a-z0-9][a-z0-9+.-]+")
KODEA = re.compile(r"[a-z][a-z0-9]*")
ORDEZKOA = re.compile(r"@[A-Z]+@")


class Okerra(Exception):
    """The table cannot be read on: what, and of which row."""


def mota(balioa, nolakoa, zer):
    """balioa, checked to be of the kind nolakoa: "string", "seconds",
    "number", "words" (a list of strings); zer names it for the message."""
    # A NUL would end a record early: no value holds one.
    if nolakoa == "string":
        ondo = isinstance(balioa, str) and balioa != "" and "\0" not in balioa
        izena = "a string, not empty"
    elif nolakoa in ("seconds", "number"):
        ondo = isinstance(balioa, int) and not isinstance(balioa, bool) and balioa > 0
        izena = "a whole number of seconds" if nolakoa == "seconds" else "a whole number"
    else:
        ondo = isinstance(balioa, list) and all(isinstance(b, str) and b and "\0" not in b for b in balioa)
        izena = "a list of strings"
    if not ondo:
        raise Okerra(f"'{zer}' is {izena}, not {balioa!r}")
    return balioa


def gakoak(taula, behar, aukerakoak, zer):
    """The table's keys: each of behar there, none but those and
    aukerakoak. zer names it for the message."""
    if not isinstance(taula, dict):
        raise Okerra(f"{zer} is a table, not {taula!r}")
    for gakoa in taula:
        if gakoa not in behar and gakoa not in aukerakoak:
            raise Okerra(f"unknown key '{gakoa}' (known: {', '.join(behar + aukerakoak)})")
    for gakoa in behar:
        if gakoa not in taula:
            raise Okerra(f"no '{gakoa}'")


def izena_da(izena):
    if not isinstance(izena, str) or not IZENA.fullmatch(izena):
        raise Okerra(f"{izena!r} is no row's name: letters, digits, '.', '_' and '-', a letter or digit first")
    return izena


def bete(testua, ordezkoak, zer):
    """testua with each @WORD@ of ordezkoak put for its value; one that is
    left is a misspelt or misplaced one."""
    for gakoa, balioa in ordezkoak.items():
        testua = testua.replace(gakoa, balioa)
    gelditua = ORDEZKOA.search(testua)
    if gelditua:
        raise Okerra(f"'{gelditua.group()}' in '{zer}' stands for nothing here")
    return testua


def paketeak_dira(zerrenda, zer):
    for paketea in zerrenda:
        if not PAKETEA.fullmatch(paketea):
            raise Okerra(f"'{paketea}' in '{zer}' is no package's name")
    return zerrenda


def irakurri(taula, hau):
    """The records of the table taula (as tomllib gives it) on release
    hau. Raises Okerra, its first argument the row."""
    idatzi = []

    def gehitu(aldagaia, gakoa, balioa):
        idatzi.append((aldagaia, gakoa, str(balioa)))

    zer = "the table"
    try:
        gakoak(taula, [], ["build", "matrix", "release", "testing", "npm", "arch", "row"], zer)
        eraikitzeko = paketeak_dira(mota(taula.get("build", []), "words", "build"), "build")
        matrizearenak = paketeak_dira(mota(taula.get("matrix", []), "words", "matrix"), "matrix")
        bertsioak, probakoak = {}, {}
        for atala, zerrenda in (("release", bertsioak), ("testing", probakoak)):
            balioak = taula.get(atala, {})
            if not isinstance(balioak, dict):
                raise Okerra(f"'{atala}' is a table of codenames and numbers, not {balioak!r}")
            for kodea, zenbakia in balioak.items():
                zer = f"{atala} '{kodea}'"
                if not KODEA.fullmatch(kodea) or kodea in bertsioak or kodea in probakoak:
                    raise Okerra("not a release's codename, or a second one of that name")
                zerrenda[kodea] = mota(zenbakia, "number", "number")
        zer = "the table"
        arkuak = taula.get("arch", [])
        if not isinstance(arkuak, list):
            raise Okerra(f"'arch' is a list of tables, not {arkuak!r}")
        errenkadak = taula.get("row", [])
        if not isinstance(errenkadak, list):
            raise Okerra(f"'row' is a list of tables ([[row]]), not {errenkadak!r}")
    except Okerra as e:
        raise Okerra(zer, *e.args) from None

    for atala, balioa in (("eraikitzeko", eraikitzeko), ("matrizearenak", matrizearenak)):
        for paketea in balioa:
            gehitu(atala, "", paketea)
    for kodea, zenbakia in {**bertsioak, **probakoak}.items():
        gehitu("bertsio_zenbakia", kodea, zenbakia)

    # The architectures, checked whole.
    arku_izenak = {}
    for zenbakia, arkua in enumerate(arkuak, 1):
        zer = f"arch {zenbakia}"
        try:
            if isinstance(arkua, dict) and isinstance(arkua.get("name"), str):
                zer = f"arch '{arkua['name']}'"
            gakoak(arkua, ["name", "triplet", "compiler", "ships"], ["qemu", "runs"], "an architecture")
            izena_da(arkua["name"])
            if arkua["name"] in arku_izenak:
                raise Okerra("a second architecture of that name")
            for gakoa in ("triplet", "qemu"):
                if gakoa in arkua and not IZENA.fullmatch(mota(arkua[gakoa], "string", gakoa)):
                    raise Okerra(f"'{gakoa}' is a word, not {arkua[gakoa]!r}")
            paketeak_dira([mota(arkua["compiler"], "string", "compiler")], "compiler")
            for bertsioa in mota(arkua["ships"], "words", "ships"):
                if bertsioa != "port" and bertsioa not in bertsioak and bertsioa not in probakoak:
                    raise Okerra(f"'{bertsioa}' in 'ships' is no release of the table, nor 'port'")
            for bertsioa in mota(arkua.get("runs", []), "words", "runs"):
                if bertsioa not in bertsioak:
                    raise Okerra(f"'{bertsioa}' in 'runs' is no supported release of the table")
        except Okerra as e:
            raise Okerra(zer, *e.args) from None
        arku_izenak[arkua["name"]] = arkua

    def txantiloia(errenkada, ordezkoak, zer):
        """A row's limit, packages, optional packages and command, checked,
        each @WORD@ of ordezkoak filled."""
        muga = mota(errenkada["limit"], "seconds", "limit")
        paketeak = [bete(p, ordezkoak, "packages") for p in mota(errenkada.get("packages", []), "words", "packages")]
        aukerakoak = [bete(p, ordezkoak, "optional") for p in mota(errenkada.get("optional", []), "words", "optional")]
        agindua = bete(mota(errenkada["command"], "string", "command"), ordezkoak, "command")
        paketeak_dira(paketeak, "packages")
        paketeak_dira(aukerakoak, "optional")
        return muga, paketeak, aukerakoak, agindua

    # The rows, in the table's order; those of a template where it stands.
    izenak, egindakoak = set(), set()
    arku_errenkada = False
    lerroak = []
    for zenbakia, errenkada in enumerate(errenkadak, 1):
        zer = f"row {zenbakia}"
        try:
            if not isinstance(errenkada, dict):
                raise Okerra(f"a row is a table ([[row]]), not {errenkada!r}")
            if isinstance(errenkada.get("name"), str):
                zer = f"row '{errenkada['name']}'"
            elif isinstance(errenkada.get("each"), str):
                zer = f"row {zenbakia} (each = '{errenkada['each']}')"
            bat = [k for k in ("name", "each") if k in errenkada]
            if len(bat) != 1:
                raise Okerra("a row has either a 'name' or an 'each' (\"release\" or \"arch\")")
            oinarrizkoak = ["limit", "command"], ["packages", "optional"]
            if "name" in errenkada:
                gakoak(errenkada, ["name", *oinarrizkoak[0]], [*oinarrizkoak[1], "npm"], "a row")
                izena = izena_da(errenkada["name"])
                lerroak.append((zer, izena, *txantiloia(errenkada, {}, zer), ""))
            elif errenkada["each"] == "release":
                gakoak(errenkada, ["each", *oinarrizkoak[0]], oinarrizkoak[1], "a row")
                txantiloia(errenkada, {"@CODENAME@": "x"}, zer)
                # The other supported releases' rows: this one's and the
                # release in the making's are not.
                for bertsioa in bertsioak:
                    if bertsioa != hau:
                        lerroak.append((zer, bertsioa, *txantiloia(errenkada, {"@CODENAME@": bertsioa}, zer), "bertsioa"))
            elif errenkada["each"] == "arch":
                gakoak(errenkada, ["each", *oinarrizkoak[0]], [*oinarrizkoak[1], "built-only"], "a row")
                if arku_errenkada:
                    raise Okerra("a second row of each = 'arch'")
                arku_errenkada = True
                eraiki_soilik = errenkada.get("built-only")
                if eraiki_soilik is None:
                    eraiki_soilik = {k: v for k, v in errenkada.items() if k not in ("each", "built-only")}
                try:
                    gakoak(eraiki_soilik, oinarrizkoak[0], oinarrizkoak[1], "'built-only'")
                except Okerra as e:
                    raise Okerra(f"built-only: {e.args[0]}") from None
                for izena, arkua in arku_izenak.items():
                    lerroak.extend(arku_lerroa(izena, arkua, errenkada, eraiki_soilik, hau, bertsioak, probakoak, txantiloia, zer))
            else:
                raise Okerra(f"'each' is \"release\" or \"arch\", not {errenkada['each']!r}")
        except Okerra as e:
            raise Okerra(zer, *e.args) from None
    if arku_izenak and not arku_errenkada:
        raise Okerra("the table", "architectures, but no row of each = \"arch\" to make their rows")

    for zer, izena, muga, paketeak, aukerakoak, agindua, oharra in lerroak:
        if izena in izenak:
            raise Okerra(zer, f"a second row named '{izena}'")
        izenak.add(izena)
        if oharra == "bertsioa":
            gehitu("bertsio_errenkadak", "", izena)
            oharra = ""
        elif oharra.startswith("beste_nonbait "):
            gehitu("beste_nonbait", izena, oharra.removeprefix("beste_nonbait "))
            continue
        egindakoak.add(izena)
        gehitu("errenkadak", "", izena)
        gehitu("muga", izena, muga)
        gehitu("paketeak", izena, " ".join([*eraikitzeko, *matrizearenak, *paketeak, *aukerakoak]))
        gehitu("aukerakoak", izena, " ".join(aukerakoak))
        gehitu("agindua", izena, agindua)
        gehitu("oharra", izena, oharra)
    for izena, arkua in arku_izenak.items():
        gehitu("tripleta", izena, arkua["triplet"])
        gehitu("qemua", izena, arkua.get("qemu", "-"))
        if hau in arkua["ships"] and izena in egindakoak:
            gehitu("deb_arkitekturak", "", izena)
    npm_egiaztatu(taula, bertsioak, errenkadak)
    gehitu("osoa", "", "")
    return idatzi


def arku_lerroa(izena, arkua, errenkada, eraiki_soilik, hau, bertsioak, probakoak, txantiloia, zer):
    """The row of architecture izena, or, where its row runs on other
    releases only, a record of which."""
    if arkua.get("runs") and hau not in arkua["runs"]:
        return [(zer, izena, 0, [], [], "", "beste_nonbait " + " ".join(arkua["runs"]))]
    qemua = arkua.get("qemu", "-")
    ordezkoak = {"@NAME@": izena, "@TRIPLET@": arkua["triplet"], "@COMPILER@": arkua["compiler"], "@QEMU@": qemua}
    # Nothing here runs its programs: it is built, with its tests, but not
    # run.
    muga, paketeak, aukerakoak, agindua = txantiloia(errenkada if "qemu" in arkua else eraiki_soilik, ordezkoak, zer)
    oharra = arku_oharra(izena, arkua["ships"], hau, bertsioak, probakoak)
    if "qemu" not in arkua:
        oharra = f"built only: no emulator here runs {izena} programs" + (f"; {oharra}" if oharra else "")
    return [(zer, izena, muga, paketeak, aukerakoak, agindua, oharra)]


def arku_oharra(izena, ematen_dute, hau, bertsioak, probakoak):
    """Empty when this release ships architecture izena, else who does, for
    the row's result to say: the releases that ship it as a release
    architecture, or "port", Debian's ports, which build it outside any
    release."""
    if hau in ematen_dute:
        return ""
    zenbakiak = {**bertsioak, **probakoak}
    zerrenda = ", ".join(
        f"{zenbakiak[b]} ({b}{', testing' if b in probakoak else ''})" for b in ematen_dute if b != "port"
    )
    portua = "port" in ematen_dute
    if zerrenda:
        return f"Debian ships {izena} in {zerrenda} only" + ("; before that, a port" if portua else "")
    if portua:
        return "a Debian port: built outside any release"
    return f"no Debian release ships {izena}"


# An npm package's name, and a version pinned whole (no range).
NPM_IZENA = re.compile(r"[a-z0-9][a-z0-9._-]*")
NPM_BERTSIOA = re.compile(r"[0-9]+\.[0-9]+\.[0-9]+")


def npm_egiaztatu(taula, bertsioak, errenkadak):
    """The table's npm packages: each pinned to one version for every
    supported release, and each that a row names one of them."""
    zer = "the table"
    try:
        paketeak = taula.get("npm", {})
        if not isinstance(paketeak, dict):
            raise Okerra(f"'npm' is a table of packages and their versions, not {paketeak!r}")
        for izena, finkoak in paketeak.items():
            zer = f"npm '{izena}'"
            if not NPM_IZENA.fullmatch(izena):
                raise Okerra("not an npm package's name")
            if not isinstance(finkoak, dict):
                raise Okerra(f"a table of each supported release's version, not {finkoak!r}")
            for bertsioa, zenbakia in finkoak.items():
                if bertsioa not in bertsioak:
                    raise Okerra(f"'{bertsioa}' is no supported release of the table")
                if not isinstance(zenbakia, str) or not NPM_BERTSIOA.fullmatch(zenbakia):
                    raise Okerra(f"'{bertsioa}' is a version pinned whole (such as 1.2.3), not {zenbakia!r}")
            for bertsioa in bertsioak:
                if bertsioa not in finkoak:
                    raise Okerra(f"no version for '{bertsioa}'")
        for zenbakia, errenkada in enumerate(errenkadak, 1):
            if not isinstance(errenkada, dict) or "npm" not in errenkada:
                continue
            zer = f"row '{errenkada.get('name', zenbakia)}'"
            for izena in mota(errenkada["npm"], "words", "npm"):
                if izena not in paketeak:
                    raise Okerra(f"'{izena}' in 'npm' is no package of the table's npm")
    except Okerra as e:
        raise Okerra(zer, *e.args) from None


def npm_zehaztapenak(taula, hau, izendatuak):
    """NAME@VERSION of each npm package that the rows izendatuak name (the
    table read whole before), as pinned for release hau; and the names of
    those it pins none for there."""
    paketeak = taula.get("npm", {})
    izenak = []
    for errenkada in taula.get("row", []):
        if errenkada.get("name") in izendatuak:
            izenak += [i for i in errenkada.get("npm", []) if i not in izenak]
    finkatuak = [f"{i}@{paketeak[i][hau]}" for i in izenak if hau in paketeak[i]]
    return finkatuak, [i for i in izenak if hau not in paketeak[i]]


def gitlab_lana(kodea, izena, muga):
    """The job of row izena on release kodea, as YAML lines: what the row
    runs in the matrix, on that release's image."""
    minutuak, segundoak = divmod(muga, 60)
    denbora = f"{minutuak}m" + (f" {segundoak}s" if segundoak else "")
    karpeta = f"build/matrizea/{izena}"
    # A row's name and a codename are words (IZENA, KODEA): JSON's quoting
    # is YAML's.
    k = json.dumps
    return [
        f"{k(f'{kodea} {izena}')}:",
        f"  image: {k(f'debian:{kodea}')}",
        f"  timeout: {k(denbora)}",
        "  script:",
        f"    - {k(f'bash .ci/instalatu {izena}')}",
        f"    - {k(f'bash .ci/errenkada {izena}')}",
        "  artifacts:",
        "    when: always",
        "    paths:",
        f"      - {k(f'{karpeta}.log')}",
        f"      - {k(f'{karpeta}.emaitza')}",
        f"      - {k(f'{karpeta}.junit/')}",
        "    reports:",
        f"      junit: {k(f'{karpeta}.junit/*.xml')}",
    ]


def gitlab_kanalizazioa(taula):
    """.gitlab-ci.yml: a job for each row of each supported release, made
    by this reader on that release. The release rows are none: on a forge,
    each release's rows are its own jobs on its own image."""
    lerroak = [
        "# Made by .ci/taula.py from .ci/taula.toml (python3 .ci/taula.py .ci/taula.toml --gitlab),",
        "# which the gate checks: a job for each row of each supported Debian release, on",
        "# that release's image, running what the row runs in .ci/matrizea.",
        "",
    ]
    for kodea in taula.get("release", {}):
        idatzi = irakurri(taula, kodea)
        bertsio_errenkadak = {g for a, _, g in idatzi if a == "bertsio_errenkadak"}
        mugak = {k: int(g) for a, k, g in idatzi if a == "muga"}
        for izena in (g for a, _, g in idatzi if a == "errenkadak"):
            if izena not in bertsio_errenkadak:
                lerroak += [*gitlab_lana(kodea, izena, mugak[izena]), ""]
    return "\n".join(lerroak).rstrip("\n") + "\n"


def ctest_proiektua(idatzi, karpeta, barrukoa, izendatuak):
    """Writes the matrix's CTest project into karpeta, from the records
    idatzi, for the rows izendatuak (every row where none is named)."""
    errenkadak = [g for a, _, g in idatzi if a == "errenkadak"]
    bertsio_errenkadak = {g for a, _, g in idatzi if a == "bertsio_errenkadak"}
    mugak = {k: g for a, k, g in idatzi if a == "muga"}
    for izena in izendatuak:
        if izena not in mugak:
            raise Okerra(f"row '{izena}'", "no such row")
    aukeratuak = izendatuak or [i for i in errenkadak if not (barrukoa and i in bertsio_errenkadak)]
    nukleoak = len(os.sched_getaffinity(0))
    nukleodunak = sum(1 for i in aukeratuak if i not in bertsio_errenkadak)
    aldi_berean = max(1, min(nukleoak // 2, nukleodunak))
    lanak = nukleoak // aldi_berean
    # A row's name is a word (IZENA); the sources' path, which may hold any
    # character, reaches CTest from the environment, not in this text.
    lerroak = ["# Made by .ci/taula.py from .ci/taula.toml: one test a row.",
               'include("$ENV{ZERRENDA_MATRIZEA_ERROA}/ezarpenak/saltatzea.cmake")']
    artxibo_slotak = 0
    for kostua, izena in zip(range(len(aukeratuak), 0, -1), aukeratuak):
        prozesadoreak, baliabideak = lanak, f"nukleoak:{lanak}"
        if izena in bertsio_errenkadak:
            prozesadoreak, baliabideak = 1, "artxiboa:1"
            artxibo_slotak += 1
        lerroak += [
            f'add_test({izena} "$ENV{{ZERRENDA_MATRIZEA_ERROA}}/.ci/errenkada" {izena})',
            f"set_tests_properties({izena} PROPERTIES TIMEOUT {mugak[izena]} RESOURCE_GROUPS {baliabideak}"
            f' COST {kostua} ENVIRONMENT "CMAKE_BUILD_PARALLEL_LEVEL={prozesadoreak};CTEST_PARALLEL_LEVEL={2 * prozesadoreak}")',
            f"zerrenda_saltatzea({izena})",
        ]
    lokala = {"nukleoak": [{"id": "0", "slots": nukleoak}]}
    if artxibo_slotak:
        lokala["artxiboa"] = [{"id": "0", "slots": artxibo_slotak}]
    with open(os.path.join(karpeta, "CTestTestfile.cmake"), "w", encoding="utf-8") as f:
        f.write("\n".join(lerroak) + "\n")
    with open(os.path.join(karpeta, "baliabideak.json"), "w", encoding="utf-8") as f:
        json.dump({"version": {"major": 1, "minor": 0}, "local": [lokala]}, f)
        f.write("\n")
    print(f"matrix: {len(aukeratuak)} rows on {nukleoak} cores, {aldi_berean} at a time, {lanak} build jobs each")
    for izena in aukeratuak:
        print(izena)


def npm_idatzi(taula, hau, izendatuak, fitxategia, errenkadak):
    """On stdout, NAME@VERSION a line, what npm installs for the rows
    izendatuak on release hau; on stderr, a line for each package the table
    pins no version of there."""
    for izena in izendatuak:
        if izena not in errenkadak:
            raise Okerra(f"row '{izena}'", "no such row")
    finkatuak, gabeak = npm_zehaztapenak(taula, hau, izendatuak)
    for izena in gabeak:
        print(f"{fitxategia}: npm '{izena}': no version for release '{hau or '(none)'}'", file=sys.stderr)
    for zehaztapena in finkatuak:
        print(zehaztapena)


def ezin(testua):
    print(testua, file=sys.stderr)
    sys.exit(2)


def main():
    argumentuak = sys.argv[1:]
    karpeta = None
    modua = None
    if len(argumentuak) == 2 and argumentuak[1] == "--gitlab":
        modua, argumentuak = "gitlab", argumentuak[:1]
    elif len(argumentuak) >= 3 and argumentuak[2] == "--npm":
        modua, izendatuak, argumentuak = "npm", argumentuak[3:], argumentuak[:2]
    elif len(argumentuak) >= 4 and argumentuak[2] == "--ctest":
        karpeta = argumentuak[3]
        barrukoa = argumentuak[4:5] == ["--inner"]
        izendatuak = argumentuak[5:] if barrukoa else argumentuak[4:]
    elif len(argumentuak) not in (1, 2):
        ezin(f"usage: {sys.argv[0]} TABLE [RELEASE] | TABLE RELEASE --ctest DIR [--inner] [ROW...]"
             " | TABLE RELEASE --npm [ROW...] | TABLE --gitlab")
    fitxategia = argumentuak[0]
    hau = argumentuak[1] if len(argumentuak) > 1 else ""
    try:
        with open(fitxategia, "rb") as f:
            taula = tomllib.load(f)
    except OSError as e:
        ezin(f"{fitxategia}: cannot be read: {e.strerror}")
    except tomllib.TOMLDecodeError as e:
        ezin(f"{fitxategia}: not TOML: {e}")
    try:
        if modua == "gitlab":
            sys.stdout.write(gitlab_kanalizazioa(taula))
            return
        idatzi = irakurri(taula, hau)
        if modua == "npm":
            npm_idatzi(taula, hau, izendatuak, fitxategia, [g for a, _, g in idatzi if a == "errenkadak"])
            return
        if karpeta is not None:
            ctest_proiektua(idatzi, karpeta, barrukoa, izendatuak)
            return
    except Okerra as e:
        zer, zergatik = e.args
        ezin(f"{fitxategia}: {zer}: {zergatik}")
    irteera = sys.stdout.buffer
    for erregistroa in idatzi:
        for zatia in erregistroa:
            irteera.write(zatia.encode() + b"\0")


if __name__ == "__main__":
    main()

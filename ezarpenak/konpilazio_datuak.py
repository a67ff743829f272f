#!/usr/bin/env python3
"""konpilazio_datuak.py IN OUT: a copy of the compile commands IN
(compile_commands.json) as clang-tidy should read them, written to OUT.

CMake's Ninja generator writes each entry's command as it writes it for
Ninja, where the shell's escaped '$', "\\$", stands as "\\$$": in a build
whose folder's path holds a '$', clang-tidy would then read other paths
than the compiler was given (an include folder that is not there). An
entry whose command names its own file, the "file" field, so escaped has
each "\\$$" of its command made "\\$" again; every other entry is copied
as it is, so that a CMake that writes the command right, or a path that
truly holds "$$", is left alone. Only what the JSON holds is read and written: no command
is run.
"""

import json
import os
import sys


def zuzendu(sarrera):
    """The entry with its command as the compiler was given it."""
    agindua = sarrera.get("command")
    fitxategia = sarrera.get("file", "")
    if agindua is None or "$" not in fitxategia:
        return sarrera
    # The file as the shell's double quotes hold it, with Ninja's '$'.
    ihes = {"\\": "\\\\", '"': '\\"', "`": "\\`", "$": "\\$$"}
    if "".join(ihes.get(k, k) for k in fitxategia) not in agindua:
        return sarrera
    return dict(sarrera, command=agindua.replace("\\$$", "\\$"))


def main(argumentuak):
    if len(argumentuak) != 2:
        print("usage: konpilazio_datuak.py IN OUT", file=sys.stderr)
        return 2
    with open(argumentuak[0], encoding="utf-8") as sarrera:
        datuak = json.load(sarrera)
    os.makedirs(os.path.dirname(os.path.abspath(argumentuak[1])), exist_ok=True)
    with open(argumentuak[1], "w", encoding="utf-8") as irteera:
        json.dump([zuzendu(s) for s in datuak], irteera, indent=2)
        irteera.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

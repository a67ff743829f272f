#!/usr/bin/env bash
# konpilazio_datuak_proba.sh: the compile commands as clang-tidy reads them
# (ezarpenak/konpilazio_datuak.py), over a small database of the three
# kinds of entry it meets: one with a '$' of its folder's path written as
# CMake's Ninja generator writes it (Ninja's "$$" inside the shell's
# escape), which comes out as the compiler was given it; one written
# right, and one whose path truly holds "$$", which come out as they were.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
lana=$(mktemp -d)
trap 'rm -rf "$lana"' EXIT

python3 - "$lana/sarrera.json" <<'EOS'
import json, sys
bidea = "/a $HOME `x` it's \"q\" b"
def shell(b, dolarra):
    ihes = {"\\": "\\\\", '"': '\\"', "`": "\\`", "$": dolarra}
    return "".join(ihes.get(k, k) for k in b)
sarrerak = [
    {"directory": bidea + "/build", "file": bidea + "/a.cpp",
     "command": f'c++ -I"{shell(bidea, chr(92) + "$$")}/src" -c "{shell(bidea + "/a.cpp", chr(92) + "$$")}"'},
    {"directory": bidea + "/build", "file": bidea + "/b.cpp",
     "command": f'c++ -I"{shell(bidea, chr(92) + "$")}/src" -c "{shell(bidea + "/b.cpp", chr(92) + "$")}"'},
    {"directory": "/c$$d/build", "file": "/c$$d/c.cpp", "command": 'c++ -I"/c\\$$d/src" -c "/c\\$$d/c.cpp"'},
]
json.dump(sarrerak, open(sys.argv[1], "w"))
EOS
python3 "$hemen/../../ezarpenak/konpilazio_datuak.py" "$lana/sarrera.json" "$lana/irteera/compile_commands.json"

python3 - "$lana/sarrera.json" "$lana/irteera/compile_commands.json" <<'EOS'
import json, sys
sarrera = json.load(open(sys.argv[1]))
irteera = json.load(open(sys.argv[2]))
txarra = 0
def huts(mezua):
    global txarra
    print("FAIL: " + mezua)
    txarra = 1
if len(irteera) != 3:
    huts(f"{len(irteera)} entries, not 3")
# The first comes out as the second, written right, is: each "\$$" made
# "\$", nothing else changed.
espero = sarrera[1]["command"].replace("b.cpp", "a.cpp")
if irteera[0]["command"] != espero:
    huts(f"the doubled entry reads\n  {irteera[0]['command']}\nnot\n  {espero}")
if {k: v for k, v in irteera[0].items() if k != "command"} != {k: v for k, v in sarrera[0].items() if k != "command"}:
    huts("the doubled entry's folder or file changed")
for i in (1, 2):
    if irteera[i] != sarrera[i]:
        huts(f"entry {i} was changed: {irteera[i]}")
sys.exit(txarra)
EOS
echo "konpilazio_datuak.py: a doubled '\$' undone, every other entry left as it was"

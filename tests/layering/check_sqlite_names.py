#!/usr/bin/env python3
"""Checks that the bundled SQLite answers only to names of its own
(korvid_sqlite3_open_v2, ...) in korvid's static libraries: a library that
defined or called a plain sqlite3 name would meet the program's own SQLite,
and the first one linked would serve both. It finds
- a symbol of any library named sqlite3..., defined or called;
- an external symbol that libkorvid_sqlite.a defines without the korvid_
  prefix, or the archive not defining korvid_sqlite3_open_v2 (a renaming
  that renamed nothing, or no SQLite at all);
- with --layers, a layer that calls the bundled SQLite without linking
  korvid_sqlite itself, or links it without calling it (read from
  src/Korvid/CMakeLists.txt).
Each FOLDER is searched for libkorvid_*.a (an archive may be named as well).

    check_sqlite_names.py [--nm NM] [--layers SOURCE_ROOT] FOLDER...
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys

# No cache files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_symbols  # noqa: E402

SQLITE = "libkorvid_sqlite.a"
OPEN = "korvid_sqlite3_open_v2"
DEFINED = set("TDBRCVWu")


def archives(paths):
    found = []
    for path in paths:
        if os.path.isfile(path):
            found.append(path)
            continue
        for folder, _, files in os.walk(path):
            found += [os.path.join(folder, name) for name in files
                      if name.startswith("libkorvid_") and name.endswith(".a")]
    return sorted(found)


def symbols(nm, archive):
    """(type, name) of each external symbol of the archive."""
    lines = subprocess.run([nm, "-g", "-P", archive], check=True, capture_output=True, text=True).stdout
    return [(fields[1], fields[0]) for fields in (line.split() for line in lines.splitlines())
            if len(fields) >= 2 and not fields[0].endswith(":")]


def find_faults(read, links=None):
    """The faults, from `read`: archive file name -> (type, name) symbols,
    and `links`: layer -> whether it links korvid_sqlite itself."""
    faults = []
    for archive, table in sorted(read.items()):
        plain = sorted({name for _, name in table if name.startswith("sqlite3")})
        if plain:
            faults.append("%s names plain SQLite symbols: %s" % (archive, " ".join(plain[:5])))
    if SQLITE not in read:
        faults.append("no %s" % SQLITE)
    else:
        defined = {name for kind, name in read[SQLITE] if kind in DEFINED}
        unrenamed = sorted(name for name in defined if not name.startswith("korvid_"))
        if unrenamed:
            faults.append("%s defines names not its own: %s" % (SQLITE, " ".join(unrenamed[:5])))
        if OPEN not in defined:
            faults.append("%s does not define %s" % (SQLITE, OPEN))
    for layer, linked in sorted((links or {}).items()):
        table = read.get("libkorvid_%s.a" % layer, [])
        calls = any(kind == "U" and name.startswith("korvid_sqlite3") for kind, name in table)
        if calls and not linked:
            faults.append("%s calls the bundled SQLite but does not link korvid_sqlite" % layer)
        elif linked and not calls:
            faults.append("%s links korvid_sqlite but does not call it" % layer)
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--layers")
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    found = archives(args.folders)
    # Two readers at a time: nm spends most of the time.
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        tables = pool.map(lambda archive: symbols(args.nm or "nm", archive), found)
        read = dict(zip((os.path.basename(archive) for archive in found), tables))
    links = None
    if args.layers:
        links = {name: "sqlite" in linked for name, (_, linked) in check_symbols.read_layers(args.layers).items()}
    faults = find_faults(read, links)
    for fault in faults:
        print(fault)
    print("SQLite names: %d libraries checked, %d faults" % (len(read), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

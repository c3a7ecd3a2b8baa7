#!/usr/bin/env python3
"""Checks that each target compiles in the unity batches its own call of
korvid_unity made (cmake/Layers.cmake), not in those of another target
that shares its sources: CMake keeps a source's batch per folder, not per
target, so the last call over a source would regroup it for every target
of that folder. Reads the batches each call wrote (unity_batches/<target>.txt:
the target's unity folder, then "batch source" lines) and the batch files
the build compiles (its compile_commands.json). A source compiled alone is
in no batch and is not counted.

    check_unity_batches.py RECORDS_FOLDER COMPILE_COMMANDS
"""
import json
import os
import re
import sys

UNIT = re.compile(r"unity_(.+)_cxx\.cxx$")
INCLUDED = re.compile(r'^#include "(.+)"$', re.M)


def made(record):
    """(unity folder, batch -> set of sources) as the call made them."""
    with open(record, encoding="utf-8") as f:
        folder, *lines = f.read().splitlines()
    batches = {}
    for line in lines:
        batch, source = line.split(" ", 1)
        batches.setdefault(batch, set()).add(source)
    return folder, batches


def compiled(units):
    """batch -> set of sources, from the batch files compiled."""
    batches = {}
    for unit in units:
        with open(unit, encoding="utf-8") as f:
            batches[UNIT.search(unit).group(1)] = set(INCLUDED.findall(f.read()))
    return batches


def find_faults(target, intended, actual):
    """The faults of one target, from its call's batches and those compiled."""
    batched = set().union(*actual.values()) if actual else set()
    faults = []
    for batch, sources in sorted(actual.items()):
        if batch not in intended:
            faults.append("%s compiles a batch %s that its call did not make: %s"
                          % (target, batch, " ".join(sorted(os.path.basename(s) for s in sources))))
            continue
        wanted = intended[batch] & batched
        for source in sorted(sources - wanted):
            faults.append("%s compiles %s in batch %s, its call put it in another" % (target, source, batch))
        for source in sorted(wanted - sources):
            faults.append("%s compiles %s outside batch %s, where its call put it" % (target, source, batch))
    if intended and not actual:
        faults.append("%s compiles none of the batches its call made" % target)
    return faults


def main():
    records, commands = sys.argv[1], sys.argv[2]
    with open(commands, encoding="utf-8") as f:
        units = {os.path.normpath(os.path.join(entry["directory"], entry["file"])) for entry in json.load(f)}
    faults = []
    names = sorted(name for name in os.listdir(records) if name.endswith(".txt")) if os.path.isdir(records) else []
    for name in names:
        folder, intended = made(os.path.join(records, name))
        folder = os.path.normpath(folder)
        ours = sorted(unit for unit in units if os.path.dirname(unit) == folder and UNIT.search(unit))
        faults += find_faults(name[:-len(".txt")], intended, compiled(ours))
    for fault in faults:
        print(fault)
    print("unity batches: %d targets checked, %d faults" % (len(names), len(faults)))
    return 1 if faults or not names else 0


if __name__ == "__main__":
    sys.exit(main())

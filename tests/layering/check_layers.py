#!/usr/bin/env python3
"""Checks that the runtime's layers include only downward.

Between libraries the include paths already enforce it; this also covers the
three folders of the model library, whose headers must follow the order
types, definitions, values (their sources may reach across the three, since
structure types hold values and the readers resolve ids in a registry), and
includes written with a folder (which would bypass the include paths).
"""
import os
import re
import sys

LAYERS = ["foundation", "streams", "types", "definitions", "values", "documents", "formats", "ktl", "ktlsource",
          "ktlcodecs", "render", "commitrecords", "storage", "commits", "rpc", "remote"]
LIBRARY = {"types": "model", "definitions": "model", "values": "model"}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../src/Korvid")
    layer_of = {}
    for layer in LAYERS:
        for name in os.listdir(os.path.join(root, layer)):
            m = re.match(r"(Korvid_\w+)\.(h|cpp)$", name)
            if m:
                layer_of[m.group(1)] = layer
            elif re.match(r"Korvid_\w+\.def$", name):
                # A table that generates code is included like a header.
                layer_of[name] = layer
    faults = []
    for layer in LAYERS:
        for name in sorted(os.listdir(os.path.join(root, layer))):
            if not re.match(r"Korvid_\w+\.(h|cpp)$", name):
                continue
            with open(os.path.join(root, layer, name), encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = re.match(r'\s*#\s*include\s*"([^"]+)"', line)
                    if not m:
                        continue
                    included = m.group(1)
                    where = "%s/%s:%d" % (layer, name, number)
                    if "/" in included:
                        faults.append("%s includes %s by a path" % (where, included))
                        continue
                    if included.endswith(".h"):
                        target = layer_of.get(included[:-2])
                    else:
                        target = layer_of.get(included) if included.endswith(".def") else None
                    if target is None or LAYERS.index(target) <= LAYERS.index(layer):
                        continue
                    same_library = LIBRARY.get(target, target) == LIBRARY.get(layer, layer)
                    if not same_library or name.endswith(".h"):
                        faults.append("%s (%s) includes %s of the higher layer %s" % (where, layer, included, target))
    for fault in faults:
        print(fault)
    print("layering: %d classes checked, %d faults" % (len(layer_of), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

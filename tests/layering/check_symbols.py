#!/usr/bin/env python3
"""Checks that the runtime's layer libraries reach only downward by symbol.

Includes can go downward while a definition does not: a class of a lower
layer whose member is defined in a higher one links only when the higher
library comes along. This reads the static libraries themselves (so it does
not matter how the sources were batched into objects) and finds
- a function or variable of Korvid::X defined (strongly) in another layer
  than the one whose folder holds Korvid_X.h, unless EXCEPTIONS lists the
  member for that layer;
- a Korvid:: symbol that a layer leaves undefined and that only a library
  outside its dependencies defines.
The layers, their folders and their links are read from
src/Korvid/CMakeLists.txt.

    check_symbols.py SOURCE_ROOT LIBRARY_FOLDER [NM]
"""
import concurrent.futures
import os
import re
import subprocess
import sys

STRONG = set("TDBR")
UNDEFINED = "U"
# Weak references may stay unresolved: they decide nothing.
IGNORED = set("wv")

# Members that the interface puts on a lower class while only a higher layer
# holds what they are built from: (class, member) -> (the layer that defines
# them, why). Every overload of the member defined in that layer is excused.
EXCEPTIONS = {}


def _except(cls, members, layer, why):
    for member in members:
        EXCEPTIONS[(cls, member)] = (layer, why)


_except("StringHelper", ["structureFieldsDescription", "defaultValueSuffix"], "model",
        "declared on StringHelper with the other texts, built by the model, which asks types and values for theirs")
for _id in ("BlobId", "CommitId"):
    _except(_id, ["isUsedBy", "collectInto", "collectFromValue", "collectFromPath", "collectFromOpcodes",
                  "collectFromValueProgram"], "documents",
            "declared on the content id, built by the documents layer, which walks types, values, paths and programs")
    _except(_id, ["collectFromCommitState", "collectFromCommitMutableState"], "commits",
            "declared on the content id, built by the commit engine, which holds the commit states")
_except("Database", ["connect", "connectLocal", "databases", "databasesLocal"], "remote",
        "declared on Database, built by the remote layer, which holds the remote database")
_except("CommitDatabase", ["connect", "connectLocal"], "remote",
        "declared on CommitDatabase, built by the remote layer, which holds the remote commit database")
_except("KTLHelper", ["createDatabase"], "storage",
        "declared on the KTL front end's helper, built by the storage layer, which holds the flat database")
_except("KTLHelper", ["createCommitDatabase"], "commits",
        "declared on the KTL front end's helper, built by the commit engine, which holds the commit database")
_except("DefinitionsToKTLDefinitionsConverter", ["convertService", "convertPool", "convertAttachmentPool"], "remote",
        "the KTL form of a connected remote service and of its pools, declared on the converter, built by the "
        "remote layer, which holds the remote service")


def read_layers(root):
    """The layers in declaration order: name -> (folders, direct links)."""
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        text = f.read()
    layers = {}
    for m in re.finditer(r"korvid_layer\(([^)]*)\)", text):
        words = m.group(1).split()
        name, folders, links, into = words[0], [], [], None
        for word in words[1:]:
            if word in ("FOLDERS", "LINKS"):
                into = folders if word == "FOLDERS" else links
            elif into is not None:
                into.append(word)
        layers[name] = (folders, [w[len("korvid_"):] for w in links if w.startswith("korvid_")])
    return layers


def dependencies(layers):
    closure = {}

    def of(name):
        if name not in closure:
            found = set()
            for link in layers[name][1]:
                if link in layers:
                    found |= {link} | of(link)
            closure[name] = found
        return closure[name]

    for name in layers:
        of(name)
    return closure


def owners(root, layers):
    """Korvid_X.h -> the layer of its folder."""
    owner = {}
    for name, (folders, _) in layers.items():
        for folder in folders:
            for entry in os.listdir(os.path.join(root, folder)):
                m = re.match(r"Korvid_(\w+)\.h$", entry)
                if m:
                    owner[m.group(1)] = name
    return owner


# A name in namespace Korvid, a member function maybe const or
# ref-qualified; the first name inside it, and what follows that name.
KORVID = re.compile(r"_ZN[KVRO]*6Korvid(\d+)")


def scope_of(mangled):
    """X of a mangled Korvid::X::member, else None."""
    m = KORVID.match(mangled)
    if not m:
        return None
    length = int(m.group(1))
    start = m.end()
    name = mangled[start:start + length]
    rest = mangled[start + length:start + length + 1]
    # Another name, a constructor, a destructor or an operator follows a
    # scope; E ends the name (X is the function) and I opens template
    # arguments (a template's members belong to no one header).
    return name if rest and rest not in "EI" else None


def member_of(mangled):
    """The member name of a mangled Korvid::X::member, else None (a
    constructor, a destructor or an operator has none)."""
    m = KORVID.match(mangled)
    if not m or scope_of(mangled) is None:
        return None
    rest = mangled[m.end() + int(m.group(1)):]
    n = re.match(r"(\d+)", rest)
    return rest[n.end():n.end() + int(n.group(1))] if n else None


def stale_exceptions(owner, layers, exceptions):
    """The listed members whose class is unknown, is declared in the layer
    named, or whose layer is unknown: the list must say what is so."""
    stale = []
    for (cls, member), (layer, _) in sorted(exceptions.items()):
        if layer not in layers or owner.get(cls) in (None, layer):
            stale.append("%s::%s in %s" % (cls, member, layer))
    return stale


def symbols(nm, library):
    """(type, mangled) of each external Korvid symbol of the archive."""
    lines = subprocess.run([nm, "-g", "-P", library], check=True, capture_output=True, text=True).stdout
    found = []
    for line in lines.splitlines():
        fields = line.split()
        if len(fields) >= 2 and not line.endswith(":") and KORVID.match(fields[0]):
            found.append((fields[1], fields[0]))
    return found


def readable(nm, mangled):
    """The names demangled when c++filt is at hand next to nm."""
    filt = os.path.join(os.path.dirname(nm), "c++filt") if os.path.dirname(nm) else "c++filt"
    try:
        out = subprocess.run([filt], input="\n".join(mangled), check=True, capture_output=True, text=True).stdout
        return dict(zip(mangled, out.splitlines()))
    except (OSError, subprocess.CalledProcessError):
        return {name: name for name in mangled}


def find_faults(layers, below, owner, read, exceptions=None):
    """(layer, verb, mangled, where) for each fault, from each layer's
    (type, mangled) symbols in `read`, `below` its dependencies, `owner`
    the layer of each Korvid_X.h and `exceptions` as EXCEPTIONS."""
    exceptions = EXCEPTIONS if exceptions is None else exceptions
    defined, strong, undefined = {}, {}, {}
    for layer in layers:
        defined[layer], strong[layer], undefined[layer] = set(), set(), set()
        for kind, mangled in read[layer]:
            if kind in IGNORED:
                continue
            if kind == UNDEFINED:
                undefined[layer].add(mangled)
                continue
            defined[layer].add(mangled)
            if kind in STRONG:
                strong[layer].add(mangled)
    faults = []
    for layer in layers:
        for mangled in sorted(strong[layer]):
            scope = scope_of(mangled)
            home = owner.get(scope)
            excused = exceptions.get((scope, member_of(mangled)), (None,))[0] == layer
            if home is not None and home != layer and not excused:
                faults.append((layer, "defines", mangled, "declared in " + home))
        reachable = defined[layer].union(*(defined[d] for d in below[layer]))
        for mangled in sorted(undefined[layer] - reachable):
            elsewhere = [other for other in layers if mangled in defined[other]]
            if elsewhere:
                faults.append((layer, "uses", mangled, "defined only in " + ", ".join(elsewhere)))
    return faults


def main():
    root = sys.argv[1]
    folder = sys.argv[2]
    nm = sys.argv[3] if len(sys.argv) > 3 and sys.argv[3] else "nm"
    layers = read_layers(root)
    below = dependencies(layers)
    owner = owners(root, layers)
    libraries = {layer: os.path.join(folder, "libkorvid_%s.a" % layer) for layer in layers}
    for library in libraries.values():
        if not os.path.exists(library):
            print("missing library %s" % library)
            return 1
    # Two readers at a time: nm spends most of the time.
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        read = dict(zip(layers, pool.map(lambda library: symbols(nm, library), libraries.values())))
    faults = find_faults(list(layers), below, owner, read)
    names = readable(nm, [fault[2] for fault in faults])
    faults = ["%s %s %s, %s" % (layer, verb, names[mangled], where) for layer, verb, mangled, where in faults]
    faults += ["stale exception %s" % stale for stale in stale_exceptions(owner, layers, EXCEPTIONS)]
    for fault in faults:
        print(fault)
    print("symbol layering: %d libraries checked, %d faults" % (len(layers), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

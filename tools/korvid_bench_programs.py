"""Replay of a program of 10^5 opcodes from Python, next to the C++ replay.

Run with the test interpreter, which has korvid and korvid_testing built in:
    build/python/korvid_pytest tools/korvid_bench_programs.py
The program is the one of `build/korvid_bench_data replay` (counter
updates, set and map unions, map updates, xarray inserts and updates on one
structure document), made through korvid_testing until the commit engine
makes programs. Prints, best of 5 runs in milliseconds:
- the C++ replay of the program a korvid.ValueProgram holds (one call);
- the same replay given the Python list of opcode objects (each one
  unwrapped), untraced and traced, and reading the trace's 10^5 steps;
- ValueOpcode.encode and ValueOpcode.decode of the list;
- a replay written in Python over the bindings, PathConst.set of each
  Document_Update of a 10^5-opcode program, next to the C++ replay of it;
- and, when it is built, the line of build/korvid_bench_data replay.
"""
import os
import subprocess

import korvid
import korvid_testing as t
from korvid_bench_python import best  # this script's folder is on the path

T = korvid.Type
N = 10**5
LOG = ("struct", "bench::Log", [("counter", T.INT64), ("names", ("set", T.STRING)),
                                ("table", ("map", T.STRING, T.INT64)), ("items", ("xarray", T.INT64))])
CONCEPT = ("concept", "bench::Writer")


def uuid(text):
    return t.wrap(text, T.UUID)


def program_opcodes(key):
    counter, names, table, items = (korvid.Path.from_field(name) for name in ("counter", "names", "table", "items"))
    nil = uuid("00000000-0000-0000-0000-000000000000")
    opcodes = []
    i = 0
    while len(opcodes) < N:
        name = "name%d" % i
        position = uuid("%08x-0000-4000-8000-000000000000" % i)
        opcodes += [
            t.opcode(1, key, counter, t.wrap(i, T.INT64)),
            t.opcode(2, key, names, t.wrap({name}, ("set", T.STRING))),
            t.opcode(4, key, table, t.wrap({name: i}, ("map", T.STRING, T.INT64))),
            t.opcode(6, key, table, t.wrap({name: -i}, ("map", T.STRING, T.INT64))),
            t.opcode(7, key, items, nil, position),
            t.opcode(8, key, items, position, t.wrap(i, T.INT64)),
        ]
        i += 1
    return opcodes[:N]


def main():
    t.install_stand_ins()
    attachment = t.attachment("bench::logs", CONCEPT, LOG)
    key = (attachment, uuid("11111111-1111-1111-1111-111111111111"), uuid(t.runtime_id(CONCEPT)))
    opcodes = program_opcodes(key)
    program = t.program(opcodes)
    registry = t.definitions()

    def empty():
        return t.wrap({}, LOG)

    def result(document):
        return t.plain(document)[1][:40]

    rows = [
        ("C++ replay of a ValueProgram", best(lambda: t.replay(program, empty(), traced=False))),
        ("replay of the Python list", best(lambda: t.replay(opcodes, empty(), traced=False))),
        ("traced replay of the list", best(lambda: t.replay(opcodes, empty()))),
    ]
    _, trace = t.replay(program, empty())
    rows.append(("reading the 10^5 trace steps", best(lambda: [s.exception() for s in trace.opcodes()])))
    blob = korvid.ValueOpcode.encode(opcodes)
    rows.append(("ValueOpcode.encode", best(lambda: korvid.ValueOpcode.encode(opcodes))))
    rows.append(("ValueOpcode.decode", best(lambda: korvid.ValueOpcode.decode(blob, registry))))
    decoded = korvid.ValueOpcode.decode(blob, registry)
    assert result(t.replay(decoded, empty(), traced=False)) == result(t.replay(program, empty(), traced=False))

    # A replay written in Python: the Document_Update opcodes applied through
    # PathConst.set, next to the C++ replay of the same program.
    counter = korvid.Path.from_field("counter")
    updates = [t.opcode(1, key, counter, t.wrap(i, T.INT64)) for i in range(N)]
    update_program = t.program(updates)

    def python_replay():
        document = empty()
        for op in updates:
            op.path().set(document, op.value())
        return document

    assert result(python_replay()) == result(t.replay(update_program, empty(), traced=False))
    python = best(python_replay)
    native = best(lambda: t.replay(update_program, empty(), traced=False))

    print(f"program of {N} opcodes ({len(t.plain(blob))} bytes)")
    for name, ms in rows:
        print(f"  {name:32} {ms:9.2f} ms  ({N / ms / 1e3:5.2f} M opcodes/s)")
    print(f"  {N} Document_Update in a Python loop  {python:9.2f} ms   C++ replay {native:9.2f} ms   "
          f"ratio {python / native:6.1f}")

    tool = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "korvid_bench_data")
    if os.access(tool, os.X_OK):
        print("build/korvid_bench_data replay:")
        print(subprocess.run([tool, "replay"], capture_output=True, text=True).stdout.rstrip())


if __name__ == "__main__":
    main()

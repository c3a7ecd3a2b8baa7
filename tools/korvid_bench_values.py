"""Cost of the container value classes next to the Python built-ins.

Run on one core with the test interpreter, which has korvid and
korvid_testing built in (the fixture gives the definitions Value.decode
asks for):
    taskset -c 2 build/python/korvid_pytest tools/korvid_bench_values.py
Prints a table, best of 5 runs in milliseconds, each korvid row next to
its peer measured in the same run (their runs in turn) and the ratio
korvid / peer with its goal:
- ValueVector(TypeVector(INT64), L) of 10^6 ints, also pack-sized, and
  Value.deduce(L), next to array.array('q', L), the last pair as a script of
  its own makes them (calls in a row, in turns), run by this interpreter and
  by /usr/bin/python3 with the module of the same tree (build/korvid_python):
  each lays out its heap its own way, which decides whether the room one
  call let go is still there for the next; list(v) next to array.tolist();
- Value.create of a structure from one dict of three fields (a str, an int,
  a float), per call (the goal is an absolute time);
- v[i] over 10^6 indices (a vector<int64>, and a pack-sized vector<double>)
  next to the same indexing of a list;
- Value.encode of a vector<double> of 10^6 elements, generic and
  pack-sized, next to array('d').tobytes(); Value.decode, also pack-sized,
  next to array('d').frombytes();
- x[i] and x.position(i) of an xarray of 10^5 elements, per call (the
  goal is an absolute time);
then xarray append of 10^3, 10^4 and 10^5 elements, with the cost per
element (a cost that grows with the size would show a quadratic append).
"""
import array
import json
import os
import subprocess
import sys
import time

import korvid
import korvid_testing as t

T = korvid.Type
N = 10**6
SYSTEM_PYTHON = "/usr/bin/python3"
# Value.deduce(L) and its peer, each called three times in a row, in five
# turns: the best call of each, as JSON.
DEDUCE_PAIR = """
import array, json, time
import korvid
ints = list(range(%d))
assert korvid.Value.deduce(ints) == korvid.ValueVector(korvid.TypeVector(korvid.Type.INT64), ints)
def timed(function):
    start = time.perf_counter()
    function()
    return (time.perf_counter() - start) * 1000
mine = theirs = float("inf")
for _ in range(5):
    mine = min([mine] + [timed(lambda: korvid.Value.deduce(ints)) for _ in range(3)])
    theirs = min([theirs] + [timed(lambda: array.array("q", ints)) for _ in range(3)])
print(json.dumps([mine, theirs]))
""" % N


def timed(function):
    start = time.perf_counter()
    function()
    return (time.perf_counter() - start) * 1000


def best(function, runs=5):
    return min(timed(function) for _ in range(runs))


def best_of_both(mine, theirs, runs=5):
    """The best of `runs` of each, their runs taken in turn, so that a busy
    moment of the shared machine falls on both sides."""
    mine_best = theirs_best = float("inf")
    for _ in range(runs):
        mine_best = min(mine_best, timed(mine))
        theirs_best = min(theirs_best, timed(theirs))
    return mine_best, theirs_best


def deduce_pair(interpreter, module=None):
    """DEDUCE_PAIR's two times, run by `interpreter` in a process of its own
    (with the module's folder, for one that has not korvid built in)."""
    environment = dict(os.environ)
    if module is not None:
        environment["PYTHONPATH"] = module
    done = subprocess.run([interpreter, "-c", DEDUCE_PAIR], env=environment, capture_output=True, text=True,
                          timeout=600, check=True)
    return json.loads(done.stdout)


def index_all(sequence):
    for i in range(N):
        sequence[i]


def structure_type():
    definitions = korvid.Definitions()
    descriptor = korvid.TypeStructureDescriptor("Item")
    descriptor.add_field("name", T.STRING)
    descriptor.add_field("count", T.INT64)
    descriptor.add_field("price", T.DOUBLE)
    space = korvid.NameSpace(korvid.ValueUUId("11111111-2222-3333-4444-555555555555"), "Bench")
    return definitions.create_structure(space, descriptor)


def append_all(count):
    xarray = korvid.ValueXArray(korvid.TypeXArray(T.INT64))
    for i in range(count):
        xarray.append(i)
    return xarray


class Table:
    def __init__(self):
        self.rows = []

    def ratio(self, work, korvid_function, peer, peer_function, goal=None):
        """A row of korvid / peer, against a goal of at most `goal` if any."""
        self.times(work, *best_of_both(korvid_function, peer_function), peer, goal)

    def times(self, work, mine, theirs, peer, goal=None):
        """The same row, of times measured elsewhere."""
        self.rows.append((work, "%.2f ms" % mine, peer, "%.2f ms" % theirs, "%.2fx" % (mine / theirs),
                          "" if goal is None else "<= %gx" % goal, None if goal is None else mine / theirs <= goal))

    def absolute(self, work, korvid_function, calls, goal_ms):
        """A row of the time per call against a goal in milliseconds."""
        per_call = best(korvid_function, runs=3) / calls
        self.rows.append((work, "%.4f ms" % per_call, "", "", "", "<= %g ms" % goal_ms, per_call <= goal_ms))

    def show(self):
        head = ("work", "korvid", "peer", "peer time", "ratio", "goal", "holds")
        widths = [max(len(str(row[i])) for row in self.rows + [head]) for i in range(len(head))]
        line = lambda cells: "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"
        print(line(head))
        print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
        for row in self.rows:
            print(line(row[:-1] + ({None: "", True: "yes", False: "NO"}[row[-1]],)))


def main():
    table = Table()
    ints = list(range(N))
    int64s = korvid.TypeVector(T.INT64)
    vector = korvid.ValueVector(int64s, ints)
    assert list(vector) == ints
    packed_ints = array.array("q", ints)
    table.ratio("ValueVector(TypeVector(INT64), L), 10^6 ints", lambda: korvid.ValueVector(int64s, ints),
                "array.array('q', L)", lambda: array.array("q", ints), 2)
    table.ratio("the same with pack_sized=True", lambda: korvid.ValueVector(int64s, ints, pack_sized=True),
                "array.array('q', L)", lambda: array.array("q", ints), 1.5)
    table.times("Value.deduce(L), 10^6 ints", *deduce_pair(sys.executable), "array.array('q', L)", 5)
    # The module built next to this interpreter (build/python/korvid_pytest).
    module = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(sys.executable))), "korvid_python")
    table.times("the same under " + SYSTEM_PYTHON, *deduce_pair(SYSTEM_PYTHON, module), "array.array('q', L)", 5)

    item = structure_type()
    fields = {"name": "widget", "count": 12, "price": 2.5}
    assert korvid.Value.create(item, fields).at("count") == 12
    creates = 10**4
    table.absolute("Value.create(structure, dict of 3 fields), per call",
                   lambda: [korvid.Value.create(item, fields) for _ in range(creates)], creates, 0.002)

    floats = [i * 0.5 for i in range(N)]
    doubles = korvid.TypeVector(T.DOUBLE)
    value = korvid.ValueVector(doubles, floats)
    packed_vector = korvid.ValueVector(doubles, value, pack_sized=True)
    table.ratio("v[i] over 10^6 indices, vector<int64>", lambda: index_all(vector), "list L[i]",
                lambda: index_all(ints), 2)
    table.ratio("v[i] over 10^6 indices, pack-sized vector<double>", lambda: index_all(packed_vector), "list L[i]",
                lambda: index_all(ints), 2)

    definitions = t.definitions()
    blob = korvid.Value.encode(value)
    assert korvid.Value.decode(blob, doubles, definitions) == value
    assert korvid.Value.encode(packed_vector) == blob
    packed = array.array("d", floats)
    raw = packed.tobytes()
    table.ratio("Value.encode of a vector<double> of 10^6", lambda: korvid.Value.encode(value),
                "array('d').tobytes()", lambda: packed.tobytes(), 10)
    table.ratio("the same, pack-sized", lambda: korvid.Value.encode(packed_vector), "array('d').tobytes()",
                lambda: packed.tobytes(), 2)
    table.ratio("list(v), vector<int64>", lambda: list(vector), "array('q').tolist()", lambda: packed_ints.tolist(), 1)
    table.ratio("Value.decode(blob, vector<double>)", lambda: korvid.Value.decode(blob, doubles, definitions),
                "array('d').frombytes(bytes)", lambda: array.array("d").frombytes(raw))
    table.ratio("Value.decode(..., pack_sized=True)",
                lambda: korvid.Value.decode(blob, doubles, definitions, pack_sized=True),
                "array('d').frombytes(bytes)", lambda: array.array("d").frombytes(raw))

    count = 10**5
    xarray = append_all(count)
    probes = range(0, count, count // 100)
    assert xarray[count - 1] == count - 1 and xarray.position(count - 1) is not None
    table.absolute("xarray x[i] of 10^5 elements, per call", lambda: [xarray[i] for i in probes], len(probes), 1)
    table.absolute("xarray x.position(i) of 10^5 elements, per call", lambda: [xarray.position(i) for i in probes],
                   len(probes), 1)
    table.show()

    print("xarray append")
    for count in (10**3, 10**4, 10**5):
        assert len(append_all(count)) == count
        elapsed = best(lambda: append_all(count), runs=3)
        print("  %-44s %9.1f ms  %6.2f us per element" % ("%d elements" % count, elapsed, elapsed * 1000 / count))


if __name__ == "__main__":
    main()

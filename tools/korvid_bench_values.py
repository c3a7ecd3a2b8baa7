"""Cost of the container value classes next to the Python built-ins.

Run with the test interpreter, which has korvid and korvid_testing built in
(the fixture gives the definitions Value.decode asks for):
    build/python/korvid_pytest tools/korvid_bench_values.py
Prints, best of 5 runs in milliseconds:
- ValueVector(TypeVector(INT64), L) of 10^6 ints and list(v), next to
  array.array('q', L) and list(L);
- Value.encode and Value.decode of a vector<double> of 10^6 elements (the
  decode also with pack_sized=True), next to array.tobytes and frombytes;
- v[i] over 10^6 indices, next to the same indexing of a list;
- xarray append of 10^3, 10^4 and 10^5 elements, with the cost per element
  (a cost that grows with the size would show a quadratic append).
"""
import array
import time

import korvid
import korvid_testing as t

T = korvid.Type
N = 10**6


def best(function, runs=5):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return min(times) * 1000


def show(title, cases):
    print(title)
    for name, function in cases:
        print("  %-44s %9.1f ms" % (name, best(function)))


def index_all(sequence):
    for i in range(N):
        sequence[i]


def append_all(count):
    xarray = korvid.ValueXArray(korvid.TypeXArray(T.INT64))
    for i in range(count):
        xarray.append(i)
    return xarray


def main():
    ints = list(range(N))
    int64s = korvid.TypeVector(T.INT64)
    vector = korvid.ValueVector(int64s, ints)
    assert list(vector) == ints
    show("vector<int64> of 10^6 ints", [
        ("ValueVector(TypeVector(INT64), L)", lambda: korvid.ValueVector(int64s, ints)),
        ("list(v)", lambda: list(vector)),
        ("array.array('q', L)", lambda: array.array("q", ints)),
        ("list(L)", lambda: list(ints)),
    ])

    floats = [i * 0.5 for i in range(N)]
    doubles = korvid.TypeVector(T.DOUBLE)
    value = korvid.ValueVector(doubles, floats)
    definitions = t.definitions()
    blob = korvid.Value.encode(value)
    assert korvid.Value.decode(blob, doubles, definitions) == value
    packed = array.array("d", floats)
    raw = packed.tobytes()
    show("vector<double> of 10^6 elements", [
        ("Value.encode(v)", lambda: korvid.Value.encode(value)),
        ("Value.decode(blob, vector<double>)", lambda: korvid.Value.decode(blob, doubles, definitions)),
        ("Value.decode(..., pack_sized=True)",
         lambda: korvid.Value.decode(blob, doubles, definitions, pack_sized=True)),
        ("array('d').tobytes()", lambda: packed.tobytes()),
        ("array('d').frombytes(bytes)", lambda: array.array("d").frombytes(raw)),
    ])

    packed_vector = korvid.ValueVector(doubles, value, pack_sized=True)
    show("v[i] over 10^6 indices", [
        ("ValueVector<int64> v[i]", lambda: index_all(vector)),
        ("ValueVector<double>, pack-sized, v[i]", lambda: index_all(packed_vector)),
        ("list L[i]", lambda: index_all(ints)),
    ])

    print("xarray append")
    for count in (10**3, 10**4, 10**5):
        assert len(append_all(count)) == count
        elapsed = best(lambda: append_all(count), runs=3)
        print("  %-44s %9.1f ms  %6.2f us per element" % ("%d elements" % count, elapsed, elapsed * 1000 / count))


if __name__ == "__main__":
    main()

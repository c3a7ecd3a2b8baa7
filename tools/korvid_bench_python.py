"""Cost of converting Python data into typed values and back.

Run with the test interpreter, which has korvid and korvid_testing built in:
    build/python/korvid_pytest tools/korvid_bench_python.py
Prints, for a list of 10^6 ints and a dict of 10^5 entries, the typed decode
(to vector<int64> and map<string, int64>), the decode followed by the deep
encoder back to plain data, and next to them array.array('q', L) and pickle
round trips of the same data. Best of 5 runs, in milliseconds.
"""
import array
import pickle
import time

import korvid
import korvid_testing as t

T = korvid.Type


def best(function, runs=5):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return min(times) * 1000


def main():
    ints = list(range(-500000, 500000))
    table = {"key%d" % i: i for i in range(100000)}
    vector = ("vector", T.INT64)
    mapping = ("map", T.STRING, T.INT64)
    assert t.dumps(ints, vector) == ints and t.dumps(table, mapping) == table
    rows = [
        ("list of 10^6 ints", [
            ("korvid decode to vector<int64>", lambda: t.decode(ints, vector)),
            ("korvid decode + deep encode", lambda: t.dumps(ints, vector)),
            ("array.array('q', L) + tolist()", lambda: array.array("q", ints).tolist()),
            ("pickle dumps + loads", lambda: pickle.loads(pickle.dumps(ints, protocol=pickle.HIGHEST_PROTOCOL))),
        ]),
        ("dict of 10^5 entries", [
            ("korvid decode to map<string, int64>", lambda: t.decode(table, mapping)),
            ("korvid decode + deep encode", lambda: t.dumps(table, mapping)),
            ("pickle dumps + loads", lambda: pickle.loads(pickle.dumps(table, protocol=pickle.HIGHEST_PROTOCOL))),
        ]),
    ]
    for title, cases in rows:
        print(title)
        for name, function in cases:
            print("  %-38s %9.1f ms" % (name, best(function)))


if __name__ == "__main__":
    main()

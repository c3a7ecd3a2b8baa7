"""Remote service calls from Python: alone, and beside a thread that runs
Python all the time (at the default switch interval, 5 ms, and at 0.5 ms).
A call lets go of the interpreter lock while it waits for the host, and
takes it back for its result and for each request the host sends about the
caller's state (nested requests): beside a busy thread, each of those waits
for the busy thread to yield the lock, at most one switch interval.

Run with the test interpreter (korvid and korvid_testing built in; the host
is korvid_testing's service host on threads of this process, UNIX socket):
    build/python/korvid_pytest tools/korvid_bench_services.py [ROUNDS]
Rows: add (a function call), count (an attachment-function call with one
nested request), count with 1000 nested requests. Each cell: microseconds
per call, the best of ROUNDS rounds (default 3) that take turns.
"""
import os
import shutil
import sys
import tempfile
import threading
import time

import korvid
import korvid_testing as t

ONE = korvid.ValueUUId("00000000-0000-0000-0000-000000000001")


def state_of(remote):
    db = korvid.CommitDatabase.create_in_memory()
    db.extend_definitions(remote.definitions())
    stock = db.definitions().attachments()[0]
    state = korvid.CommitMutableState(korvid.CommitStateBuilder.initial_state(db))
    mutating = state.attachment_mutating()
    mutating.set(stock, stock.create_key(ONE), {"label": "a", "count": 1})
    return db, state, mutating


class Busy:
    """A thread that runs Python until stopped, at the switch interval given."""

    def __init__(self, interval):
        self.interval = interval

    def __enter__(self):
        self.previous = sys.getswitchinterval()
        if self.interval is not None:
            sys.setswitchinterval(self.interval)
            self.stop = threading.Event()
            self.thread = threading.Thread(target=self.spin, daemon=True)
            self.thread.start()
        return self

    def spin(self):
        n = 0
        while not self.stop.is_set():
            n += 1

    def __exit__(self, *_):
        if self.interval is not None:
            self.stop.set()
            self.thread.join()
        sys.setswitchinterval(self.previous)


def per_call(call, count):
    start = time.perf_counter()
    for _ in range(count):
        call()
    return (time.perf_counter() - start) / count * 1e6


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    folder = tempfile.mkdtemp(prefix="kvsb", dir="/tmp")
    paths = {mode: os.path.join(folder, str(n)) for n, mode in enumerate(["", "asks 1000"])}
    peers = [t.service_host(path, mode) for mode, path in paths.items()]
    try:
        def add(remote, _):
            return remote.pools.maths.add(1, 2)

        def count(remote, mutating):
            return remote.attachment_pools.stock.count(mutating)

        rows = [
            ("add", "", add, (2000, 200, 1000)),
            ("count (1 nested request)", "", count, (2000, 100, 500)),
            ("count (1000 nested requests)", "asks 1000", count, (20, 2, 4)),
        ]
        columns = [("alone", None), ("busy thread, 5 ms", 0.005), ("busy thread, 0.5 ms", 0.0005)]
        best = {}
        for _ in range(rounds):
            for name, mode, call, counts in rows:
                for (column, interval), n in zip(columns, counts):
                    # A connection of its own: the host ends one idle for 10 s.
                    remote = korvid.ServiceRemote.connect_local(paths[mode], korvid.Definitions())
                    kept = state_of(remote)
                    assert call(remote, kept[2]) in (1, 3)
                    with Busy(interval):
                        figure = per_call(lambda: call(remote, kept[2]), n)
                    remote.close()
                    key = (name, column)
                    best[key] = min(best.get(key, figure), figure)
        print(f"| {'call (us per call)':30} | " + " | ".join(f"{c:>20}" for c, _ in columns) + " |")
        print(f"|{'-' * 32}|" + "|".join("-" * 22 for _ in columns) + "|")
        for name, _, _, _ in rows:
            print(f"| {name:30} | " + " | ".join(f"{best[(name, c)]:20.1f}" for c, _ in columns) + " |")
    finally:
        for peer in peers:
            t.stop_peer(peer)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()

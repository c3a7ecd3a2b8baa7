"""Remote commit databases from Python, next to the C++ figures of the same
operations measured in the same run (build/korvid_bench_remote, started by
this script): commit_mutations and commit-data reads on a local file, and on
served files over a UNIX socket and over loopback TCP. The servers run in
this process (korvid.CommitDatabaseServer, its client threads outside the
interpreter lock). Each figure is the sum over 5 rounds that take turns, so
a busy moment of the machine falls on every column, as the C++ program does;
the Python side and the C++ program then take turns twice, and each cell
shows the better of its two runs.

    PYTHONPATH=build/korvid_python /usr/bin/python3 tools/korvid_bench_remote.py [COUNT]
    (default 10000)
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

import korvid

ROUNDS = 5
HERE = os.path.dirname(os.path.abspath(__file__))
NATIVE = os.path.join(HERE, "..", "build", "korvid_bench_remote")
INVALID = korvid.ValueCommitId.INVALID


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return str(probe.getsockname()[1])


class Server:
    """A served file and the thread that steps its server."""

    def __init__(self, path, listening):
        self.cancelation = korvid.Cancelation()
        self.server = korvid.CommitDatabaseServer(path, listening, korvid.LoggerNull().logging(), self.cancelation)
        self.server.start()
        self.running = True
        self.thread = threading.Thread(target=self.drive, daemon=True)
        self.thread.start()

    def drive(self):
        # A False step (an accept that failed) leaves the server serving.
        while self.running:
            self.server.step(1)

    def stop(self):
        self.running = False
        self.server.finish_before(5)


def bench_definitions():
    definitions = korvid.Definitions()
    space = korvid.NameSpace(korvid.ValueUUId("6b6f7276-6964-0000-0000-0000000000c1"), "Bench")
    item = definitions.create_concept(space, "Item")
    definitions.create_attachment(space, "texts", item, korvid.Type.STRING)
    return definitions.const()


def instance(n):
    return korvid.ValueUUId("01000000-0000-0000-%04x-%012x" % ((n >> 48) & 0xFFFF, n & 0xFFFFFFFFFFFF))


class Side:
    def __init__(self, database):
        self.database = database
        database.extend_definitions(bench_definitions())
        self.texts = database.definitions().attachments()[0]
        self.storage = database.commit_databasing()
        self.made = []

    def commit(self, i):
        state = korvid.CommitMutableState(korvid.CommitStateBuilder.state(self.database, INVALID))
        state.attachment_mutating().set(self.texts, self.texts.create_key(instance(i)), "text %d" % i)
        self.made.append(self.database.commit_mutations("c%d" % i, state))

    def read(self, i):
        if self.storage.commit_data(self.made[i % len(self.made)]) is None:
            raise RuntimeError("a commit went missing")


def alternate(count, columns):
    sums = [0.0] * len(columns)
    chunk = count // ROUNDS
    start_index = 0
    for _ in range(ROUNDS):
        for c, column in enumerate(columns):
            start = time.perf_counter()
            for i in range(start_index, start_index + chunk):
                column(i)
            sums[c] += time.perf_counter() - start
        start_index += chunk
    return sums


def native_rows(count):
    """The C++ rows by operation name: (local, UNIX, TCP) in microseconds."""
    if not os.path.exists(NATIVE):
        return {}
    out = subprocess.run([NATIVE, str(count), "commits"], capture_output=True, text=True, timeout=3600).stdout
    rows = {}
    for line in out.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) == 5 and cells[1].isdigit():
            rows[cells[0]] = (float(cells[2]), float(cells[3].split()[0]), float(cells[4].split()[0]))
    return rows


def python_rows(count):
    """The Python rows by operation name: (local, UNIX, TCP) in microseconds."""
    folder = tempfile.mkdtemp(prefix="kvbench", dir="/tmp")
    try:
        for name in ("local.kcdb", "unix.kcdb", "tcp.kcdb"):
            korvid.CommitDatabase.create(os.path.join(folder, name), documentation="bench").close()
        path = os.path.join(folder, "s")
        port = free_port()
        servers = [Server(os.path.join(folder, "unix.kcdb"), korvid.Socket.create_passive_local(path)),
                   Server(os.path.join(folder, "tcp.kcdb"), korvid.Socket.create_passive_inet("127.0.0.1", port))]
        sides = [Side(korvid.CommitDatabase.open(os.path.join(folder, "local.kcdb"))),
                 Side(korvid.CommitDatabase.connect_local(path)),
                 Side(korvid.CommitDatabase.connect("127.0.0.1", port))]
        python = {"commitMutations": alternate(count, [side.commit for side in sides]),
                  "commitData reads": alternate(count, [side.read for side in sides])}
        for side in sides:
            side.database.close()
        for server in servers:
            server.stop()
        return {name: tuple(total * 1e6 / count for total in sums) for name, sums in python.items()}
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def better(first, second):
    """Each cell the smaller of its two runs."""
    return {name: tuple(min(a, b) for a, b in zip(first[name], second.get(name, first[name]))) for name in first}


def main(count):
    python, native = python_rows(count), native_rows(count)
    python, native = better(python_rows(count), python), better(native_rows(count), native)
    print("| %-18s | %6s | %-5s | %12s | %12s | %10s |" % ("operation", "count", "where", "Python us", "C++ us",
                                                           "Python/C++"))
    print("|%s|%s|%s|%s|%s|%s|" % ("-" * 20, "-" * 8, "-" * 7, "-" * 14, "-" * 14, "-" * 12))
    for name, figures in python.items():
        for column, where in enumerate(("local", "UNIX", "TCP")):
            ours = figures[column]
            theirs = native.get(name, (None,) * 3)[column]
            print("| %-18s | %6d | %-5s | %12.2f | %12s | %10s |" % (
                name, count, where, ours, "%.2f" % theirs if theirs else "-",
                "%.2fx" % (ours / theirs) if theirs else "-"))


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 10000)

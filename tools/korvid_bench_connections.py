"""Short connections to a commit database server in a process of its own,
COUNT in a row, each a connect over a UNIX socket, one request (commit_ids)
and a close: the time per connection and the server's resident memory before
and after, with and without a library of 16 MiB of thread-local data loaded
in the server once it started (as a program's plugin would be; built here
with the system's C compiler). The two servers take turns for ROUNDS rounds,
so a busy moment of the machine falls on both; each cell shows the median of
the rounds.

    PYTHONPATH=build/korvid_python /usr/bin/python3 tools/korvid_bench_connections.py [COUNT]
    (default 10000)
"""
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import korvid

ROUNDS = 3

# Steps until its standard input closes; loads the library given once started.
SERVER = """
import ctypes, select, sys, korvid
socket = korvid.Socket.create_passive_local(sys.argv[2])
server = korvid.CommitDatabaseServer(sys.argv[1], socket, korvid.LoggerNull().logging(), korvid.Cancelation())
server.start()
if sys.argv[3]:
    library = ctypes.CDLL(sys.argv[3])
print("started", flush=True)
while not select.select([sys.stdin], [], [], 0)[0]:
    server.step(1)
server.finish_before(5)
"""

LARGE = "__thread unsigned char large[16 << 20];\nunsigned char* large_at(void) { return large; }\n"


def resident(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    return 0


def one_round(database, folder, library, count):
    """(microseconds per connection, resident MiB before, resident MiB after)."""
    address = os.path.join(folder, "s")
    server = subprocess.Popen([sys.executable, "-c", SERVER, database, address, library],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        if not select.select([server.stdout], [], [], 20)[0] or server.stdout.readline() != b"started\n":
            raise RuntimeError("the server did not start")
        korvid.CommitDatabase.connect_local(address).close()
        before = resident(server.pid)
        start = time.perf_counter()
        for _ in range(count):
            database_client = korvid.CommitDatabase.connect_local(address)
            database_client.commit_ids()
            database_client.close()
        elapsed = time.perf_counter() - start
        after = resident(server.pid)
    finally:
        server.stdin.close()
        server.wait(timeout=30)
        if os.path.exists(address):
            os.remove(address)
    return elapsed * 1e6 / count, before / 2**20, after / 2**20


def main(count):
    folder = tempfile.mkdtemp(prefix="kvconn", dir="/tmp")
    try:
        database = os.path.join(folder, "served.kcdb")
        korvid.CommitDatabase.create(database, documentation="bench").close()
        source = os.path.join(folder, "large.c")
        with open(source, "w") as out:
            out.write(LARGE)
        library = os.path.join(folder, "liblarge.so")
        subprocess.run([shutil.which("cc") or "gcc", "-shared", "-fPIC", "-o", library, source], check=True)
        rows = {"without the library": [], "beside the library": []}
        for _ in range(ROUNDS):
            rows["without the library"].append(one_round(database, folder, "", count))
            rows["beside the library"].append(one_round(database, folder, library, count))
        print("| %-20s | %6s | %13s | %19s | %18s |" % ("server", "count", "us/connection", "resident before MiB",
                                                        "resident after MiB"))
        print("|%s|%s|%s|%s|%s|" % ("-" * 22, "-" * 8, "-" * 15, "-" * 21, "-" * 20))
        for name, runs in rows.items():
            median = [statistics.median(run[i] for run in runs) for i in range(3)]
            print("| %-20s | %6d | %13.1f | %19.1f | %18.1f |" % (name, count, *median))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 10000)

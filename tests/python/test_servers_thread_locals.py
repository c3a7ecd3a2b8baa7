"""A commit database server beside a module of the process's own with
thread-local data that no client thread uses (loaded by ctypes once the
server started, as a program's plugin would be): its idle peers cost what
they cost without it, and the room they took is given back once they leave.
The server runs in a process of its own, whose resident memory is read from
/proc. Every wait is bounded."""
import os
import shutil
import socket as sockets
import subprocess
import sys
import time

import pytest

import korvid
from korvid_served import LogLines, free_port

# The server, stepping until its standard input closes; the module given is
# loaded once it started.
BESIDE = """
import ctypes, select, sys, time, korvid
socket = korvid.Socket.create_passive_inet("127.0.0.1", sys.argv[2])
logger = korvid.LoggerReport()
server = korvid.CommitDatabaseServer(sys.argv[1], socket, logger.logging(), korvid.Cancelation())
server.start()
if sys.argv[3]:
    module = ctypes.CDLL(sys.argv[3])
shown, deadline = 0, time.monotonic() + 60
while time.monotonic() < deadline and not select.select([sys.stdin], [], [], 0)[0]:
    server.step(0)
    time.sleep(0.005)
    lines = logger.messages()
    for line in lines[shown:]:
        print(repr(line), flush=True)
    shown = len(lines)
print(repr("Finished %d" % server.finish_before(5)), flush=True)
"""

# 16 MiB of thread-local data: glibc allocates a thread's copy at that
# thread's first use of it.
LARGE = "__thread unsigned char large[16 << 20];\nunsigned char* large_at(void) { return large; }\n"

PEERS = 64


def compiled(tmp_path, name, source):
    """A shared library built from C source, or a skip where no compiler is."""
    compiler = shutil.which("cc") or shutil.which("gcc")
    if compiler is None:
        pytest.skip("no C compiler to build the module")
    (tmp_path / f"{name}.c").write_text(source)
    library = tmp_path / f"lib{name}.so"
    # Without the sanitizers a sanitized run preloads, whose leak check fails the compiler.
    plain = {key: value for key, value in os.environ.items() if key != "LD_PRELOAD"}
    subprocess.run([compiler, "-shared", "-fPIC", "-o", str(library), str(tmp_path / f"{name}.c")], check=True,
                   env=plain)
    return str(library)


def resident(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    raise AssertionError("no VmRSS")


def each_logged(log, text, count):
    """Whether `count` more of the server's lines hold `text`."""
    return all(log.next_with(text, 20) is not None for _ in range(count))


def idle_peers_cost(database, module):
    """The server's resident memory per idle peer, while PEERS of them wait,
    and what stays of it once they left: (per peer, kept), in bytes."""
    port = free_port()
    server = subprocess.Popen([sys.executable, "-c", BESIDE, database, port, module],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    log = LogLines(server)
    peers = []
    try:
        assert log.next_with(f"Waiting at 127.0.0.1:{port}") is not None
        # A first peer, so that what the process keeps anyway is counted in the start.
        sockets.create_connection(("127.0.0.1", int(port)), timeout=10).close()
        assert each_logged(log, ":Loop Ended", 1)
        before = resident(server.pid)
        for _ in range(PEERS):
            peers.append(sockets.create_connection(("127.0.0.1", int(port)), timeout=10))
        assert each_logged(log, ":Loop Started", PEERS), "the peers were not all served"
        serving = resident(server.pid)
        for peer in peers:
            peer.close()
        assert each_logged(log, ":Loop Ended", PEERS), "the peers' threads did not all end"
        # An ended thread is joined at the next step, and its stack goes then.
        time.sleep(0.2)
        left = resident(server.pid)
    finally:
        for peer in peers:
            peer.close()
        server.stdin.close()
        server.wait(timeout=15)
    assert log.next_with("Finished") == "Finished 0"
    return (serving - before) / PEERS, left - before


def test_idle_peers_beside_a_module_with_large_thread_local_data_cost_what_they_use(tmp_path):
    database = str(tmp_path / "served.db")
    korvid.CommitDatabase.create(database).close()
    module = compiled(tmp_path, "large", LARGE)
    alone, _ = idle_peers_cost(database, "")
    beside, kept = idle_peers_cost(database, module)
    assert beside - alone < 1 << 20, f"{beside / 2**20:.2f} MiB a peer beside the module, {alone / 2**20:.2f} alone"
    assert kept < 64 << 20, f"{kept / 2**20:.1f} MiB kept once the peers left"

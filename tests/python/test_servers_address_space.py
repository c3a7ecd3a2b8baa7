"""Commit database servers under a limit of their address space, in a
process of their own: peers that connect and send a length alone take their
room, a peer they have none for is closed alone with a line naming it, they
never end for want of room, and once the peers leave an honest client is
served. Skipped under the sanitizers, which reserve address space of their
own. Every wait is bounded."""
import ast
import os
import random
import re
import resource
import select
import signal
import socket as sockets
import struct
import subprocess
import sys
import time

import pytest

import korvid
from korvid_served import LogLines, free_port
from korvid_shop import zero_blob_id

Error = korvid.KorvidError

pytestmark = pytest.mark.skipif("libasan" in os.environ.get("LD_PRELOAD", ""),
                                reason="the sanitizers reserve address space of their own")


LIMITED_SERVER = """
import signal, sys, time, korvid
socket = korvid.Socket.create_passive_inet("127.0.0.1", sys.argv[2])
logger = korvid.LoggerReport()
cancelation = korvid.Cancelation()
server = korvid.CommitDatabaseServer(sys.argv[1], socket, logger.logging(), cancelation)
for number in (signal.SIGINT, signal.SIGTERM):
    signal.signal(number, lambda *_: cancelation.cancel())
server.start()
wait = int(sys.argv[3])
shown, deadline = 0, time.monotonic() + 90
while not cancelation.requested() and time.monotonic() < deadline:
    # A step that raises ends the server, as it would end any driver.
    server.step(wait)
    try:
        # Short steps: what a client thread logs is shown at the next one.
        if not wait:
            time.sleep(0.005)
        lines = logger.messages()
        for line in lines[shown:]:
            print(repr(line), flush=True)
        shown = len(lines)
    except (MemoryError, korvid.KorvidError):
        pass  # the driver's own room (std::bad_alloc); the lines wait for a later step
running = server.finish_before(5)
for line in logger.messages()[shown:]:
    print(repr(line), flush=True)
print(repr("Finished %d" % running), flush=True)
"""


def start_limited_server(database, step_wait):
    """The server of LIMITED_SERVER on a free port, once it waits; its log lines."""
    port = free_port()
    server = subprocess.Popen([sys.executable, "-c", LIMITED_SERVER, database, port, str(step_wait)],
                              stdout=subprocess.PIPE)
    log = LogLines(server)
    assert log.next_with("Waiting at ") == f"CRI:Waiting at 127.0.0.1:{port}"
    return server, port, log


def limit_address_space(pid, room):
    """Limits the process's address space to what it maps now and `room` bytes more."""
    with open(f"/proc/{pid}/statm") as statm:
        mapped = int(statm.read().split()[0]) * os.sysconf("SC_PAGE_SIZE")
    resource.prlimit(pid, resource.RLIMIT_AS, (mapped + room, resource.RLIM_INFINITY))


def stop_limited_server(server, log):
    """The lines not read yet, once it stopped."""
    server.send_signal(signal.SIGINT)
    os.set_blocking(server.stdout.fileno(), True)
    out, _ = server.communicate(timeout=15)
    return [ast.literal_eval(line) for line in (log.pending + out).decode().splitlines()]


def database_of_zeros(path, size):
    """A commit database whose one blob is `size` zero bytes: a file each
    served client maps whole."""
    korvid.CommitDatabase.create(path).close()
    layout = korvid.BlobLayout("uchar", 1)
    storage = korvid.CommitDatabase.open(path).commit_databasing()
    zeros = zero_blob_id(layout, size)
    assert storage.create_zero_blob(zeros, layout, size)
    assert storage.freeze_blob(zeros)
    storage.close()
    return zeros


def closed(peer, seconds=0.1):
    """Whether the server closed the connection (a reset: it never read
    what the peer sent)."""
    peer.settimeout(seconds)
    try:
        return peer.recv(1) == b""
    except ConnectionResetError:
        return True
    except TimeoutError:
        return False


def ended(server, seconds=5):
    """The server's exit status once it ended within `seconds`, or None."""
    try:
        return server.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        return None


def served_after_them(port, zeros, size, context=""):
    """An honest client, served once the peers left (their threads end
    meanwhile), that reads the file's blob to its end."""
    deadline = time.monotonic() + 20
    while True:
        try:
            honest = korvid.CommitDatabase.connect("127.0.0.1", port).commit_databasing()
            assert honest.blob_ids() == {zeros}
            assert bytes(honest.read_blob(zeros, 16, size - 16)) == bytes(16)
            return honest
        except Error:
            assert time.monotonic() < deadline, f"{context}no client is served after the others left"
            time.sleep(0.1)


def test_a_server_under_an_address_space_limit_refuses_the_clients_it_has_no_room_for(tmp_path):
    """Peers that connect and send a length alone take the server's room;
    the one it has none for is closed alone, logged with its peer and the
    cause; once they leave an honest client is served; the server lives
    throughout."""
    database = str(tmp_path / "limited.db")
    layout, size = korvid.BlobLayout("uchar", 1), 64 << 20
    zeros = database_of_zeros(database, size)
    server, port, log = start_limited_server(database, 0)
    peers = []
    try:
        limit_address_space(server.pid, 768 << 20)
        refusal = None
        while refusal is None and len(peers) < 400:
            peer = sockets.create_connection(("127.0.0.1", int(port)), timeout=10)
            peers.append(peer)
            # A length, and nothing after it.
            peer.sendall(struct.pack(">Q", 1 << 20))
            name = f"[127.0.0.1:{peer.getsockname()[1]}]"
            line = log.next_with(name)
            assert server.poll() is None, f"the server ended at peer {len(peers)}"
            if line is None:
                # Nothing said of it: served (a line may find no room
                # either), never closed.
                assert not closed(peer), f"peer {len(peers)} closed without a line naming it"
            elif not line.endswith(":Loop Started"):
                refusal = line
        assert refusal is not None, f"{len(peers)} peers taken under the limit"
        # The peer, then why it was refused.
        assert re.fullmatch(r"(CRI:\*Client Error\*\n|WNG:Client thread ended on error: |WNG:)"
                            r"\[127\.0\.0\.1:\d+\]:.{8,}", refusal, re.S), refusal
        # Its connection alone is closed.
        assert closed(peers[-1], 10) and not any(closed(peer, 0.01) for peer in peers[:-1])
        assert server.poll() is None
        for peer in peers:
            peer.close()
        honest = served_after_them(port, zeros, size)
        blob = korvid.ValueBlob(bytes(range(256)) * 4096)
        blob_id = korvid.ValueBlobId(layout, blob)
        assert honest.create_blob(blob_id, layout, blob)
        assert bytes(honest.read_blob(blob_id, 1 << 20, 0)) == bytes(blob)
        honest.close()
        assert server.poll() is None
    finally:
        for peer in peers:
            peer.close()
        last = stop_limited_server(server, log)[-1:]
    assert last == ["Finished 0"]


# Peers that come in waves, one every 5 to 10 ms, each sending only the
# length of a 2 GiB message, against a limit that leaves room for about 30
# of them and a fraction: what a peer may take is a 1 MiB stack, a 64 MiB
# malloc arena and a map of the whole file. Each margin is a server of its
# own; KORVID_LARGE_TESTS=1 tries more margins, each twice.
WAVES = (50, 150, 300)
MARGINS = (30.05, 30.15, 30.3)
MORE_MARGINS = (30.05, 30.1, 30.15, 30.2, 30.3, 30.5, 31.0) * 2


def test_a_server_under_an_address_space_limit_lives_through_waves_of_peers(tmp_path):
    """Whatever the pace of the peers, the server never ends for want of
    room: the peers it has none for are closed, the lines of their refusals
    naming them, and once they all leave an honest client is served."""
    database = str(tmp_path / "waves.db")
    size = 512 << 20
    zeros = database_of_zeros(database, size)
    peer_room = (1 << 20) + (64 << 20) + os.path.getsize(database)
    margins = MORE_MARGINS if os.environ.get("KORVID_LARGE_TESTS") == "1" else MARGINS
    try:
        for margin in margins:
            server, port, log = start_limited_server(database, 1)
            peers, lines = [], []
            try:
                limit_address_space(server.pid, int(margin * peer_room))
                for number, wave in enumerate(WAVES):
                    deadline = time.monotonic() + (2 if number else 0)
                    while time.monotonic() < deadline:
                        time.sleep(0.1)
                        lines += log.ready()
                    assert server.poll() is None, f"margin {margin}: the server ended ({server.returncode})"
                    for _ in range(wave):
                        try:
                            peer = sockets.create_connection(("127.0.0.1", int(port)), timeout=10)
                        except OSError:
                            code = ended(server)
                            assert code is None, f"margin {margin}: the server ended ({code}) before peer {len(peers) + 1}"
                            raise
                        peers.append(peer)
                        try:
                            peer.sendall(struct.pack(">Q", (1 << 31) - 1))
                        except OSError:
                            pass  # refused already
                        lines += log.ready()
                        assert server.poll() is None, \
                            f"margin {margin}: the server ended ({server.returncode}) at peer {len(peers)}"
                        time.sleep(random.uniform(0.005, 0.01))
                # An idle peer is never sent a byte: a readable one was closed.
                closed_peers = select.select(peers, [], [], 0)[0]
                assert closed_peers, f"margin {margin}: {len(peers)} peers taken under the limit"
                for peer in peers:
                    peer.close()
                served_after_them(port, zeros, size, f"margin {margin}: ").close()
                assert server.poll() is None
            finally:
                for peer in peers:
                    peer.close()
                lines += stop_limited_server(server, log)
            assert lines[-1] == "Finished 0", f"margin {margin}: {lines[-1]}"
            # The peers closed for want of room are named, each with the
            # cause (a line that finds no room itself is lost).
            refusal = r"(CRI:\*Client Error\*\n|WNG:Client thread ended on error: |WNG:)\[127\.0\.0\.1:\d+\]:"
            refusals = [line for line in lines if re.match(refusal, line)]
            assert refusals, f"margin {margin}: no refusal names a peer"
            for line in refusals:
                assert re.fullmatch(refusal + ".{8,}", line, re.S), line
    finally:
        # Half a gibibyte is not left to the kept temporary folders.
        os.remove(database)

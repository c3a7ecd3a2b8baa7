"""A commit database server for tests: served in this process on a UNIX
socket in a short temporary folder (or on 127.0.0.1 with a free port), its
step loop on threads that take turns, so that clients of the test reach it
while the server waits without the interpreter lock; and the log lines of a
server in a process of its own. Every wait is bounded."""
import ast
import contextlib
import os
import select
import shutil
import socket
import tempfile
import threading
import time

import korvid


# A client's request keeps the interpreter lock while it waits for the
# reply, so a client of this process whose connection is not accepted yet
# would keep a lone driver, its step just ended, from its next step: the
# drivers take turns at the server (one steps, the others wait for their
# turn without the lock), and one of them accepts that client meanwhile.
DRIVERS = 4


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return str(probe.getsockname()[1])


class Served:
    """Serves the commit database file at `path` until stop()."""

    def __init__(self, path, tcp=False, logger=None):
        self.folder = tempfile.mkdtemp(prefix="kv", dir="/tmp")
        if tcp:
            self.port = free_port()
            self.socket = korvid.Socket.create_passive_inet("127.0.0.1", self.port)
        else:
            self.address = os.path.join(self.folder, "s")
            self.socket = korvid.Socket.create_passive_local(self.address)
        self.tcp = tcp
        self.logger = logger or korvid.LoggerReport()
        self.cancelation = korvid.Cancelation()
        self.server = korvid.CommitDatabaseServer(path, self.socket, self.logger.logging(), self.cancelation)
        self.server.start()
        self._stop = threading.Event()
        self._drivers = [threading.Thread(target=self._drive, daemon=True) for _ in range(DRIVERS)]
        for driver in self._drivers:
            driver.start()

    def _drive(self):
        # A False step (an accept that failed) leaves the server serving.
        while not self._stop.is_set():
            self.server.step(1)

    def connect(self):
        if self.tcp:
            return korvid.CommitDatabase.connect("127.0.0.1", self.port)
        return korvid.CommitDatabase.connect_local(self.address)

    def wake(self):
        """Ends the wait of the current step with a client that leaves at once."""
        family = socket.AF_INET if self.tcp else socket.AF_UNIX
        with socket.socket(family) as client:
            client.settimeout(2)
            try:
                client.connect(("127.0.0.1", int(self.port)) if self.tcp else self.address)
            except OSError:
                pass

    def stop_driving(self):
        """Ends the step loops; the server still serves the clients it has."""
        self._stop.set()
        for _ in self._drivers:
            self.wake()
        for driver in self._drivers:
            driver.join(5)

    def stop(self):
        self.stop_driving()
        running = self.server.finish_before(5)
        shutil.rmtree(self.folder, ignore_errors=True)
        return running


def served_database(path):
    """A remote CommitDatabase over the file at path, and its Served."""
    served = Served(path)
    return served.connect(), served


KINDS = ["file", "memory", "remote"]


@contextlib.contextmanager
def database_of_kind(kind, shop, folder, name):
    """A commit database with the shop's definitions: in a file, in memory,
    or served from a file (which must then end with no client thread left)."""
    from korvid_history import new_database

    if kind != "remote":
        database = new_database(shop, str(folder / name) if kind == "file" else None)
        yield database
        database.close()
        return
    path = str(folder / name)
    korvid.CommitDatabase.create(path).close()
    database, served = served_database(path)
    database.extend_definitions(shop.const)
    try:
        yield database
    finally:
        database.close()
        assert served.stop() == 0


class LogLines:
    """The server's log lines, one repr() a line, read as they come."""

    def __init__(self, process):
        self.process, self.pending = process, b""
        os.set_blocking(process.stdout.fileno(), False)

    def next_with(self, text, seconds=10):
        deadline = time.monotonic() + seconds
        while True:
            while b"\n" in self.pending:
                line, self.pending = self.pending.split(b"\n", 1)
                message = ast.literal_eval(line.decode())
                if text in message:
                    return message
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.process.stdout], [], [], left)[0]:
                return None
            chunk = os.read(self.process.stdout.fileno(), 65536)
            if not chunk:
                return None
            self.pending += chunk

    def ready(self):
        """The lines already written, without waiting (a full pipe would
        stop the server's driver)."""
        while select.select([self.process.stdout], [], [], 0)[0]:
            chunk = os.read(self.process.stdout.fileno(), 65536)
            if not chunk:
                break
            self.pending += chunk
        *lines, self.pending = self.pending.split(b"\n")
        return [ast.literal_eval(line.decode()) for line in lines]

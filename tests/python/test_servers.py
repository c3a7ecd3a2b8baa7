"""Serving commit databases from Python and the process-level primitives
beside them: named semaphores and shared memory, passive sockets, the
cancellation flag, korvid.CommitDatabaseServer on a UNIX path and on
127.0.0.1, korvid.CommitDatabaseRemote, and what a client and a server see
when the other end is killed or stopped. Every wait is bounded."""
import ctypes
import os
import re
import resource
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import threading
import time
import uuid

import pytest

import korvid
from korvid_served import Served, free_port
from korvid_shop import resident_bytes, zero_blob_id

Error = korvid.KorvidError
HERE = os.path.dirname(os.path.abspath(__file__))
SERVE = os.path.join(HERE, "korvid_serve.py")


def unique(prefix):
    return f"/korvid_py_{prefix}_{os.getpid()}_{uuid.uuid4().hex[:8]}"


@pytest.fixture
def names():
    made = []

    def make(prefix):
        made.append(unique(prefix))
        return made[-1]

    yield make
    for name in made:
        korvid.Semaphore.unlink(name)
        korvid.SharedMemory.unlink(name)


@pytest.fixture
def folder():
    # UNIX socket paths hold 107 bytes at most: a short folder under /tmp.
    path = tempfile.mkdtemp(prefix="kv", dir="/tmp")
    yield path
    shutil.rmtree(path, ignore_errors=True)


@pytest.fixture
def database(tmp_path):
    path = str(tmp_path / "served.db")
    korvid.CommitDatabase.create(path).close()
    return path


# Semaphores and shared memory ------------------------------------------------

def test_semaphore_counts_and_names(names):
    name = names("sem")
    assert not korvid.Semaphore.exists(name)
    with pytest.raises(Error, match=r"the function sem_open failed with error No such file or directory \[open\]"):
        korvid.Semaphore.open(name)
    semaphore = korvid.Semaphore.create(name=name)
    assert semaphore.name() == name and korvid.Semaphore.exists(name)
    with pytest.raises(Error, match=r"the function sem_open failed with error File exists \[create\]"):
        korvid.Semaphore.create(name)
    at_zero = (r"the function sem_trywait failed with error Resource temporarily unavailable "
               r"\[Korvid.Semaphore\]\.")
    with pytest.raises(Error, match=at_zero):
        semaphore.try_wait()
    assert semaphore.post() is True
    other = korvid.Semaphore.open(name)
    assert other.try_wait() is True
    with pytest.raises(Error, match=at_zero):
        semaphore.try_wait()
    del semaphore, other
    assert korvid.Semaphore.exists(name)
    assert korvid.Semaphore.unlink(name) is True and korvid.Semaphore.unlink(name) is False
    assert not korvid.Semaphore.exists(name)


@pytest.mark.parametrize("call, error", [
    (lambda: korvid.Semaphore.create("/a\0b"), ValueError),
    (lambda: korvid.Semaphore.create(1), TypeError),
    (lambda: korvid.Semaphore.exists(None), TypeError),
    (lambda: korvid.SharedMemory.create("/x", "1"), TypeError),
    (lambda: korvid.SharedMemory.open("/a\0b", 1), ValueError),
    (lambda: korvid.Semaphore(), TypeError),
    (lambda: korvid.SharedMemory(), TypeError),
])
def test_refused_arguments(call, error):
    with pytest.raises(error):
        call()


def test_waiting_lets_other_threads_run(names):
    semaphore = korvid.Semaphore.create(names("sem"))
    poster = threading.Timer(0.05, semaphore.post)
    poster.start()
    start = time.monotonic()
    assert semaphore.wait() is True
    poster.join()
    assert time.monotonic() - start < 5


def test_a_signal_handler_that_raises_ends_a_wait(names):
    semaphore = korvid.Semaphore.create(names("sem"))

    def interrupt(*_):
        raise KeyboardInterrupt

    previous = signal.signal(signal.SIGALRM, interrupt)
    try:
        signal.setitimer(signal.ITIMER_REAL, 0.1)
        start = time.monotonic()
        with pytest.raises(KeyboardInterrupt):
            semaphore.wait()
        assert time.monotonic() - start < 2
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)
    assert semaphore.post() and semaphore.try_wait()


def test_shared_memory_regions(names):
    name = names("shm")
    region = korvid.SharedMemory.create(name, size=4096)
    assert (region.name(), region.size()) == (name, 4096)
    assert 0 <= region.fd() < 1 << 20 and region.fd() != 4096
    assert region.address() > 0
    other = korvid.SharedMemory.open(name, 4096)
    assert other.address() != region.address()
    ctypes.memmove(region.address(), b"korvid", 6)
    assert ctypes.string_at(other.address(), 6) == b"korvid"

    with pytest.raises(Error, match=r"\[create\]"):
        korvid.SharedMemory.create(name, 16)
    # A mapping past the end of the segment would fault on access: refused.
    with pytest.raises(Error, match="segment size 4096 is below the requested size 4097"):
        korvid.SharedMemory.open(name, 4097)
    assert korvid.SharedMemory.open(name, 16).size() == 16

    assert korvid.SharedMemory.exists(name)
    assert korvid.SharedMemory.unlink(name) is True and not korvid.SharedMemory.exists(name)
    assert korvid.SharedMemory.unlink(name) is False
    assert ctypes.string_at(other.address(), 6) == b"korvid"
    with pytest.raises(Error, match=r"No such file or directory \[open\]"):
        korvid.SharedMemory.open(name, 16)


# Sockets and the cancelation flag ------------------------------------------------

def test_passive_local_sockets(folder):
    path = os.path.join(folder, "s")
    socket = korvid.Socket.create_passive_local(socket_path=path)
    assert not socket.is_closed()
    assert stat.S_ISSOCK(os.stat(path).st_mode) and stat.S_IMODE(os.stat(path).st_mode) == 0o600
    socket.close()
    assert socket.is_closed()
    socket.close()
    assert os.path.exists(path)
    with pytest.raises(Error, match="Address already in use"):
        korvid.Socket.create_passive_local(path)


@pytest.mark.parametrize("path, message", [
    (lambda folder: os.path.join(folder, "missing", "s"), "No such file or directory"),
    # Never cut short to another path: 108 bytes are refused.
    (lambda folder: os.path.join(folder, "x" * (107 - len(folder))), "a UNIX socket path holds 107 at most"),
    (lambda folder: "", "the path is empty"),
])
def test_refused_local_paths(folder, path, message):
    with pytest.raises(Error, match=message):
        korvid.Socket.create_passive_local(path(folder))


def test_passive_inet_sockets():
    port = free_port()
    socket = korvid.Socket.create_passive_inet(host="127.0.0.1", service=port)
    assert not socket.is_closed()
    socket.close()
    assert socket.is_closed()
    for host, service in (("no-such-host.invalid", port), ("::1", port), ("127.0.0.1", "no-such-service")):
        with pytest.raises(Error):
            korvid.Socket.create_passive_inet(host, service)
    with pytest.raises(TypeError):
        korvid.Socket()


def test_cancelation_is_set_for_good():
    flag = korvid.Cancelation(1, x=2)
    assert flag.requested() is False
    assert flag.cancel() is None
    assert flag.requested() is True
    flag.cancel()
    assert flag.requested() is True


# The server --------------------------------------------------------------------

REENTRANT = ("a logger that calls back into Python (LoggerPrint, Logging.create) cannot serve a "
             "CommitDatabaseServer: clients are served on C++ threads that run outside the GIL. Use "
             "LoggerConsole, LoggerNull or LoggerReport.")


class Sink:
    def log(self, level, message):
        pass


@pytest.mark.parametrize("logging", [lambda: korvid.LoggerPrint().logging(), lambda: korvid.Logging.create(Sink())])
def test_loggers_that_call_python_are_refused(folder, database, logging):
    socket = korvid.Socket.create_passive_local(os.path.join(folder, "s"))
    with pytest.raises(TypeError) as refused:
        korvid.CommitDatabaseServer(database, socket, logging(), korvid.Cancelation())
    assert str(refused.value) == REENTRANT
    # The logger is checked before the file.
    with pytest.raises(TypeError, match="cannot serve a CommitDatabaseServer"):
        korvid.CommitDatabaseServer(os.path.join(folder, "missing.db"), socket, logging(), korvid.Cancelation())
    korvid.CommitDatabaseServer(database, socket, korvid.LoggerConsole().logging(), korvid.Cancelation())


def test_files_that_are_no_commit_database_are_refused(folder, tmp_path):
    flat = str(tmp_path / "flat.db")
    korvid.Database.create(flat).close()
    socket = korvid.Socket.create_passive_local(os.path.join(folder, "s"))
    for path in (flat, str(tmp_path / "missing.db")):
        with pytest.raises(Error, match=r"SQLiteTableCommitErrors:0:The SQL schema of .* is not compatible with "
                                        r"commit \[make\]"):
            korvid.CommitDatabaseServer(path, socket, korvid.LoggerNull().logging(), korvid.Cancelation())


@pytest.mark.parametrize("call, error", [
    (lambda server: server.step("1"), TypeError),
    (lambda server: server.step(timeout_in_sec=2 ** 31), OverflowError),
    (lambda server: server.finish_before(), TypeError),
    (lambda server: server.finish_before(-2 ** 31 - 1), OverflowError),
])
def test_refused_driver_arguments(folder, database, call, error):
    server = korvid.CommitDatabaseServer(database, korvid.Socket.create_passive_local(os.path.join(folder, "s")),
                                         korvid.LoggerNull().logging(), korvid.Cancelation())
    with pytest.raises(error):
        call(server)


def test_the_lifecycle_of_a_server(folder, database):
    path = os.path.join(folder, "s")
    socket = korvid.Socket.create_passive_local(path)
    logger = korvid.LoggerReport()
    cancelation = korvid.Cancelation()
    server = korvid.CommitDatabaseServer(database_path=database, socket=socket, logging=logger.logging(),
                                         cancelation=cancelation)
    assert server.start() is None
    assert logger.messages() == [f"CRI:Waiting at {path}"]
    assert server.step(0) is True and server.step() is True
    assert server.finish_before(0) == 0
    assert cancelation.requested() and socket.is_closed()
    assert server.step(0) is False
    assert logger.messages()[-1].startswith("CRI:*Client Error*\n")
    assert server.finish() is None


@pytest.fixture(params=["unix", "tcp"])
def served(request, database):
    serving = Served(database, tcp=request.param == "tcp")
    yield serving
    serving.stop()


def test_remote_commit_databases(served, database):
    remote = (korvid.CommitDatabaseRemote.connect("127.0.0.1", service=served.port) if served.tcp
              else korvid.CommitDatabaseRemote.connect_local(socket_path=served.address))
    assert not remote.is_closed()
    assert isinstance(remote.ping(), float) and remote.ping() > 0
    for size in (0, -5, 1):
        assert remote.upload_speed(size) > 0 and remote.download_speed(size=size) > 0
    with pytest.raises(OverflowError):
        remote.upload_speed(2 ** 31)
    view = remote.commit_databasing()
    assert view is not remote.commit_databasing()
    facade = korvid.CommitDatabase(view)
    assert facade.path() == database and facade.commit_ids() == set()
    with pytest.raises(TypeError):
        korvid.CommitDatabase(remote)
    remote.close()
    assert remote.is_closed() and view.is_closed()
    for call in (remote.ping, remote.upload_speed, remote.download_speed):
        with pytest.raises(Error, match="CommitDatabasingErrors:0:The connection to the server is closed."):
            call()
    with pytest.raises(TypeError):
        korvid.CommitDatabaseRemote()


def test_facade_factories_reach_the_server(served, database):
    remote = served.connect()
    assert remote.path() == database and remote.documentation() == "not documented."
    assert remote.in_memory() is False
    remote.close()


def test_connecting_where_nobody_listens(folder):
    with pytest.raises(Error, match="Connection refused|No such file"):
        korvid.CommitDatabase.connect_local(os.path.join(folder, "nobody"))
    with pytest.raises(Error, match="Connection refused"):
        korvid.CommitDatabaseRemote.connect("127.0.0.1", free_port())
    with pytest.raises(Error, match="a UNIX socket path holds 107 at most"):
        korvid.CommitDatabaseRemote.connect_local("/tmp/" + "x" * 110)


def test_finish_ends_idle_clients_within_the_timeout(database):
    serving = Served(database)
    clients = [serving.connect() for _ in range(3)]
    assert [client.commit_ids() for client in clients] == [set()] * 3
    serving.stop_driving()
    start = time.monotonic()
    serving.server.finish()
    assert time.monotonic() - start < 3
    # The server closed each connection: a clear error, never a hang.
    for client in clients:
        with pytest.raises(Error):
            client.commit_ids()
    assert serving.stop() == 0


def test_a_cancelation_ends_every_client_at_its_next_wait(database):
    serving = Served(database)
    client = serving.connect()
    assert client.commit_ids() == set()
    serving.cancelation.cancel()
    time.sleep(1.5)
    with pytest.raises(Error):
        client.commit_ids()
    assert serving.stop() == 0


def settled(logger, reader, seconds=5):
    """The count of lines once all that `reader` asked so far is traced: a
    server traces a request after its reply, and a connection's in order."""
    def uuids():
        return sum(":CallUUId" in line for line in logger.messages())
    before = uuids()
    reader.uuid()
    deadline = time.monotonic() + seconds
    while uuids() == before:
        assert time.monotonic() < deadline
        time.sleep(0.01)
    return len(logger.messages())


def exchanges_until(logger, start, last, seconds=5):
    """The requests a server traced from line `start` on, up to the first
    request whose name starts with `last` (its trace comes after its reply)."""
    deadline = time.monotonic() + seconds
    while True:
        names = [line.split(":", 3)[3].split("(")[0].split(" ")[0] for line in logger.messages()[start:]
                 if line.startswith("DBG:[")]
        if any(name.startswith(last) for name in names):
            return names[:next(i for i, name in enumerate(names) if name.startswith(last)) + 1]
        assert time.monotonic() < deadline, names
        time.sleep(0.01)


def test_read_blob_is_one_request_of_the_size_asked(database):
    serving = Served(database)
    try:
        facade = serving.connect()
        stored = facade.create_blob_from_buffer(bytes(range(100)))
        remote = korvid.CommitDatabaseRemote.connect_local(serving.address)
        for reader in (facade, facade.commit_databasing(), remote.commit_databasing()):
            start = settled(serving.logger, reader)
            assert reader.read_blob(stored, 4, 10).encoded() == bytes(range(10, 14))
            # A size past the blob is the server's refusal, without memory taken here.
            before = resident_bytes()
            with pytest.raises(Error, match=r"SQLiteTableBlobErrors:31:invalid size 1073741824 at offset 0"):
                reader.read_blob(stored, 2 ** 30, 0)
            assert resident_bytes() - before < 100 << 20
            reader.uuid()
            assert exchanges_until(serving.logger, start, "CallUUId") == ["CallReadBlob"] * 2 + ["CallUUId"]
        remote.close()
        facade.close()
    finally:
        assert serving.stop() == 0


def test_a_clients_database_opens_as_it_connects_without_waiting_for_a_lock(database):
    serving = Served(database)
    try:
        early = korvid.CommitDatabaseRemote.connect_local(serving.address)
        early.ping()  # answered once its database is open
        holder = serving.connect().commit_databasing()
        holder.begin_transaction("Exclusive")
        late = korvid.CommitDatabaseRemote.connect_local(serving.address)
        # Far below the busy timeout of a statement; the late client's ping
        # never waits for its database either.
        for call, answer in [(early.commit_databasing().in_transaction, False),
                             (early.commit_databasing().path, database), (late.ping, None)]:
            start = time.monotonic()
            result = call()
            assert time.monotonic() - start < 3
            assert answer is None or result == answer
        holder.rollback()
        # The late client's database is opened by its next request.
        assert late.commit_databasing().commit_ids() == set() == early.commit_databasing().commit_ids()
        for client in (early, late, holder):
            client.close()
    finally:
        assert serving.stop() == 0
    assert not [line for line in serving.logger.messages() if line.startswith("WNG:")]


def client_errors(serving):
    return [line for line in serving.logger.messages() if line.startswith("WNG:")]


def test_a_client_whose_database_cannot_be_opened_is_closed_and_may_connect_again(database):
    serving = Served(database)
    os.rename(database, database + ".moved")
    try:
        remote = korvid.CommitDatabaseRemote.connect_local(serving.address)
        # Its thread logs why, then closes the connection: not even the ping
        # is answered.
        deadline = time.monotonic() + 10
        while not client_errors(serving):
            assert time.monotonic() < deadline, "the client's thread logged nothing"
            time.sleep(0.02)
        with pytest.raises(Error):
            remote.ping()
        remote.close()
        # Once the cause is gone, the client that connects again is served.
        os.rename(database + ".moved", database)
        again = serving.connect()
        assert again.commit_ids() == set()
        again.close()
    finally:
        if os.path.exists(database + ".moved"):
            os.rename(database + ".moved", database)
        assert serving.stop() == 0
    failures = client_errors(serving)
    assert len(failures) == 1 and failures[0].startswith("WNG:Client thread ended on error: ")
    assert "no such file " + database in failures[0]


# Processes killed or stopped mid-call ----------------------------------------------

def start_server(database, where, kind="unix", seconds=60, descriptors=None):
    """The server in a process of its own; `descriptors` limits its open files."""
    def limit():
        if descriptors is not None:
            resource.setrlimit(resource.RLIMIT_NOFILE, (descriptors, descriptors))

    process = subprocess.Popen([sys.executable, SERVE, database, kind, where, str(seconds)], stdout=subprocess.PIPE,
                               text=True, env=dict(os.environ), preexec_fn=limit)
    line = process.stdout.readline()
    assert line.startswith("Waiting at "), line
    return process


def stopped(process, seconds=10):
    """Stops the process: SIGSTOP takes effect after the signal is sent, so
    this waits, bounded in time, until every thread of it shows it stopped."""
    process.send_signal(signal.SIGSTOP)
    deadline = time.monotonic() + seconds
    while True:
        states = []
        for task in os.listdir(f"/proc/{process.pid}/task"):
            try:
                with open(f"/proc/{process.pid}/task/{task}/stat") as stat_file:
                    states.append(stat_file.read().rsplit(")", 1)[1].split()[0])
            except FileNotFoundError:
                pass  # a thread that ended meanwhile
        if states and all(state == "T" for state in states):
            return
        assert time.monotonic() < deadline, f"the process did not stop: {states}"
        time.sleep(0.005)


CLIENT = """
import sys, korvid
remote = korvid.CommitDatabaseRemote.connect_local(sys.argv[1])
print("connected", flush=True)
while True:
    remote.download_speed(10)
"""


def test_a_client_killed_mid_call_leaves_the_server_serving(database, folder):
    where = os.path.join(folder, "s")
    server = start_server(database, where)
    try:
        client = subprocess.Popen([sys.executable, "-c", CLIENT, where], stdout=subprocess.PIPE, text=True,
                                  env=dict(os.environ))
        assert client.stdout.readline() == "connected\n"
        time.sleep(0.3)
        client.kill()
        client.wait(5)
        remote = korvid.CommitDatabase.connect_local(where)
        assert remote.commit_ids() == set() and remote.path() == database
        remote.close()
    finally:
        server.send_signal(signal.SIGINT)
        out, _ = server.communicate(timeout=10)
    assert out == "Finished 0\n" and server.returncode == 0


FINISHING_SERVER = """
import signal, sys, time, korvid
socket = korvid.Socket.create_passive_local(sys.argv[2])
logger = korvid.LoggerReport()
cancelation = korvid.Cancelation()
server = korvid.CommitDatabaseServer(sys.argv[1], socket, logger.logging(), cancelation)
signal.signal(signal.SIGINT, lambda *_: cancelation.cancel())
server.start()
print("waiting", flush=True)
deadline = time.monotonic() + 120
while not cancelation.requested() and time.monotonic() < deadline:
    server.step(1)
print("running", server.finish_before(1), flush=True)
start = time.monotonic()
server.finish()
print("finished", time.monotonic() - start, flush=True)
"""

READER = """
import sys, korvid
remote = korvid.CommitDatabase.connect_local(sys.argv[1])
blob_id = korvid.ValueBlobId.try_parse(sys.argv[2])
print("reading", flush=True)
remote.read_blob(blob_id, int(sys.argv[3]), 0)
print("read", flush=True)
"""


def test_a_client_stopped_mid_read_keeps_no_writer_out_and_finish_does_not_wait_for_it(database, folder):
    """A client stopped 0.05 s into a read of 1 GiB (reserved zero bytes,
    frozen: the server reads no more of them than the sockets take): another
    client's writes succeed at once, finish_before counts its thread as
    running, and finish ends it with the client still stopped."""
    if not enough_disk(database, 3 << 30):
        pytest.skip("fewer than 3 GiB free for a blob of 1 GiB")
    size = 1 << 30
    layout = korvid.BlobLayout("uchar", 1)
    large = korvid.ValueBlobId(layout, korvid.ValueBlob(b"stands for a gibibyte of zeros"))
    storage = korvid.CommitDatabase.open(database).commit_databasing()
    assert storage.create_zero_blob(large, layout, size) and storage.freeze_blob(large)
    storage.close()
    where = os.path.join(folder, "s")
    server = subprocess.Popen([sys.executable, "-c", FINISHING_SERVER, database, where], stdout=subprocess.PIPE,
                              text=True, env=dict(os.environ))
    reader = None
    try:
        assert server.stdout.readline() == "waiting\n"
        reader = subprocess.Popen([sys.executable, "-c", READER, where, large.encoded(), str(size)],
                                  stdout=subprocess.PIPE, text=True, env=dict(os.environ))
        assert reader.stdout.readline() == "reading\n"
        time.sleep(0.05)
        stopped(reader)
        # The server fills the sockets, then waits to send more.
        time.sleep(0.5)
        assert reader.poll() is None
        writer = korvid.CommitDatabase.connect_local(where)
        start = time.monotonic()
        written = writer.create_blob_from_buffer(b"written beside a stopped reader")
        assert time.monotonic() - start < 5
        assert writer.read_blob(written, 4, 0).encoded() == b"writ"
        writer.close()
        server.send_signal(signal.SIGINT)
        out, _ = server.communicate(timeout=20)
    finally:
        if server.poll() is None:
            server.kill()
            server.communicate(timeout=10)
        state = None
        if reader is not None:
            with open(f"/proc/{reader.pid}/stat") as stat_file:
                state = stat_file.read().rsplit(")", 1)[1].split()[0]
            reader.kill()
            reader.communicate(timeout=10)
    lines = out.splitlines()
    assert lines[0] == "running 1"
    assert lines[1].startswith("finished ") and float(lines[1].split()[1]) < 3
    assert state == "T"


def test_a_server_killed_mid_call_gives_the_client_an_error(database, folder):
    where = os.path.join(folder, "s")
    server = start_server(database, where)
    remote = korvid.CommitDatabaseRemote.connect_local(where)
    outcome = {}

    def transfer():
        try:
            while True:
                remote.download_speed(10)
        except Error as error:
            outcome["error"] = str(error)

    caller = threading.Thread(target=transfer)
    caller.start()
    time.sleep(0.3)
    server.kill()
    server.wait(5)
    caller.join(10)
    assert not caller.is_alive() and "error" in outcome
    server.stdout.close()


@pytest.mark.parametrize("kind", ["unix", "tcp"])
def test_the_first_call_after_the_server_is_killed_meets_the_streams_end(database, folder, kind):
    """No byte of the reply came: over TCP the call ends at the stream's end,
    not at a token decoded from bytes that never came; over a UNIX path the
    request cannot be sent. A call answered first makes sure the server
    took the connection."""
    where = os.path.join(folder, "s") if kind == "unix" else str(free_port())
    server = start_server(database, where, kind)
    try:
        remote = (korvid.CommitDatabaseRemote.connect_local(where) if kind == "unix"
                  else korvid.CommitDatabaseRemote.connect("127.0.0.1", where))
        storage = remote.commit_databasing()
        storage.uuid()
    finally:
        server.kill()
        server.wait(5)
        server.stdout.close()
    with pytest.raises(Error) as raised:
        storage.uuid()
    if kind == "unix":
        assert "send failed with error Broken pipe" in str(raised.value)
    else:
        assert str(raised.value).endswith(":StreamErrors:2:Prematurely reached the end of the stream [readUUId].")


def test_ctrl_c_stops_a_python_server_within_its_timeout(database):
    port = free_port()
    server = start_server(database, port, "tcp")
    remote = korvid.CommitDatabase.connect("127.0.0.1", port)
    assert remote.commit_ids() == set()
    start = time.monotonic()
    server.send_signal(signal.SIGINT)
    out, _ = server.communicate(timeout=10)
    assert time.monotonic() - start < 5
    assert out == "Finished 0\n"
    with pytest.raises(Error):
        remote.commit_ids()


# Hostile peers ------------------------------------------------------------------------
# Requests that cost a peer little, each against a server in a process of its
# own: the server refuses what it cannot answer, neither spins nor takes
# memory for it, and goes on serving.

def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat_file:
        fields = stat_file.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_resident_bytes(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    raise AssertionError("no VmHWM line")


DESCRIPTORS = 64


def exhaust_descriptors(where, pid):
    """Connects until the server, out of descriptors, accepts no more; its
    clients are served meanwhile, and new ones once others leave."""
    import socket as sockets
    served = [korvid.CommitDatabase.connect_local(where) for _ in range(2)]
    raw, refused_since, deadline = [], None, time.monotonic() + 30
    while len(raw) < 10 * DESCRIPTORS and time.monotonic() < deadline:
        client = sockets.socket(sockets.AF_UNIX)
        client.setblocking(False)
        try:
            client.connect(where)
        except BlockingIOError:
            # The backlog is full: the server accepts no more.
            client.close()
            refused_since = refused_since or time.monotonic()
            if time.monotonic() - refused_since > 1.5:
                break
            time.sleep(0.02)
            continue
        raw.append(client)
        refused_since = None
    assert refused_since is not None, len(raw)
    assert len(os.listdir(f"/proc/{pid}/fd")) >= DESCRIPTORS - 2
    time.sleep(1)
    assert [database.commit_ids() for database in served] == [set(), set()]
    # The others leave. The server still accepts those of them waiting in
    # its backlog, each with its own database open, so a client it accepts
    # meanwhile may meet the limit in its open: that client's connection is
    # closed, and it connects again.
    for client in raw:
        client.close()
    late, deadline = None, time.monotonic() + 20
    while late is None:
        try:
            late = korvid.CommitDatabase.connect_local(where)
        except Error:
            assert time.monotonic() < deadline, "the server serves no client after others left"
            time.sleep(0.05)
    assert late.commit_ids() == set()
    for database in served + [late]:
        database.close()


BLOB_SIZES = (1_080_000_000, 1_080_000_001)


def store_blobs_past_the_cap(database):
    """Two stored zero blobs whose bytes together pass the largest message."""
    if not enough_disk(database, 3 * sum(BLOB_SIZES)):
        pytest.skip("fewer than 7 GB free for blobs past the largest message")
    layout = korvid.BlobLayout("uchar", 1)
    assert zero_blob_id(layout, 5) == korvid.ValueBlobId(layout, korvid.ValueBlob(bytes(5)))
    storage = korvid.CommitDatabase.open(database).commit_databasing()
    for size in BLOB_SIZES:
        blob_id = zero_blob_id(layout, size)
        assert storage.create_zero_blob(blob_id, layout, size) and storage.freeze_blob(blob_id)
    storage.close()


def ask_blob_datas_past_the_cap(where, pid):
    """A request of a hundred bytes for every blob: refused with the cap's
    error before a byte is read."""
    storage = korvid.CommitDatabase.connect_local(where).commit_databasing()
    ids = storage.blob_ids()
    assert sorted(info.size() for info in storage.blob_infos(ids)) == list(BLOB_SIZES)
    with pytest.raises(Error, match=r"Korvid.RPCMessageWriter:RPCMessageErrors:0:message size (\d+) is greater than "
                                    r"2147483647 \[send\]\.") as refused:
        storage.blob_datas(ids)
    assert int(str(refused.value).split("message size ")[1].split()[0]) > sum(BLOB_SIZES)
    assert storage.blob_datas(set()) == []
    storage.close()


def freeze_bytes_of_another_id(where, pid):
    """A reservation written with bytes that are not its id's is not frozen."""
    storage = korvid.CommitDatabase.connect_local(where).commit_databasing()
    layout = korvid.BlobLayout("uchar", 1)
    reserved = korvid.ValueBlobId(layout, korvid.ValueBlob(b"abc"))
    assert storage.create_zero_blob(reserved, layout, 3)
    storage.write_blob(reserved, korvid.ValueBlob(b"xyz"), 0)
    with pytest.raises(Error, match=r"GeneralErrors:0:The content does not match the id " + reserved.encoded() +
                                    r" \[freezeBlob\]\."):
        storage.freeze_blob(reserved)
    assert storage.blob_info(reserved) is None
    storage.write_blob(reserved, korvid.ValueBlob(b"abc"), 0)
    assert storage.freeze_blob(reserved) and storage.blob(reserved).encoded() == b"abc"
    storage.close()


def use_the_stream_of_another_connection(where, pid):
    """A stream is written, closed and deleted only through the connection
    that created it: to another, it is a stream id the server does not hold."""
    creator = korvid.CommitDatabase.connect_local(where).commit_databasing()
    other = korvid.CommitDatabase.connect_local(where).commit_databasing()
    layout = korvid.BlobLayout("uchar", 1)
    data = b"stream-bytes-genuine"
    genuine = korvid.ValueBlobId(layout, korvid.ValueBlob(data))
    sid = creator.blob_stream_create(layout, len(data))
    creator.blob_stream_write(sid, korvid.ValueBlob(data), 0)

    def answer(call, stream_id):
        try:
            call(stream_id)
            return "accepted"
        except Error as error:
            return str(error).replace(stream_id.encoded(), "<id>")

    for call, unknown in [
        (lambda s: other.blob_stream_write(s, korvid.ValueBlob(b"STREAM-BYTES-HOSTILE"), 0),
         r":GeneralErrors:0:The stream \{<id>\} was not created on this connection \[blobStreamWrite\]\."),
        (lambda s: other.blob_stream_close(s, genuine), r":GeneralErrors:0:The stream \{<id>\} was not created on"),
        (lambda s: other.blob_stream_delete(s), r"^accepted$"),
    ]:
        expected = answer(call, korvid.ValueUUId.create())
        assert re.search(unknown, expected), expected
        assert answer(call, sid) == expected
    creator.blob_stream_close(sid, genuine)
    assert creator.blob(genuine).encoded() == data == other.blob(genuine).encoded()
    creator.close()
    other.close()


def enough_disk(path, needed):
    return shutil.disk_usage(os.path.dirname(path)).free > needed


LYING_SIZE = 2_147_483_600


def store_a_row_holding_less_than_its_size(database):
    """A blob of 100 bytes whose size column says 2,147,483,600, as a
    damaged file may."""
    import sqlite3
    layout = korvid.BlobLayout("uchar", 1)
    blob = korvid.ValueBlob(bytes(range(100)))
    storage = korvid.CommitDatabase.open(database).commit_databasing()
    assert storage.create_blob(korvid.ValueBlobId(layout, blob), layout, blob)
    storage.close()
    file = sqlite3.connect(database)
    with file:
        assert file.execute("UPDATE kr_blob SET size=? WHERE size=100", (LYING_SIZE,)).rowcount == 1
    file.close()


def read_by_a_lying_size(where, pid):
    """Each served read of the row is refused before memory of the size its
    column claims is taken."""
    storage = korvid.CommitDatabase.connect_local(where).commit_databasing()
    (blob_id,) = storage.blob_ids()
    assert storage.blob_info(blob_id).size() == LYING_SIZE
    mismatch = r"SQLiteErrors:40:Blob size mismatch .* required 2147483600, got 100 \[{}\]"
    refusals = [
        (lambda: storage.read_blob(blob_id, LYING_SIZE, 0), mismatch.format("read")),
        (lambda: storage.read_blob(blob_id, LYING_SIZE - 100, 100), r"SQLiteTableBlobErrors:31:invalid offset 100 "),
        (lambda: storage.read_blob(blob_id, 5000, 0), mismatch.format("read")),
        (lambda: storage.blob(blob_id), mismatch.format("get")),
        (lambda: storage.blob_datas({blob_id}), r"RPCMessageErrors:0:message size \d+ is greater than 2147483647"),
    ]
    for read, refusal in refusals:
        with pytest.raises(Error, match=refusal):
            read()
    storage.close()


@pytest.mark.parametrize("attack, prepare, descriptors", [
    pytest.param(exhaust_descriptors, None, DESCRIPTORS, id="out of descriptors"),
    pytest.param(ask_blob_datas_past_the_cap, store_blobs_past_the_cap, None, id="blob datas past the cap"),
    pytest.param(freeze_bytes_of_another_id, None, None, id="a reservation of another id's bytes"),
    pytest.param(use_the_stream_of_another_connection, None, None, id="the stream of another connection"),
    pytest.param(read_by_a_lying_size, store_a_row_holding_less_than_its_size, None, id="a lying size column"),
])
def test_hostile_peers_leave_the_server_serving(database, folder, attack, prepare, descriptors):
    if descriptors is not None and "libasan" in os.environ.get("LD_PRELOAD", ""):
        # UBSan checks a new object's vtable through a pipe it opens: with
        # every descriptor taken it cannot, and stops the server on a sound
        # object.
        pytest.skip("a sanitized server has no descriptor left for its sanitizer")
    if prepare is not None:
        prepare(database)
    where = os.path.join(folder, "s")
    server = start_server(database, where, descriptors=descriptors)
    try:
        peak, cpu = peak_resident_bytes(server.pid), cpu_seconds(server.pid)
        attack(where, server.pid)
        # A server that spins, or reads what it refuses, spends seconds here.
        spent, grown = cpu_seconds(server.pid) - cpu, peak_resident_bytes(server.pid) - peak
        print(f"server: {spent:.2f} s of CPU, peak resident memory grown by {grown / 2 ** 20:.1f} MiB")
        assert spent < 1.0
        assert grown < 100 << 20
        after = korvid.CommitDatabase.connect_local(where)
        assert after.commit_ids() == set()
        after.close()
    finally:
        server.send_signal(signal.SIGINT)
        out, _ = server.communicate(timeout=10)
        # Gigabytes of blobs are not left to the kept temporary folders.
        if prepare is not None:
            os.remove(database)
    assert out == "Finished 0\n"


# Synchronizing a local database with a served one ------------------------------------

@pytest.mark.skipif(not hasattr(korvid, "CommitSynchronizer"), reason="the synchronizer's class is not built in")
@pytest.mark.parametrize("mode", ["Push", "Fetch", "Sync"])
def test_sync_between_a_local_and_a_served_database(tmp_path, mode):
    from korvid_history import INVALID, Shop, commit, order

    shop = Shop()
    served_path = str(tmp_path / "served.db")
    korvid.CommitDatabase.create(served_path).close()
    serving = Served(served_path)
    try:
        remote = serving.connect()
        local = korvid.CommitDatabase.create(str(tmp_path / "local.db"))
        for database in (local, remote):
            database.extend_definitions(shop.const)
        ours = commit(local, INVALID, "ours", [(shop.orders, shop.orders.create_key(), order("ours", 1))])
        theirs = commit(remote, INVALID, "theirs", [(shop.orders, shop.orders.create_key(), order("theirs", 2))])
        # Fetch copies into the target what only the source holds, Push the
        # other way round, Sync both: local to served, served to local, both.
        synchronizer = korvid.CommitSynchronizer(local.commit_databasing(), remote.commit_databasing(), mode)
        assert synchronizer.sync().need_transmit()
        both = {ours, theirs}
        expected = {"Fetch": ({ours}, both), "Push": (both, {theirs}), "Sync": (both, both)}[mode]
        assert (local.commit_ids(), remote.commit_ids()) == expected
        reader = korvid.CommitDatabase.connect_local(serving.address)
        assert reader.commit_ids() == expected[1]
        reader.close()
        remote.close()
        local.close()
    finally:
        assert serving.stop() == 0


# Ctrl-C during a wait ------------------------------------------------------------------

from korvid_interrupt import ctrl_c_after  # noqa: E402


def raw_client(where, tcp=False):
    """A connection made without korvid, bounded in its own waits."""
    import socket as sockets
    client = sockets.socket(sockets.AF_INET if tcp else sockets.AF_UNIX)
    client.settimeout(2)
    client.connect(("127.0.0.1", int(where)) if tcp else where)
    return client


def test_ctrl_c_ends_the_waits_of_the_server(folder, database):
    path = os.path.join(folder, "s")
    server = korvid.CommitDatabaseServer(database, korvid.Socket.create_passive_local(path),
                                         korvid.LoggerNull().logging(), korvid.Cancelation())
    server.start()
    with ctrl_c_after():
        server.step(20)
    assert server.step(0) is True
    # Another thread's step holds the server: the driver's calls wait for it.
    stepper = threading.Thread(target=server.step, args=(5,))
    stepper.start()
    time.sleep(0.05)
    for call in (server.start, lambda: server.step(0), lambda: server.finish_before(0), server.finish):
        with ctrl_c_after():
            call()
    raw_client(path).close()
    stepper.join(5)
    assert not stepper.is_alive()
    # A client whose request comes a byte at a time holds its thread (each
    # byte within the second the server waits for the next).
    assert server.step(0) is True
    client = raw_client(path)
    assert server.step(5) is True
    client.sendall((1000).to_bytes(8, "big"))
    trickling = threading.Event()

    def trickle():
        while not trickling.wait(0.2):
            client.sendall(b"\0")

    trickler = threading.Thread(target=trickle)
    trickler.start()
    try:
        time.sleep(0.3)
        for call in (server.finish, lambda: server.finish_before(20)):
            with ctrl_c_after():
                call()
    finally:
        trickling.set()
        trickler.join(5)
    client.close()
    server.finish()
    assert server.finish_before(0) == 0


# Each call on the remote implementation (its measurements) or on the facade;
# the sends of many bytes are interrupted once they wait (their bytes are
# made first, which takes time of its own on a loaded machine).
@pytest.mark.parametrize("on, call, delay", [
    ("remote", lambda remote: remote.ping(), 0.1),
    ("remote", lambda remote: remote.upload_speed(20), 0.6),
    ("remote", lambda remote: remote.download_speed(100), 0.1),
    ("facade", lambda facade: facade.commit_ids(), 0.1),
    ("facade", lambda facade: facade.create_blob(korvid.BlobLayout("uchar", 1), korvid.ValueBlob(b"x" * (8 << 20))),
     0.6),
])
def test_ctrl_c_ends_a_call_to_a_stopped_server(database, folder, on, call, delay):
    where = os.path.join(folder, "s")
    server = start_server(database, where)
    try:
        target = (korvid.CommitDatabaseRemote.connect_local(where) if on == "remote"
                  else korvid.CommitDatabase.connect_local(where))
        stopped(server)
        with ctrl_c_after(delay):
            call(target)
        # The connection went with the call: the next one says so, never
        # reading the reply the server still owes.
        server.send_signal(signal.SIGCONT)
        assert target.is_closed()
        with pytest.raises(Error, match="closed"):
            call(target)
        other = korvid.CommitDatabase.connect_local(where)
        assert other.commit_ids() == set()
        other.close()
    finally:
        server.send_signal(signal.SIGCONT)
        server.send_signal(signal.SIGINT)
        server.communicate(timeout=10)


@pytest.mark.parametrize("kind", ["unix", "tcp"])
def test_ctrl_c_ends_a_connect_to_a_stopped_server(database, folder, kind):
    where = os.path.join(folder, "s") if kind == "unix" else free_port()
    server = start_server(database, where, kind)
    waiting = []
    try:
        stopped(server)
        # The listener's backlog full, the next connection waits.
        import socket as sockets
        for _ in range(40):
            client = sockets.socket(sockets.AF_UNIX if kind == "unix" else sockets.AF_INET)
            client.setblocking(False)
            waiting.append(client)
            try:
                client.connect(where if kind == "unix" else ("127.0.0.1", int(where)))
            except (BlockingIOError, InterruptedError):
                if kind == "unix":
                    break
        with ctrl_c_after():
            if kind == "unix":
                korvid.CommitDatabase.connect_local(where)
            else:
                korvid.CommitDatabase.connect("127.0.0.1", where)
    finally:
        for client in waiting:
            client.close()
        server.send_signal(signal.SIGCONT)
        server.send_signal(signal.SIGINT)
        server.communicate(timeout=10)


@pytest.mark.parametrize("connect", [
    lambda where: korvid.Database.connect_local("alpha", where),
    lambda where: korvid.DatabaseRemote.databases_local(where),
    lambda where: korvid.ServiceRemote.connect_local(where, korvid.Definitions()),
])
def test_ctrl_c_ends_a_connect_to_a_silent_peer(folder, connect):
    import socket as sockets
    where = os.path.join(folder, "silent")
    with sockets.socket(sockets.AF_UNIX) as listening:
        listening.bind(where)
        listening.listen(4)
        with ctrl_c_after():
            connect(where)


class HostilePeer:
    """A peer on a UNIX path, in a process of its own (a remote call may
    keep the interpreter lock while it waits), that answers the requests of
    one connection with the payloads given, one each, then waits for its
    client to close."""

    def __init__(self, where, payloads):
        import multiprocessing
        import socket as sockets
        self.listening = sockets.socket(sockets.AF_UNIX)
        self.listening.bind(where)
        self.listening.listen(1)
        self.process = multiprocessing.get_context("fork").Process(target=self.answer, args=(payloads,))
        self.process.start()

    def answer(self, payloads):
        import socket as sockets
        peer, _ = self.listening.accept()
        with peer:
            peer.settimeout(10)
            for payload in payloads:
                length = struct.unpack(">Q", peer.recv(8, sockets.MSG_WAITALL))[0]
                peer.recv(length, sockets.MSG_WAITALL)
                peer.sendall(struct.pack(">Q", len(payload)) + payload)
            peer.recv(1)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.listening.close()
        self.process.join(20)
        if self.process.is_alive():
            self.process.kill()
            self.process.join(5)


def reply_payload(kind, body):
    """The payload of a reply: its kind as a UUId, then its body as a blob."""
    return b"\x0d" + uuid.UUID(kind).bytes + b"\x0f" + struct.pack("<Q", len(body)) + body


def test_a_reply_that_would_build_past_the_largest_message_is_refused(folder):
    """A peer answers databases_local with a vector of texts whose count is
    as large as its 64 MiB body: its slots alone would take 2 GiB, more than
    16 times the body. The client refuses it before it takes the room."""
    where = os.path.join(folder, "hostile")
    count = 64 << 20
    body = b"\x04" + struct.pack("<Q", count) + bytes(count)
    with HostilePeer(where, [reply_payload("667205eb-1a75-4a6d-bb6e-c0065c42af94", body)]):  # ReturnVectorOfString
        with pytest.raises(Error, match=r"Korvid\.StreamReadingHelper:GeneralErrors:0:the memory a decode of "
                                        f"{len(body)} bytes builds exceeds its limit of {16 * len(body)} bytes "
                                        r"\[readVectorOfString\]\.$"):
            korvid.DatabaseRemote.databases_local(where)


def test_a_reply_of_absent_commit_datas_is_refused_before_its_objects_are_made(folder):
    """A peer answers commit_datas with a valid vector of a million absent
    commit datas, 2 bytes each: with the object the module would make of
    each, it would build 46 times its bytes. The client refuses it within 16
    times them, before the vector is made, and its next call is answered."""
    where = os.path.join(folder, "hostile")
    count = 1 << 20
    body = b"\x04" + struct.pack("<Q", count) + b"\x00\x00" * count
    kind = "61848ea0-be00-421e-a0d0-555554cb13fe"  # ReturnVectorOfCommitData
    few = b"\x04" + struct.pack("<Q", 3) + b"\x00\x00" * 3
    with HostilePeer(where, [reply_payload(kind, body), reply_payload(kind, few)]):
        remote = korvid.CommitDatabaseRemote.connect_local(where)
        storage = remote.commit_databasing()
        with pytest.raises(Error, match=r"Korvid\.StreamReadingHelper:GeneralErrors:0:the memory a decode of "
                                        f"{len(body)} bytes builds exceeds its limit of {16 * len(body)} bytes "
                                        r"\[readVectorOfCommitData\]\.$"):
            storage.commit_datas()
        assert len(storage.commit_datas()) == 3
        remote.close()


# Exits while a call waits without the interpreter lock ------------------------------

# The daemon thread's wait ends as the interpreter finalizes: taking the
# interpreter lock back then must not end the process with an abort.
SEMAPHORE_AT_EXIT = """
import sys, threading, time
import korvid
name, delay = sys.argv[1], float(sys.argv[2])
semaphore = korvid.Semaphore.create(name)
korvid.Semaphore.unlink(name)
started = threading.Event()
def wait():
    started.set()
    semaphore.wait()
threading.Thread(target=wait, daemon=True).start()
started.wait()
time.sleep(delay)
semaphore.post()
"""


def test_a_program_that_ends_while_a_semaphore_wait_ends_exits_cleanly(names):
    from korvid_exits import failed_runs
    runs = [[names("exit"), str(0.001 * (n % 20))] for n in range(60)]
    assert failed_runs(SEMAPHORE_AT_EXIT, runs) == []


# Forks ------------------------------------------------------------------------------

# A child that used its copy of the connection would send over the parent's
# socket and read the parent's replies (or the parent the child's).
@pytest.mark.parametrize("connect, storage", [
    (korvid.CommitDatabase.connect_local, lambda remote: remote),
    (korvid.CommitDatabaseRemote.connect_local, lambda remote: remote.commit_databasing()),
], ids=["CommitDatabase", "CommitDatabaseRemote"])
def test_a_forked_child_finds_the_connection_closed_and_the_parent_keeps_it(database, folder, connect, storage):
    from korvid_exits import seen_in_child
    where = os.path.join(folder, "s")
    server = start_server(database, where)
    try:
        remote = connect(where)
        view = storage(remote)
        uuid = view.uuid()
        closed, error, call_seconds, close_seconds, still_closed = seen_in_child(remote, view.commit_ids)
        assert closed and still_closed
        assert error[1].endswith(":CommitDatabasingErrors:0:The connection to the server is closed."), error
        assert call_seconds < 1 and close_seconds < 1
        assert not remote.is_closed()
        assert view.uuid() == uuid and view.commit_ids() == set() and view.uuid() == uuid
        remote.close()
    finally:
        server.kill()
        server.wait(5)
        server.stdout.close()

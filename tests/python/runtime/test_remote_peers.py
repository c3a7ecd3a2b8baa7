"""Remote flat databases and remote services from Python, against the
project's test doubles of those peers (korvid_testing starts them in this
process, on UNIX sockets in a short temporary folder): the repository server
of named flat databases and a service host with a stateless pool (maths:
add, fail, length) and an attachment pool (stock: count reads, edit writes,
sneak reads and tries to write, vanish closes the connection mid-call)."""
import gc
import os
import shutil
import sys
import tempfile
import threading
import time

import pytest

import korvid
import korvid_testing as t

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from korvid_interrupt import ctrl_c_after  # noqa: E402

Error = korvid.KorvidError
T = korvid.Type
SHOP = korvid.NameSpace(korvid.ValueUUId("6b6f7276-6964-0000-0000-000000000001"), "Shop")
ONE = korvid.ValueUUId("00000000-0000-0000-0000-000000000001")


@pytest.fixture
def folder():
    path = tempfile.mkdtemp(prefix="kv", dir="/tmp")
    yield path
    shutil.rmtree(path, ignore_errors=True)


# Remote flat databases ------------------------------------------------------------

class Shop:
    def __init__(self):
        self.definitions = d = korvid.Definitions()
        self.party = d.create_concept(SHOP, "Party")
        self.name = d.create_attachment(SHOP, "name", self.party, T.STRING)
        self.const = d.const()


@pytest.fixture
def repository(folder):
    path = os.path.join(folder, "r")
    peer = t.repository_server(path, ["alpha", "beta"])
    yield path, peer
    t.stop_peer(peer)


def test_listing_the_databases_of_a_server(repository, folder):
    path, _ = repository
    assert korvid.DatabaseRemote.databases_local(path) == ["alpha", "beta"]
    assert korvid.Database.databases_local(socket_path=path) == ["alpha", "beta"]
    with pytest.raises(Error):
        korvid.DatabaseRemote.databases_local(os.path.join(folder, "nobody"))
    # Without a service the default one is asked, where nothing listens here.
    with pytest.raises(Error, match="54322"):
        korvid.DatabaseRemote.databases("127.0.0.1")
    with pytest.raises(Error, match="6000"):
        korvid.Database.databases("127.0.0.1", service="6000")


def flat_operations(db, shop):
    """The same operations on a local and on a remote database: what each returned."""
    key = shop.name.create_key(ONE)
    seen = [db.definitions_hexdigest() == shop.const.hexdigest(), db.extend_definitions(shop.const).count()]
    db.begin_transaction("Immediate")
    seen.append(db.in_transaction())
    seen.append(db.set(shop.name, key, "Alice"))
    blob_id = db.create_blob(korvid.BlobLayout("uchar", 1), korvid.ValueBlob(b"korvid"))
    db.commit()
    seen += [db.has(shop.name, key), db.get(shop.name, key).unwrap() == "Alice", len(db.keys(shop.name)),
             bytes(db.read_blob(blob_id, 3, 2)), db.blob_ids() == {blob_id}, db.definitions_hexdigest()]
    db.begin_transaction()
    seen.append(db.delete(shop.name, key))
    db.rollback()
    seen += [db.has(shop.name, key), db.in_transaction()]
    with pytest.raises(Error) as refused:
        db.begin_transaction("Exclusive")
        db.extend_definitions(shop.const)
    db.rollback()
    seen.append(str(refused.value).split(":", 3)[2:])
    return seen


def test_a_remote_flat_database_does_what_a_local_one_does(repository):
    path, peer = repository
    shop = Shop()
    local_db = korvid.Database.create_in_memory()
    local_db.extend_definitions(shop.const)
    local = flat_operations(local_db, shop)
    # A connection keeps the definitions it found when it opened the database.
    first = korvid.Database.connect_local("alpha", path)
    assert first.extend_definitions(shop.const).count() > 0
    assert first.definitions_hexdigest() != shop.const.hexdigest()
    first.close()
    remote_db = korvid.Database.connect_local("alpha", path)
    assert flat_operations(remote_db, shop) == local
    assert "CallSetInAttachment" in t.peer_received(peer)
    remote_db.close()
    assert remote_db.is_closed()


def test_the_remote_implementation(repository):
    path, _ = repository
    remote = korvid.DatabaseRemote.connect_local(database="beta", socket_path=path)
    view = remote.databasing()
    assert type(view) is korvid.Databasing and view is not remote.databasing()
    assert view.codec_name() == "StreamBinary" and not remote.is_closed()
    remote.close()
    assert remote.is_closed() and view.is_closed()
    closed = ":Korvid.DatabaseRemoteRPCSideClient:GeneralErrors:0:The connection to the server is closed.$"
    for call in (view.codec_name, view.blob_ids):
        with pytest.raises(Error, match=closed):
            call()
    with pytest.raises(Error, match="gamma"):
        korvid.DatabaseRemote.connect_local("gamma", path)
    with pytest.raises(TypeError):
        korvid.DatabaseRemote()


def test_a_stopped_server_gives_a_clear_error(repository):
    path, peer = repository
    db = korvid.Database.connect_local("alpha", path)
    assert db.blob_ids() == set()
    t.stop_peer(peer)
    with pytest.raises(Error):
        db.blob_ids()


# Remote services ------------------------------------------------------------------

@pytest.fixture
def host(folder):
    path = os.path.join(folder, "h")
    peer = t.service_host(path)
    yield path, peer
    t.stop_peer(peer)


@pytest.fixture
def service(host):
    path, _ = host
    caller = korvid.Definitions()
    remote = korvid.ServiceRemote.connect_local(path, caller)
    yield remote
    remote.close()


def test_connecting_learns_the_description(host, folder):
    path, _ = host
    caller = korvid.Definitions()
    with pytest.raises(TypeError):
        korvid.ServiceRemote.connect_local(path, caller.const())
    remote = korvid.ServiceRemote.connect_local(socket_path=path, definitions=caller)
    assert [a.identifier() for a in caller.const().attachments()] == ["Store::Item.stock"]
    assert type(remote.definitions()) is korvid.DefinitionsConst
    assert [pool.name() for pool in remote.function_pools()] == ["maths"]
    assert [pool.name() for pool in remote.attachment_function_pools()] == ["stock"]
    assert type(remote.to_ktl_definitions()) is korvid.KTLDefinitions
    assert isinstance(remote.peername(), str) and isinstance(remote.sockname(), str)
    with pytest.raises(Error, match="Connection refused|No such file"):
        korvid.ServiceRemote.connect_local(os.path.join(folder, "nobody"), caller)
    with pytest.raises(Error):
        korvid.ServiceRemote.connect("127.0.0.1", "1", caller)
    with pytest.raises(TypeError):
        korvid.ServiceRemote()


def test_pools_by_name_and_by_uuid(service):
    pool = service.function_pools()[0]
    assert (pool.name(), pool.documentation()) == ("maths", "sums")
    assert pool.uuid() == korvid.ValueUUId("6b6f7276-6964-0000-0000-0000000000b1")
    by_name = service.function_pool_funcs("maths")
    by_id = service.function_pool_funcs(pool_id_or_name=pool.uuid())
    assert type(by_name) is type(by_id) is korvid.ServiceRemoteFunctionPoolFunctions
    assert by_name.add(2, 3) == by_id.add(2, 3) == 5
    assert service.function_pool_funcs("nope") is None and service.attachment_function_pool_funcs("maths") is None
    assert type(service.attachment_function_pool_funcs("stock")) is korvid.ServiceRemoteAttachmentFunctionPoolFunctions
    with pytest.raises(TypeError, match="^pool_id_or_name must be str or uuid, not int$"):
        service.function_pool_funcs(1)


def test_lookup_containers(service):
    pools = service.pools
    assert dir(pools) == ["maths"] and dir(service.attachment_pools) == ["stock"]
    assert dir(pools.maths) == ["add", "fail", "length"]
    assert dir(service.attachment_pools.stock) == ["count", "edit", "sneak", "vanish"]
    assert type(pools.maths["add"]) is korvid.ServiceRemoteFunction
    with pytest.raises(AttributeError):
        pools.nope
    with pytest.raises(AttributeError):
        pools.maths.nope
    with pytest.raises(ValueError, match="^'nope' is not a registered function$"):
        pools.maths["nope"]
    with pytest.raises(TypeError, match="^key must be str, not int$"):
        pools.maths[1]
    with pytest.raises(TypeError):
        pools["maths"]
    with pytest.raises(AttributeError):
        service.pools = None


@pytest.mark.parametrize("call, error, message", [
    (lambda maths: maths.add(1), TypeError, r"^add\(\) takes 2 argument\(s\) but 1 were given$"),
    (lambda maths: maths.add(1, 2, 3), TypeError, r"^add\(\) takes 2 argument\(s\) but 3 were given$"),
    (lambda maths: maths.add(1, "x"), Error, r"add\.argument\.b"),
    (lambda maths: maths.length(5), Error, r"length\.argument\.text"),
])
def test_refused_calls_send_nothing(host, service, call, error, message):
    _, peer = host
    sent = len(t.peer_received(peer))
    with pytest.raises(error, match=message):
        call(service.pools.maths)
    assert len(t.peer_received(peer)) == sent


def test_calls_and_their_errors(service):
    maths = service.pools.maths
    assert maths.add(40, 2) == 42
    # Keywords are neither counted nor converted.
    assert maths.add(40, 2, ignored=True) == 42
    with pytest.raises(TypeError, match=r"^add\(\) takes 2 argument\(s\) but 0 were given$"):
        maths.add(a=1, b=2)
    assert maths.length("héllo") == 6
    with pytest.raises(KeyError, match="no such thing"):
        maths.fail()
    assert repr(maths.add) == "add(a: int64, b: int64) -> int64\nadds"
    assert repr(maths.fail) == "fail() -> int64"


def test_declarations_and_what_callables_hold(service):
    pool = service.function_pools()[0]
    declaration = pool.query("add")
    assert type(declaration) is korvid.ServiceRemoteFunctionPoolFunction and not callable(declaration)
    assert repr(declaration) == "add(a: int64, b: int64) -> int64" and declaration.documentation() == "adds"
    assert pool.query(func_name="nope") is None
    with pytest.raises(Error, match=r"FunctionErrors:1:unregistered function nope\."):
        pool.check("nope")
    assert [repr(d) for d in pool.functions()] == [repr(pool.check(name)) for name in ("add", "fail", "length")]
    add = service.pools.maths.add
    assert type(add.service()) is korvid.ServiceRemote and add.service() is not service
    assert add.pool().uuid() == pool.uuid()
    assert repr(add.function().prototype()) == repr(declaration.prototype())


class Caller:
    """A caller's commit state holding the stock document of key 1."""

    def __init__(self, service):
        self.db = korvid.CommitDatabase.create_in_memory()
        self.db.extend_definitions(service.definitions())
        self.stock = self.db.definitions().attachments()[0]
        self.key = self.stock.create_key(ONE)
        state = korvid.CommitMutableState(korvid.CommitStateBuilder.initial_state(self.db))
        self.state = state
        self.mutating = state.attachment_mutating()
        self.mutating.set(self.stock, self.key, {"label": "a", "count": 1})

    def count(self):
        return int(self.mutating.get(self.stock, self.key).unwrap().count)


def test_attachment_functions_read_and_write_the_callers_state(service):
    caller = Caller(service)
    stock = service.attachment_pools.stock
    assert stock.count(caller.mutating) == 1
    # A reading function takes any getting view.
    assert stock.count(caller.mutating.attachment_getting()) == 1
    assert stock.edit(caller.mutating, 7) == 1 and caller.count() == 7
    # A reading function cannot change the caller's documents.
    assert stock.sneak(caller.mutating) == 1 and caller.count() == 7
    with pytest.raises(Error, match="the service closed the connection during the call of vanish."):
        stock.vanish(caller.mutating)


@pytest.mark.parametrize("call, message", [
    (lambda stock, caller: stock.count(), r"^count\(\) takes 1 argument\(s\) but 0 were given$"),
    (lambda stock, caller: stock.edit(caller.mutating), r"^edit\(\) takes 2 argument\(s\) but 1 were given$"),
    (lambda stock, caller: stock.count(5),
     r"^count\(attachmentGetting: attachmentGetting\) -> int64: arg one must be attachmentGetting$"),
    (lambda stock, caller: stock.edit(caller.mutating.attachment_getting(), 7),
     r"^edit\(attachmentMutating: attachmentMutating, n: int64\) -> int64: arg one must be attachmentMutating$"),
    (lambda stock, caller: stock.edit(caller.state, 7), r"arg one must be attachmentMutating$"),
])
def test_refused_attachment_calls_send_nothing(host, service, call, message):
    _, peer = host
    caller = Caller(service)
    sent = len(t.peer_received(peer))
    with pytest.raises(TypeError, match=message):
        call(service.attachment_pools.stock, caller)
    assert len(t.peer_received(peer)) == sent
    with pytest.raises(Error, match=r"edit\.argument\.n"):
        service.attachment_pools.stock.edit(caller.mutating, "x")
    assert len(t.peer_received(peer)) == sent


def test_attachment_declarations(service):
    pool = service.attachment_function_pools()[0]
    count, edit = pool.check("count"), pool.check("edit")
    assert (count.is_mutable(), edit.is_mutable()) == (False, True)
    assert repr(count) == "count(attachmentGetting: attachmentGetting) -> int64"
    assert repr(edit).startswith("edit(attachmentMutating: attachmentMutating, n: int64)")
    assert repr(service.attachment_pools.stock.edit) == repr(edit) + "\nwrites"
    assert type(service.attachment_pools.stock.edit.function()) is korvid.ServiceRemoteAttachmentFunctionPoolFunction


def test_a_closed_service(host, service):
    peername, sockname = service.peername(), service.sockname()
    add = service.pools.maths.add
    other = add.service()
    other.close()
    assert service.is_closed()
    for call in (lambda: add(1, 2), lambda: add(), lambda: service.attachment_pools.stock.count(5)):
        with pytest.raises(Exception) as refused:
            call()
        assert type(refused.value) is Exception
        assert str(refused.value) == f"the connection to the server '{peername}' is no longer open"
    assert dir(service.pools.maths) == ["add", "fail", "length"] and service.function_pools()[0].name() == "maths"
    assert type(service.definitions()) is korvid.DefinitionsConst
    service.close()
    assert (service.peername(), service.sockname()) == (peername, sockname)


def test_a_stopped_host_gives_a_clear_error(host, service):
    _, peer = host
    assert service.pools.maths.add(1, 2) == 3
    t.stop_peer(peer)
    with pytest.raises(Error):
        service.pools.maths.add(1, 2)


def test_ctrl_c_ends_a_call_that_waits_for_its_reply(folder):
    path = os.path.join(folder, "stalling")
    peer = t.service_host(path, "stalling")
    try:
        service = korvid.ServiceRemote.connect_local(path, korvid.Definitions())
        peername = service.peername()
        add = service.pools.maths.add
        with ctrl_c_after():
            add(1, 2)
        # The connection went with the call: the reply that comes late is never read.
        assert service.is_closed()
        with pytest.raises(Exception, match=f"^the connection to the server '{peername}' is no longer open$"):
            add(1, 2)
    finally:
        t.stop_peer(peer)


# Threads and hosts that misbehave ---------------------------------------------------

@pytest.fixture
def misbehaving(folder):
    """A host of the mode given (see korvid_testing.service_host), stopped at the end."""
    peers = []

    def start(mode):
        path = os.path.join(folder, mode)
        peers.append(t.service_host(path, mode))
        return path, peers[-1]

    yield start
    for peer in peers:
        t.stop_peer(peer)


def wait_until(condition, seconds=10):
    deadline = time.monotonic() + seconds
    while not condition():
        assert time.monotonic() < deadline
        time.sleep(0.01)


def in_thread(body):
    """Runs body on a thread of its own; the returned join gives its outcome."""
    outcome = []

    def run():
        try:
            outcome.append(("returned", body()))
        except Exception as error:
            outcome.append((type(error), str(error)))

    thread = threading.Thread(target=run, daemon=True)
    thread.start()

    def join(seconds):
        thread.join(seconds)
        return outcome[0] if outcome else ("running", None)

    return join


def test_another_thread_uses_the_state_an_attachment_call_changes(service):
    caller = Caller(service)
    edit = service.attachment_pools.stock.edit
    stop = threading.Event()

    def other():
        n = 0
        while not stop.is_set():
            caller.mutating.set(caller.stock, caller.key, {"label": "b", "count": n})
            caller.count()
            n += 1

    interval = sys.getswitchinterval()
    sys.setswitchinterval(0.0005)
    join = in_thread(other)
    try:
        deadline = time.monotonic() + 5
        for n in range(20000):
            assert edit(caller.mutating, n) == 1
            if time.monotonic() > deadline:
                break
    finally:
        stop.set()
        assert join(10)[0] == "returned"
        sys.setswitchinterval(interval)
    assert edit(caller.mutating, -5) == 1 and caller.count() == -5


def test_a_silent_host_holds_only_its_own_callers(service, misbehaving):
    path, peer = misbehaving("stalling")
    silent = korvid.ServiceRemote.connect_local(path, korvid.Definitions())
    waiting = in_thread(lambda: silent.pools.maths.add(1, 2))
    wait_until(lambda: "CallFunction" in t.peer_received(peer))
    add = service.pools.maths.add

    def healthy():
        start = time.monotonic()
        assert all(add(n, 2) == n + 2 for n in range(200))
        return time.monotonic() - start

    outcome, seconds = in_thread(healthy)(5)
    assert outcome == "returned" and seconds < 2
    start = time.monotonic()
    assert in_thread(silent.close)(5) == ("returned", None)
    assert time.monotonic() - start < 1
    assert silent.is_closed()
    kind, message = waiting(5)
    assert kind is Error and message.endswith(":Korvid.ServiceRemote:GeneralErrors:0:the connection was closed during "
                                              "the call of add.")
    assert add(40, 2) == 42


def test_connecting_lets_go_of_the_interpreter_lock_while_the_host_is_silent(misbehaving):
    path, peer = misbehaving("late")
    caller = korvid.Definitions()
    ticks = []
    stop = threading.Event()

    def ticker():
        while not stop.is_set():
            ticks.append(1)
            time.sleep(0.01)

    join = in_thread(ticker)
    try:
        remote = korvid.ServiceRemote.connect_local(path, caller)
    finally:
        stop.set()
        join(5)
    assert len(ticks) > 20
    assert [a.identifier() for a in caller.const().attachments()] == ["Store::Item.stock"]
    assert remote.pools.maths.add(2, 3) == 5
    remote.close()
    # A host that closes before it describes itself.
    caller = korvid.Definitions()
    stopping = threading.Timer(0.3, t.stop_peer, (peer,))
    stopping.start()
    try:
        with pytest.raises(Error, match="the service closed the connection before describing itself"):
            korvid.ServiceRemote.connect_local(path, caller)
    finally:
        stopping.join(5)
    assert caller.const().attachments() == []


@pytest.mark.parametrize("call", [
    lambda remote, caller: remote.pools.maths.add(0, 1),
    lambda remote, caller: remote.attachment_pools.stock.count(caller.mutating),
], ids=["function", "attachment function"])
@pytest.mark.parametrize("mode, error", [
    ("stray", r"RPCProtocolErrors:10:Expected return packet .*, got packet ReturnBool"),
    # Of a kind the client cannot read: no error the host threw.
    ("unknown", r":Korvid\.ServiceRemoteRPCSideClient:RPCProtocolErrors:1:Unknown RPC packet ID "
                r"\{6b6f7276-6964-0000-0000-00000000f00d\} \[decode\]\.$"),
], ids=["known", "unknown"])
def test_packets_of_no_call_close_the_connection(misbehaving, call, mode, error):
    path, _ = misbehaving(mode)
    remote = korvid.ServiceRemote.connect_local(path, korvid.Definitions())
    caller = Caller(remote)
    with pytest.raises(Error, match=error):
        call(remote, caller)
    assert remote.is_closed()
    with pytest.raises(Exception, match="is no longer open$"):
        remote.pools.maths.add(40, 2)


# Exits and forks while a call waits -------------------------------------------------

# A daemon thread is in a call when the program ends: the service call's
# reply comes as the interpreter finalizes ("slow": after 300 ms), or the
# host keeps asking about the caller's state (nested requests, each
# answered with the interpreter lock taken back) until the process is gone.
CALL_AT_EXIT = """
import sys, threading, time
import korvid, korvid_testing as t
path, mode, delay = sys.argv[1], sys.argv[2], float(sys.argv[3])
peer = t.service_host(path, mode)
remote = korvid.ServiceRemote.connect_local(path, korvid.Definitions())
if mode == "slow":
    call = lambda: remote.pools.maths.add(1, 2)
else:
    db = korvid.CommitDatabase.create_in_memory()
    db.extend_definitions(remote.definitions())
    state = korvid.CommitMutableState(korvid.CommitStateBuilder.initial_state(db))
    call = lambda: remote.attachment_pools.stock.count(state.attachment_mutating())
threading.Thread(target=call, daemon=True).start()
time.sleep(delay)
"""


@pytest.mark.parametrize("mode, delays", [
    ("slow", [0.27 + 0.003 * (n % 20) for n in range(60)]),
    ("chatty", [0.05 + 0.005 * (n % 20) for n in range(60)]),
], ids=["service call", "nested requests"])
def test_a_program_that_ends_while_a_call_waits_exits_cleanly(folder, mode, delays):
    from korvid_exits import failed_runs
    runs = [[os.path.join(folder, f"x{n}"), mode, str(delay)] for n, delay in enumerate(delays)]
    assert failed_runs(CALL_AT_EXIT, runs) == []


def test_a_child_forked_during_a_call_finds_the_service_closed(misbehaving):
    from korvid_exits import seen_in_child
    path, _ = misbehaving("slow")
    remote = korvid.ServiceRemote.connect_local(path, korvid.Definitions())
    peername = remote.peername()
    add = remote.pools.maths.add
    waiting = in_thread(lambda: add(1, 2))
    time.sleep(0.1)
    # The child's copies are closed, the parent's exchange is none of its own.
    closed, error, call_seconds, close_seconds, still_closed = seen_in_child(remote, lambda: add(40, 2))
    assert closed and still_closed
    assert error == ("Exception", f"the connection to the server '{peername}' is no longer open")
    assert call_seconds < 1 and close_seconds < 1
    # The parent's connection went on: its call is answered, and the next one too.
    assert waiting(5) == ("returned", 3)
    assert not remote.is_closed() and add(40, 2) == 42


@pytest.mark.parametrize("connect, storage", [
    (lambda path: korvid.Database.connect_local("alpha", path), lambda remote: remote),
    (lambda path: korvid.DatabaseRemote.connect_local("beta", path), lambda remote: remote.databasing()),
], ids=["Database", "DatabaseRemote"])
def test_a_forked_child_finds_the_remote_database_closed_and_the_parent_keeps_it(repository, connect, storage):
    from korvid_exits import seen_in_child
    path, _ = repository
    remote = connect(path)
    view = storage(remote)
    assert view.blob_ids() == set()
    closed, error, call_seconds, close_seconds, still_closed = seen_in_child(remote, view.blob_ids)
    assert closed and still_closed
    assert error[1].endswith(":Korvid.DatabaseRemoteRPCSideClient:GeneralErrors:0:The connection to the server is "
                             "closed."), error
    assert call_seconds < 1 and close_seconds < 1
    assert not remote.is_closed()
    assert view.codec_name() == "StreamBinary" and view.blob_ids() == set()
    remote.close()


# A host that answers each call twice: ReturnValue 100n+1, then one of no
# call, 100n+2 (n counts the calls).
@pytest.mark.parametrize("call", [
    lambda remote, caller: remote.pools.maths.add(0, 1),
    lambda remote, caller: remote.attachment_pools.stock.count(caller.mutating),
], ids=["function", "attachment function"])
@pytest.mark.parametrize("mode, returned", [
    # In the same send as the reply: the call finds it after its own reply.
    ("twice", []),
    # 100 ms later: the next call finds it before anything is sent.
    ("twice later", [101]),
], ids=["together", "later"])
def test_a_reply_of_no_call_closes_the_connection(misbehaving, call, mode, returned):
    path, peer = misbehaving(mode)
    remote = korvid.ServiceRemote.connect_local(path, korvid.Definitions())
    caller = Caller(remote)
    results = []
    with pytest.raises(Error, match=r":Korvid\.ServiceRemoteRPCSideClient:RPCProtocolErrors:11:Expected return packet "
                                    r"RPCPacketReturnValue\|RPCPacketThrowError, got packetId "
                                    r"\{95b9d325-600b-4955-8318-8e9434de16ac\}\.$"):
        for _ in range(4):
            results.append(call(remote, caller))
            time.sleep(0.3)
    assert results == returned
    assert remote.is_closed()
    assert len([name for name in t.peer_received(peer) if name.startswith("Call") and "Service" not in name]) == 1
    with pytest.raises(Exception, match="is no longer open$"):
        remote.pools.maths.add(40, 2)


# Lifetimes and reference counts ---------------------------------------------------

def test_every_remote_object_lets_its_runtime_object_go(host, repository, folder, tmp_path):
    service_path, _ = host
    repository_path, _ = repository
    service = korvid.ServiceRemote.connect_local(service_path, korvid.Definitions())
    commit_path = str(tmp_path / "c.db")
    korvid.CommitDatabase.create(commit_path).close()
    listening = korvid.Socket.create_passive_local(os.path.join(folder, "s"))
    cancelation = korvid.Cancelation()
    server = korvid.CommitDatabaseServer(commit_path, listening, korvid.LoggerNull().logging(), cancelation)
    name = f"/korvid_py_life_{os.getpid()}"
    try:
        objects = [service, service.pools, service.pools.maths, service.pools.maths.add, service.function_pools()[0],
                   service.function_pools()[0].check("add"), service.attachment_pools,
                   service.attachment_pools.stock, service.attachment_pools.stock.edit,
                   service.attachment_function_pools()[0], service.attachment_function_pools()[0].check("edit"),
                   korvid.DatabaseRemote.connect_local("alpha", repository_path),
                   korvid.Database.connect_local("beta", repository_path), server, listening, cancelation,
                   korvid.Semaphore.create(name), korvid.SharedMemory.create(name, 64)]
        watched = [(type(o).__name__, t.watch(o)) for o in objects]
        del objects, service, server, listening, cancelation
        gc.collect()
        assert [name for name, w in watched if not t.expired(w)] == []
    finally:
        korvid.Semaphore.unlink(name)
        korvid.SharedMemory.unlink(name)


def test_remote_calls_keep_reference_counts_balanced(service):
    maths = service.pools.maths
    stock = service.attachment_pools.stock
    caller = Caller(service)
    text, number = "héllo", 40

    def rounds():
        for _ in range(20):
            assert maths.add(number, 2) == 42 and maths.length(text) == 6
            assert stock.edit(caller.mutating, number) == 1
            with pytest.raises(TypeError):
                maths.add(number)
            with pytest.raises(Error):
                maths.add(number, text)
            with pytest.raises(KeyError):
                maths.fail()
            with pytest.raises(TypeError):
                stock.edit(text, number)
            assert service.function_pool_funcs(text) is None

    rounds()
    gc.collect()
    counts = [sys.getrefcount(o) for o in (text, number, caller.mutating, maths, stock)]
    rounds()
    gc.collect()
    assert [sys.getrefcount(o) for o in (text, number, caller.mutating, maths, stock)] == counts


# Commits a hostile peer offers a commit server ------------------------------------

NAN, INF = float("nan"), float("inf")
ABSENT = "07" * 20
NO_COMMIT = "00" * 20


def offered_cases(honest, orders_data, root, second, keyed):
    """What the peer changes in an honest commit of one text on the root, and
    the start of the server's refusal: the storage's, or that of the decoder
    of the data, or that of the registry or key check a state reads its keys
    with. `root` <- `second` are stored; `keyed` is the data of an order set
    under the key of another concept or instance, by the change's name."""
    refused, decoder = r"Korvid\.CommitDatabaseSQLite:", r"Korvid\.StreamBinaryDecoder:"
    unmergeable = r"CommitErrors:2:commit {} and {} is not mergeable \(one is the ancestor of the other\)\.$"
    types = [(f"type {n}", dict(type=n, target=root, data=b""),
              refused + rf"CommitErrors:42:Commit \w+ has the type {n}, which is none of Mutations, Disable, Enable "
              r"and Merge\.$") for n in (4, 7, -1, 256, 257)]
    return types + [
        ("a Mutations commit with a stored target", dict(target=root),
         refused + rf"CommitErrors:43:Commit \w+ is a Mutations commit and names {root} as its target\.$"),
        ("a merge with an ancestor", dict(type=3, parent=second, target=root, data=b""),
         refused + unmergeable.format(second, root)),
        ("a merge with a descendant", dict(type=3, parent=root, target=second, data=b""),
         refused + unmergeable.format(root, second)),
        ("a merge with itself", dict(type=3, parent=second, target=second, data=b""),
         refused + unmergeable.format(second, second)),
        ("a key of an unregistered concept", dict(data=keyed["unregistered"]),
         r"Korvid\.Definitions:TypeErrors:85:unregistered TypeConcept \{efefefef-efef-efef-efef-efefefefefef\} "
         r"\[checkConcept\]\.$"),
        ("a key of a concept outside the attachment's", dict(data=keyed["foreign"]),
         r"Korvid\.ValueOpcodeKey:TypeErrors:11:the concept Shop::Party is not a descendant of Shop::Customer"),
        ("a key of instance 0", dict(data=keyed["instance 0"]),
         refused + r"KeyErrors:10:the instanceId of the key is invalid \[createCommitData\]\.$"),
        ("timestamp NaN", dict(timestamp=NAN), refused + r"CommitErrors:40:Commit \w+ has the timestamp nan, "),
        ("timestamp +inf", dict(timestamp=INF), refused + r"CommitErrors:40:Commit \w+ has the timestamp inf, "),
        ("timestamp -inf", dict(timestamp=-INF), refused + r"CommitErrors:40:Commit \w+ has the timestamp -inf, "),
        ("label not UTF-8", dict(label=b"caf\xe9"), refused + r"CommitErrors:41:Commit \w+ has a label that is not "),
        ("parent not stored", dict(parent=ABSENT), refused + rf"CommitErrors:0:Commit \w+ names {ABSENT} as its parent, "),
        ("merge target not stored", dict(type=3, target=ABSENT, data=b""),
         refused + rf"CommitErrors:0:Commit \w+ names {ABSENT} as its target, which is not stored\.$"),
        ("disable target not stored", dict(type=1, target=ABSENT, data=b""),
         refused + rf"CommitErrors:0:Commit \w+ names {ABSENT} as its target, "),
        ("garbage data", dict(data=honest[:8] + b"\x55" + honest[9:]),
         r"Korvid\.ValueOpcodeReader:PanicErrors:2:Panic: unhandled opcode type 85 \[readOpcode\]"),
        ("empty data", dict(data=b""), decoder + r"StreamErrors:2:Prematurely reached the end of the stream"),
        ("data cut short", dict(data=honest[:-1]), decoder + r"StreamErrors:2:Prematurely reached the end"),
        ("a text length of 2^64 - 1", dict(data=honest[:-9] + b"\xff" * 8 + honest[-1:]),
         decoder + r"StreamErrors:2:Prematurely reached the end"),
        ("a text where an order is declared", dict(data=orders_data),
         refused + r"TypeErrors:110:expected Shop::Order, got string at \$ \[createCommitData\]\.$"),
    ]


def test_commits_that_would_not_read_back_are_refused_and_a_fetch_copies_the_history(tmp_path):
    import uuid
    from korvid_history import INVALID, Builder, Shop, commit, documents, order
    from korvid_served import Served

    shop = Shop()
    path = str(tmp_path / "served.db")
    database = korvid.CommitDatabase.create(path)
    database.extend_definitions(shop.const)
    root = commit(database, INVALID, "root", [(shop.name, shop.name.create_key(), "x")])
    customer = shop.orders.create_key()
    second = commit(database, root, "second", [(shop.orders, customer, order("one", 1))])
    honest = database.commit_databasing().commit_data(root).data().encoded()
    ordered = database.commit_databasing().commit_data(second).data().encoded()
    codec = database.codec_name()
    database.close()
    # The root's text under the attachment of orders.
    name_id, orders_id = (uuid.UUID(a.runtime_id().encoded()).bytes for a in (shop.name, shop.orders))
    assert honest.count(name_id) == 1
    orders_data = honest.replace(name_id, orders_id)
    # The order's key: its instance, then its concept.
    instance, concept = (uuid.UUID(i.encoded()).bytes for i in (customer.instance_id(), shop.customer.runtime_id()))
    assert ordered.count(instance + concept) == 1
    party = uuid.UUID(shop.party.runtime_id().encoded()).bytes
    keyed = {name: ordered.replace(instance + concept, key) for name, key in (
        ("unregistered", instance + b"\xef" * 16), ("foreign", instance + party), ("instance 0", bytes(16) + concept))}
    served = Served(path)
    try:
        for name, change, refusal in offered_cases(honest, orders_data, root.encoded(), second.encoded(), keyed):
            offer = dict(parent=root.encoded(), timestamp=1.0, label=b"offered", type=0, target=NO_COMMIT,
                         data=honest)
            offer.update(change)
            with pytest.raises(Error, match=refusal):
                t.offer_commit(served.address, codec, offer["parent"], offer["timestamp"], offer["label"],
                               offer["type"], offer["target"], offer["data"])
        # The honest offer itself is taken.
        assert t.offer_commit(served.address, codec, root.encoded(), 1.0, b"offered", 0, NO_COMMIT, honest)
        remote = served.connect()
        history = remote.commit_ids()
        assert len(history) == 3
        local = korvid.CommitDatabase.create_in_memory()
        korvid.CommitSynchronizer(remote.commit_databasing(), local.commit_databasing(), "Fetch").sync()
        assert local.commit_ids() == history
        state = Builder.state(local, second).attachment_getting()
        assert len(documents(state, shop.orders)) == 1
        remote.close()
        local.close()
    finally:
        assert served.stop() == 0

"""The commit store from Python: korvid.CommitStore with its dispatches, undo
and redo, head reduction and navigation, the notifications in the order the
store makes them through korvid.CommitStoreNotifying, a notifier that raises
at any point, and korvid.CommitDatabaseHelper."""
import os
import subprocess
import sys

import pytest

import korvid
from korvid_history import INVALID, Builder, Shop, at, commit, documents, new_database, order
from korvid_served import KINDS, database_of_kind

Error = korvid.KorvidError
Store = korvid.CommitStore
Notifying = korvid.CommitStoreNotifying
Helper = korvid.CommitDatabaseHelper

NAMES = ["notify_database_did_open", "notify_database_did_close", "notify_state_did_change",
         "notify_definitions_did_change", "notify_dispatch_error", "notify_stop_live", "notify_reset_database",
         "notify_database_will_reset", "notify_database_did_reset"]


class Recorder:
    """Records every notification by the end of its name; the dispatch
    errors as the korvid.Error objects received. Raises `failure` from the
    notification named `failing`."""

    def __init__(self, failing=None, failure=None):
        self.heard, self.errors = [], []
        self.failing, self.failure = failing, failure
        for name in NAMES:
            if name != "notify_dispatch_error":
                setattr(self, name, self.hearing(name))

    def hearing(self, name):
        def notified():
            self.heard.append(name[len("notify_"):])
            if name == self.failing:
                raise self.failure
        return notified

    def notify_dispatch_error(self, error):
        self.heard.append("dispatch_error")
        self.errors.append(error)
        if self.failing == "notify_dispatch_error":
            raise self.failure


@pytest.fixture
def shop():
    return Shop()


@pytest.fixture(params=KINDS)
def db(request, tmp_path, shop):
    """Every test of a database runs against a file, memory and a server of a file."""
    with database_of_kind(request.param, shop, tmp_path, "store.db") as database:
        yield database


def listening(db, recorder=None):
    store = Store()
    recorder = recorder or Recorder()
    store.set_notifier(Notifying.create(recorder))
    store.use(db)
    return store, recorder


def test_a_new_store():
    store = Store(1, x=2)
    assert (store.has_database(), store.has_state(), store.can_undo(), store.can_redo()) == (False,) * 4
    assert store.state() is None and store.notifier() is None
    assert store.undo() is None and store.redo() is None
    assert store.undo_stack_ids() == ([], None)
    with pytest.raises(Error, match=r":CommitStoreErrors:0:No database specified \[checkDatabase\]\.$"):
        store.database()
    with pytest.raises(Error, match=r":CommitStoreErrors:0:No database specified \[mutableState\]\.$"):
        store.mutable_state()
    for call in (lambda: store.set_notifier(None), lambda: store.use(None),
                 lambda: store.extend_definitions(korvid.Definitions())):
        with pytest.raises(TypeError):
            call()


def test_use_builds_the_last_state_and_notifies(db, shop):
    key = shop.orders.create_key()
    empty, heard = listening(db)
    assert heard.heard == ["database_did_open"]
    assert empty.state().commit_id() == INVALID and empty.has_state()
    last = commit(db, INVALID, "first", [(shop.orders, key, order("one", 1))])
    store, recorder = listening(db)
    assert recorder.heard == ["database_did_open", "state_did_change"]
    assert store.state().commit_id() == last and store.database().commit_ids() == {last}
    assert store.undo_stack_ids() == ([], None)
    assert documents(store.attachment_getting(), shop.orders) == {key: order("one", 1)}
    assert store.definitions().hexdigest() == db.definitions_hexdigest()
    store.close()
    assert recorder.heard[-1] == "database_did_close"
    assert (store.has_database(), store.has_state(), store.state()) == (False, False, None)


@pytest.mark.parametrize("arguments, error, message", [
    (("x",), ValueError, "^require label and callable arguments.$"),
    ((), ValueError, "^require label and callable arguments.$"),
    ((1, print), TypeError, "^the first argument must be a str, got int.$"),
    ((b"x", print), TypeError, "^the first argument must be a str, got bytes.$"),
    (("x", 3), TypeError, "^the second argument must be a callable, got int.$"),
    (("x\0y", print), ValueError, "embedded null character"),
])
def test_dispatch_checks_its_arguments_first(db, arguments, error, message):
    store, recorder = listening(db)
    with pytest.raises(error, match=message):
        store.dispatch(*arguments)
    assert db.commit_ids() == set() and recorder.heard == ["database_did_open"]


def test_dispatch_needs_a_database_and_a_state(db):
    called = []
    store = Store()
    with pytest.raises(Error, match=r":CommitStoreErrors:0:No database specified \[dispatch\]\.$"):
        store.dispatch("x", called.append)
    store.set_database(db)
    with pytest.raises(Error, match=r":CommitStoreErrors:1:No state specified \[dispatch\]\.$"):
        store.dispatch("x", called.append)
    assert called == [] and db.commit_ids() == set()


def test_dispatch_commits_what_the_callable_wrote(db, shop):
    key = shop.orders.create_key()
    store, recorder = listening(db)
    received = []
    result = object()

    def write(mutating, count, label, *, price):
        received.append((type(mutating), count, label, price))
        mutating.set(shop.orders, key, order(label, count))
        return result

    assert store.dispatch("written", write, 2, "two", price=3) is result
    assert received == [(korvid.AttachmentMutating, 2, "two", 3)]
    head = store.state().commit_id()
    assert db.commit_header(head).label() == "written"
    assert documents(store.attachment_getting(), shop.orders) == {key: order("two", 2)}
    assert recorder.heard == ["database_did_open", "state_did_change"]
    assert store.undo_stack_ids() == ([head], 0) and store.can_undo()
    # A callable that returns None commits too.
    assert store.dispatch("none", lambda m: m.set(shop.name, key.to_parent_key(), "Ann")) is None
    assert len(db.commit_ids()) == 2
    # A failing commit is raised, not routed: the written blob is missing.
    picture = korvid.ValueBlobId(korvid.BlobLayout(), korvid.ValueBlob(b"missing"))
    with pytest.raises(Error, match=":CommitErrors:20:Missing blob "):
        store.dispatch("pictured", lambda m: m.set(shop.orders, key, order("p", 1, picture)))
    assert len(db.commit_ids()) == 2 and "dispatch_error" not in recorder.heard


def test_writes_after_a_dispatch_leave_its_commit_as_it_was(db, shop):
    key = shop.orders.create_key()
    store, _ = listening(db)
    kept = []

    def write(mutating):
        kept.append(mutating)
        mutating.set(shop.orders, key, order("one", 1))

    store.dispatch("written", write)
    head = store.state().commit_id()
    kept[0].update(shop.orders, key, at("count"), 99)
    kept[0].set(shop.name, key.to_parent_key(), "Ann")
    assert len(db.commit(head).program().all_opcodes()) == 1
    fresh = korvid.CommitDatabase(db.commit_databasing())
    for database in (db, fresh):
        state = Builder.state(database, head).attachment_getting()
        assert documents(state, shop.orders) == {key: order("one", 1)} and documents(state, shop.name) == {}
    assert documents(store.attachment_getting(), shop.orders) == {key: order("one", 1)}


class Unprintable(Exception):
    def __str__(self):
        raise RuntimeError("no text")


@pytest.mark.parametrize("failure, message", [
    (ValueError("bad value"), "bad value"),
    (KeyError("k"), "'k'"),
    (ZeroDivisionError, "division by zero"),
    (Unprintable(), "unknown error"),
])
def test_a_failing_callable_goes_to_the_notifier(db, shop, failure, message):
    store, recorder = listening(db)

    def fail(mutating):
        mutating.set(shop.orders, shop.orders.create_key(), order("lost", 1))
        if failure is ZeroDivisionError:
            return 1 / 0
        raise failure

    assert store.dispatch("failing", fail) is None
    assert db.commit_ids() == set() and not store.can_undo()
    (error,) = recorder.errors
    assert type(error) is korvid.Error
    assert (error.message(), error.component(), error.domain(), error.code()) == (
        message, "Korvid.CommitStore", "GeneralErrors", 0)
    # Without a notifier nobody else would hear of it: the exception is raised.
    quiet = Store()
    quiet.use(db)
    with pytest.raises(failure if isinstance(failure, type) else type(failure)) as raised:
        quiet.dispatch("failing", fail)
    assert failure is ZeroDivisionError or raised.value is failure
    assert db.commit_ids() == set() and not quiet.can_undo()


@pytest.mark.parametrize("failure", [KeyboardInterrupt, SystemExit(3), GeneratorExit])
def test_what_is_no_exception_propagates(db, shop, failure):
    store, recorder = listening(db)

    def interrupted(mutating):
        mutating.set(shop.orders, shop.orders.create_key(), order("lost", 1))
        raise failure

    with pytest.raises(failure if isinstance(failure, type) else type(failure)):
        store.dispatch("interrupted", interrupted)
    assert db.commit_ids() == set() and recorder.errors == []


def test_a_callable_out_of_memory_raises_its_memory_error(db, shop):
    """A failed allocation refuses no write: it reaches the caller as it is,
    whether a notifier listens or not, and nothing is committed."""
    def out_of_memory(mutating):
        mutating.set(shop.orders, shop.orders.create_key(), order("lost", 1))
        raise MemoryError

    for store, recorder in (listening(db), (Store(), None)):
        if recorder is None:
            store.use(db)
        with pytest.raises(MemoryError):
            store.dispatch("out of memory", out_of_memory)
        assert db.commit_ids() == set() and not store.can_undo()
        assert recorder is None or recorder.errors == []


SANITIZED = "libasan" in os.environ.get("LD_PRELOAD", "")

# A document whose commit needs more room than the limit leaves: the value
# is made first, then the process's address space limited to what it maps
# and 64 MiB more.
OUT_OF_ROOM = """
import os, resource, sys
sys.path.insert(0, sys.argv[2])
import korvid
from korvid_shop import Shop, order
shop = Shop()
db = korvid.CommitDatabase.create(sys.argv[1])
db.extend_definitions(shop.const)
store = korvid.CommitStore()
heard = []
if sys.argv[3] == "listening":
    class Listener:
        def __getattr__(self, name):
            return (lambda error: heard.append(error)) if name == "notify_dispatch_error" else (lambda: None)
    store.set_notifier(korvid.CommitStoreNotifying.create(Listener()))
store.use(db)
document = korvid.ValueStructure.create(shop.order, order("x" * (256 << 20), 1))
with open("/proc/self/statm") as statm:
    mapped = int(statm.read().split()[0]) * os.sysconf("SC_PAGE_SIZE")
resource.setrlimit(resource.RLIMIT_AS, (mapped + (64 << 20), resource.RLIM_INFINITY))
try:
    store.dispatch_set("large", shop.orders, shop.orders.create_key(), document)
    print("stored")
except MemoryError:
    print("MemoryError")
except korvid.KorvidError as error:
    print(error)
print(len(heard), len(db.commit_ids()))
"""


@pytest.mark.skipif(SANITIZED, reason="the sanitizer's operator new ends the process when it fails")
@pytest.mark.parametrize("notifier", ["listening", "nobody"])
def test_a_document_dispatch_out_of_memory_raises_memory_error(tmp_path, notifier):
    """As every other call of the module: a failed allocation is no
    KorvidError of the store's."""
    out = subprocess.run([sys.executable, "-c", OUT_OF_ROOM, str(tmp_path / "store.db"),
                          os.path.dirname(os.path.abspath(__file__)), notifier],
                         capture_output=True, text=True, timeout=60)
    assert out.stdout.splitlines() == ["MemoryError", "0 0"], out.stdout + out.stderr


def test_document_dispatches(db, shop):
    key = shop.orders.create_key()
    store, recorder = listening(db)
    store.dispatch_set("set", shop.orders, key, order("one", 1))
    store.dispatch_diff("diff", shop.orders, key, order("one", 5), recursive=True)
    store.dispatch_update("update", shop.orders, key, at("label"), "five")
    assert documents(store.attachment_getting(), shop.orders) == {key: order("five", 5)}
    assert [db.commit_header(c).label() for c in store.undo_stack_ids()[0]] == ["set", "diff", "update"]
    # A value that does not convert raises at once, and the notifier hears nothing.
    for call in (lambda: store.dispatch_set("x", shop.orders, key, 5),
                 lambda: store.dispatch_diff("x", shop.orders, key, {"label": 1}),
                 lambda: store.dispatch_update("x", shop.orders, key, at("count"), "many")):
        with pytest.raises(Error):
            call()
    with pytest.raises(Error, match=":TypeErrors:41:the field colour is not defined in struct Shop::Order."):
        store.dispatch_update("x", shop.orders, key, at("colour"), 1)
    for call in (lambda: store.dispatch_diff("x", shop.orders, key, order("a", 1), True),
                 lambda: store.dispatch_set("x", shop.orders, shop.orders.create_key().instance_id(), 1),
                 lambda: store.dispatch_update("x", shop.orders, key, korvid.Path.from_field("count"), 1)):
        with pytest.raises(TypeError):
            call()
    assert "dispatch_error" not in recorder.heard and len(db.commit_ids()) == 3
    # A failure past the conversion is routed: a key of the invalid instance.
    nil = shop.orders.create_key(korvid.ValueUUId("00000000-0000-0000-0000-000000000000"))
    store.dispatch_set("routed", shop.orders, nil, order("x", 1))
    assert recorder.errors[-1].domain() == "KeyErrors" and len(db.commit_ids()) == 3


UNKNOWN_COMMIT = korvid.ValueCommitId("00" * 19 + "09")
NIL = korvid.ValueUUId("00000000-0000-0000-0000-000000000000")


@pytest.mark.parametrize("name, dispatch", [
    ("dispatch_set", lambda store, shop: store.dispatch_set(
        "x", shop.orders, shop.orders.create_key(NIL), order("x", 1))),
    ("dispatch_diff", lambda store, shop: store.dispatch_diff(
        "x", shop.orders, shop.orders.create_key(NIL), order("x", 1), recursive=True)),
    ("dispatch_update", lambda store, shop: store.dispatch_update(
        "x", shop.orders, shop.orders.create_key(NIL), at("label"), "x")),
    ("enabling", lambda store, shop: store.dispatch_enable_commit(UNKNOWN_COMMIT, True)),
    ("disabling", lambda store, shop: store.dispatch_enable_commit(UNKNOWN_COMMIT, False)),
])
def test_a_failed_dispatch_is_raised_when_nobody_listens(db, shop, name, dispatch):
    store, recorder = listening(db)
    store.dispatch_set("first", shop.orders, shop.orders.create_key(), order("one", 1))
    before, undo = store.state().commit_id(), store.undo_stack_ids()
    assert dispatch(store, shop) is None
    (heard,) = recorder.errors
    quiet = Store()
    quiet.use(db)
    with pytest.raises(Exception) as raised:
        dispatch(quiet, shop)
    error = korvid.Error.parse(str(raised.value))
    assert (error.component(), error.domain(), error.code(), error.message()) == (
        heard.component(), heard.domain(), heard.code(), heard.message())
    assert store.state().commit_id() == before and store.undo_stack_ids() == undo
    assert quiet.state().commit_id() == before and len(db.commit_ids()) == 1


def test_updates_through_an_any_take_korvid_values_only(db):
    definitions = korvid.Definitions()
    space = korvid.NameSpace(korvid.ValueUUId("6b6f7276-6964-0000-0000-000000000003"), "Loose")
    loose = korvid.TypeStructureDescriptor("Loose")
    loose.add_field("extra", korvid.Type.ANY)
    structure = definitions.create_structure(space, loose)
    notes = definitions.create_attachment(space, "notes", definitions.create_concept(space, "Note"), structure)
    db.extend_definitions(definitions.const())
    key = notes.create_key()
    store, recorder = listening(db)
    store.dispatch_set("set", notes, key, {"extra": korvid.ValueAny(korvid.ValueStructure.create(
        structure, {"extra": korvid.ValueAny(korvid.ValueInt64(1))}))})
    inside = korvid.Path.from_field("extra").field("extra").const()
    with pytest.raises(RuntimeError, match="^type must be a Korvid value, not int$"):
        store.dispatch_update("x", notes, key, inside, 2)
    store.dispatch_update("inside", notes, key, inside, korvid.ValueAny(korvid.ValueInt64(2)))
    assert recorder.errors == [] and len(db.commit_ids()) == 2


def test_undo_and_redo_append_commits(db, shop):
    key = shop.orders.create_key()
    store, recorder = listening(db)
    store.dispatch_set("one", shop.orders, key, order("one", 1))
    store.dispatch_set("two", shop.orders, key, order("two", 2))
    one, two = store.undo_stack_ids()[0]
    assert store.undo_stack_ids() == ([one, two], 1)

    def current():
        return documents(store.attachment_getting(), shop.orders)

    store.undo()
    assert current() == {key: order("one", 1)} and store.undo_stack_ids() == ([one, two], 0)
    assert db.commit_header(store.state().commit_id()).label() == "Undo [two]"
    store.undo()
    assert current() == {} and store.undo_stack_ids() == ([one, two], None)
    assert not store.can_undo() and store.undo() is None
    store.redo()
    assert current() == {key: order("one", 1)}
    assert db.commit_header(store.state().commit_id()).label() == "Redo [one]"
    store.redo()
    assert current() == {key: order("two", 2)} and not store.can_redo() and store.redo() is None
    # Undone and redone before: the hiding commit is enabled again.
    store.undo()
    head = db.commit_header(store.state().commit_id())
    assert (head.label(), head.commit_type()) == ("Undo [two]", "Enable")
    # Nothing was removed: 2 dispatches, 5 undos and redos.
    assert len(db.commit_ids()) == 7

    store.dispatch_enable_commit(one, False)
    assert db.commit_header(store.state().commit_id()).label() == "Disable [one]"
    assert current() == {}
    store.dispatch_enable_commit(commit_id=one, enabled=1)
    assert db.commit_header(store.state().commit_id()).label() == "Enable [one]"
    store.clear_undo_redo()
    assert store.undo_stack_ids() == ([], None)
    store.reset_undo_redo()
    assert store.undo_stack_ids() == ([], None) and not store.can_undo()


def test_commits_on_the_store(db, shop):
    key = shop.orders.create_key()
    store, recorder = listening(db)
    store.dispatch_set("root", shop.orders, key, order("root", 0))
    root = store.state().commit_id()
    mutable = store.mutable_state()
    mutable.attachment_mutating().update(shop.orders, key, at("count"), 1)
    store.commit_mutations("ours", mutable)
    ours = store.state().commit_id()
    store.use_commit(root)
    assert store.state().commit_id() == root
    store.dispatch_set("theirs", shop.name, key.to_parent_key(), "Theirs")
    theirs = store.state().commit_id()
    assert db.head_commit_ids() == {ours, theirs}

    store.merge_commit(ours)
    merged = db.commit_header(store.state().commit_id())
    assert (merged.label(), merged.parent_commit_id(), merged.target_commit_id()) == (
        "Merge of " + ours.encoded(), theirs, ours)
    assert documents(store.attachment_getting(), shop.orders) == {key: order("root", 1)}
    store.disable_commit(ours)
    assert db.commit_header(store.state().commit_id()).label() == "Disable of " + ours.encoded()
    assert documents(store.attachment_getting(), shop.orders) == {key: order("root", 0)}
    store.enable_commit(ours)
    assert db.commit_header(store.state().commit_id()).label() == "Enable of " + ours.encoded()
    enabled = store.state().commit_id()
    store.delete_commit(enabled)
    assert not db.commit_exists(enabled) and store.undo_stack_ids() == ([], None)

    # Forward reaches the single head; a store on it stays.
    store.use_commit(root)
    heard = len(recorder.heard)
    store.forward()
    assert store.state().commit_id() == db.head_commit_ids().pop() and len(recorder.heard) == heard + 1
    store.forward()
    assert len(recorder.heard) == heard + 1


def test_head_reduction_on_the_store(db, shop):
    key = shop.orders.create_key()
    root = commit(db, INVALID, "root", [(shop.orders, key, order("root", 0))])
    heads = [commit(db, root, f"head {i}", [(shop.orders, key, at("count"), i)]) for i in range(1, 4)]
    store, recorder = listening(db)
    store.reduce_heads()
    assert len(db.head_commit_ids()) == 1 and store.state().commit_id() in db.head_commit_ids()
    assert store.state().commit_id() not in heads
    heard = len(recorder.heard)
    store.reduce_heads()
    assert len(recorder.heard) == heard and len(db.head_commit_ids()) == 1


def test_reset_and_definitions_notify_in_order(db, shop):
    key = shop.orders.create_key()
    commit(db, INVALID, "first", [(shop.orders, key, order("one", 1))])
    store, recorder = listening(db)
    store.dispatch_set("second", shop.orders, key, order("two", 2))
    recorder.heard.clear()
    store.reset()
    assert recorder.heard == ["database_will_reset", "database_did_reset", "state_did_change"]
    assert len(db.commit_ids()) == 1 and documents(store.attachment_getting(), shop.orders) == {
        key: order("one", 1)}
    recorder.heard.clear()
    info = store.extend_definitions(shop.const)
    assert type(info) is korvid.DefinitionsExtendInfo and info.count() == 0
    assert recorder.heard == ["definitions_did_change"]
    # The store forwards the notifications the application fires.
    recorder.heard.clear()
    for name in NAMES:
        if name == "notify_dispatch_error":
            getattr(store, name)(korvid.Error.parse("[p@h]:Korvid.Test:GeneralErrors:0:by hand"))
        else:
            getattr(store, name)()
    assert recorder.heard == [name[len("notify_"):] for name in NAMES]
    assert recorder.errors[-1].message() == "by hand"
    # The first two empty the undo stack.
    assert store.undo_stack_ids() == ([], None)
    empty = Store()
    empty.use(new_database(shop))
    empty.reset()


def scenario(store, db, shop):
    """Every store operation that notifies, once each."""
    key = shop.orders.create_key()
    store.use(db)
    store.dispatch_set("one", shop.orders, key, order("one", 1))
    store.dispatch_set("two", shop.orders, key, order("two", 2))
    store.dispatch("failing", lambda m: 1 / 0)
    store.undo()
    store.redo()
    store.extend_definitions(shop.const)
    store.notify_stop_live()
    store.notify_reset_database()
    store.reset()
    store.close()


@pytest.mark.parametrize("failing", NAMES)
def test_a_store_survives_a_notifier_that_raises(db, shop, failing):
    class Refusal(Exception):
        pass

    recorder = Recorder(failing, Refusal(failing))
    store = Store()
    store.set_notifier(Notifying.create(recorder))
    raised = 0
    steps = [lambda: store.use(db)] + [
        lambda key=key, i=i: store.dispatch_set(f"write {i}", shop.orders, key, order("x", i))
        for i, key in enumerate([shop.orders.create_key()] * 2)] + [
        lambda: store.dispatch("failing", lambda m: 1 / 0), store.undo, store.redo,
        lambda: store.extend_definitions(shop.const), store.notify_stop_live, store.notify_reset_database,
        store.reset, store.close]
    for step in steps:
        heard = len(recorder.heard)
        try:
            step()
        except Refusal as refusal:
            raised += 1
            assert str(refusal) == failing
            # No more Python ran once the notifier had raised.
            assert recorder.heard[-1] == failing[len("notify_"):]
        else:
            assert failing[len("notify_"):] not in recorder.heard[heard:]
    assert raised >= 1
    # Nothing is left pending, and the store still works.
    store.set_notifier(Notifying.create(Recorder()))
    store.use(db)
    store.dispatch_set("after", shop.orders, shop.orders.create_key(), order("after", 9))
    assert db.commit_header(store.state().commit_id()).label() == "after"


def test_reset_stops_at_the_first_notifier_that_raises(db, shop):
    commit(db, INVALID, "first", [(shop.orders, shop.orders.create_key(), order("one", 1))])
    commit(db, db.last_commit_id(), "second", [(shop.orders, shop.orders.create_key(), order("two", 2))])
    recorder = Recorder("notify_database_will_reset", RuntimeError("not now"))
    store, _ = listening(db, recorder)
    recorder.heard.clear()
    with pytest.raises(RuntimeError, match="^not now$"):
        store.reset()
    # The reset went on without telling anyone.
    assert recorder.heard == ["database_will_reset"] and len(db.commit_ids()) == 1


def test_notifiers_made_over_python_objects():
    with pytest.raises(TypeError, match="^the method notify_database_did_open is not implemented by object.$"):
        Notifying.create(object())

    class AllButLast:
        pass

    for name in NAMES[:-1]:
        setattr(AllButLast, name, lambda self, *a: None)
    with pytest.raises(TypeError, match="^the method notify_database_did_reset is not implemented by AllButLast.$"):
        Notifying.create(AllButLast())
    AllButLast.notify_database_did_reset = lambda self: None
    AllButLast.notify_stop_live = 5
    notifier = Notifying.create(object=AllButLast())
    with pytest.raises(TypeError, match="'int' object is not callable"):
        notifier.notify_stop_live()

    recorder = Recorder()
    notifier = Notifying.create(recorder)
    assert notifier.notify_stop_live() is None and recorder.heard == ["stop_live"]
    error = korvid.Error.parse("[p@h]:Korvid.Test:GeneralErrors:0:given")
    notifier.notify_dispatch_error(error=error)
    (received,) = recorder.errors
    assert received is not error and received.message() == "given"
    for call in (lambda: notifier.notify_dispatch_error("text"), Notifying):
        with pytest.raises(TypeError):
            call()
    store = Store()
    store.set_notifier(notifier)
    shared = store.notifier()
    assert type(shared) is Notifying and shared is not store.notifier()
    shared.notify_state_did_change()
    assert recorder.heard[-1] == "state_did_change"


def test_the_helper_reduces_heads_and_walks_forward(db, shop):
    key = shop.orders.create_key()
    assert Helper.reduce_heads(db) is None and db.commit_ids() == set()
    root = commit(db, INVALID, "root", [(shop.orders, key, order("root", 0))])
    assert Helper.reduce_heads(db) is None and db.commit_ids() == {root}
    heads = sorted(commit(db, root, f"head {i}", [(shop.orders, key, at("count"), i)]) for i in range(1, 4))
    assert Helper.fast_forward(db, heads[0]) == heads[0]
    assert Helper.fast_forward(db, root) == heads[0]
    anchor = db.last_commit_id()
    with pytest.raises(Error, match=f"{root.encoded()} is not a head.$"):
        Helper.reduce_heads(db, commit_id=root)
    assert len(db.commit_ids()) == 4
    with pytest.raises(TypeError, match="^commit_id must be a ValueCommitId or None$"):
        Helper.reduce_heads(db, "abc")
    last = Helper.reduce_heads(db)
    others = [head for head in heads if head != anchor]
    merges = [c for c in db.commit_ids() if db.commit_header(c).commit_type() == "Merge"]
    assert sorted(db.commit_header(c).label() for c in merges) == sorted("merge of " + h.encoded() for h in others)
    assert db.head_commit_ids() == {last}
    assert db.commit_header(last).target_commit_id() == others[1]
    assert Helper.forward(db, heads[0]) == last == Helper.forward(commit_database=db, commit_id=root)
    db.commit_databasing().begin_transaction()
    with pytest.raises(Error, match=r":SQLiteErrors:20:.*\[reduceHeads\]\.$"):
        Helper.reduce_heads(db)
    db.commit_databasing().rollback()
    for call in (Helper, lambda: Helper.forward(db.commit_databasing(), root)):
        with pytest.raises(TypeError):
            call()


def test_forward_takes_the_only_head_even_off_the_line(db, shop):
    key = shop.orders.create_key()
    lone = commit(db, INVALID, "lone", [(shop.orders, key, order("lone", 0))])
    other_root = commit(db, INVALID, "other", [(shop.name, key.to_parent_key(), "x")])
    merged = db.merge_commit("merge", lone, other_root)
    assert Helper.forward(db, lone) == merged == Helper.fast_forward(db, other_root)
    side = Builder.state(db, merged)
    assert side.commit_id() == merged

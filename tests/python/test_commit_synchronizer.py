"""Synchronization of two commit databases from Python: fetch, push and
both ways, over files and in memory, the reports of what travelled, and the
refusals of the constructor and of sync, a source whose size column lies, and Ctrl-C
during a long sync and during the copy of a large blob."""
import os
import shutil
import sqlite3

import pytest

import korvid
from korvid_history import INVALID, Builder, Shop, at, commit, documents, new_database, order

Error = korvid.KorvidError
Synchronizer = korvid.CommitSynchronizer


@pytest.fixture
def shop():
    return Shop()


@pytest.fixture(params=["file", "memory"])
def pair(request, tmp_path, shop):
    """A source holding two commits and a picture, and an empty target
    without definitions."""
    if request.param == "file":
        source = new_database(shop, str(tmp_path / "source.db"))
        target = korvid.CommitDatabase.create(str(tmp_path / "target.db"))
    else:
        source, target = new_database(shop), korvid.CommitDatabase.create_in_memory()
    key = shop.orders.create_key()
    picture = source.create_blob_from_buffer(b"a picture")
    first = commit(source, INVALID, "first", [(shop.orders, key, order("one", 1, picture))])
    commit(source, first, "second", [(shop.orders, key, at("count"), 2)])
    yield source, target, key, picture
    source.close()
    target.close()


def test_construction(pair):
    source, target, _, _ = pair
    a, b = source.commit_databasing(), target.commit_databasing()
    default = Synchronizer(a, b)
    assert (default.mode(), default.size_of_packed_blobs()) == ("Sync", 25_000_000)
    assert Synchronizer(a, b, "Fetch").mode() == "Fetch"
    given = Synchronizer(source=a, target=b, mode=Synchronizer.MODE_PUSH, size_of_packed_blobs=1000)
    assert (given.mode(), given.size_of_packed_blobs()) == ("Push", 1000)
    assert (Synchronizer.MODE_FETCH, Synchronizer.MODE_PUSH, Synchronizer.MODE_SYNC) == ("Fetch", "Push", "Sync")
    assert default.source() is not default.source() and type(default.target()) is korvid.CommitDatabasing
    assert default.source().uuid() == source.uuid() and default.target().uuid() == target.uuid()


@pytest.mark.parametrize("arguments, error, message", [
    ({"mode": "sync"}, ValueError, r"^mode must be Fetch, Push or Sync\.$"),
    ({"mode": "Pull"}, ValueError, r"^mode must be Fetch, Push or Sync\.$"),
    ({"mode": "Sync\0"}, ValueError, r"^mode must be Fetch, Push or Sync\.$"),
    ({"mode": None}, TypeError, None),
    ({"size_of_packed_blobs": 2 ** 31}, OverflowError, None),
    ({"size_of_packed_blobs": -1}, ValueError, r"^a size must not be negative, got -1\.$"),
    ({"size_of_packed_blobs": 0}, Error, None),
    ({"size_of_packed_blobs": "1"}, TypeError, None),
])
def test_construction_refusals(pair, arguments, error, message):
    source, target, _, _ = pair
    with pytest.raises(error, match=message):
        Synchronizer(source.commit_databasing(), target.commit_databasing(), **arguments)


def test_databases_must_be_storage_interfaces(pair):
    source, target, _, _ = pair
    for call in (lambda: Synchronizer(source, target.commit_databasing()),
                 lambda: Synchronizer(source.commit_databasing()), lambda: Synchronizer()):
        with pytest.raises(TypeError):
            call()


def test_fetch_then_push_then_both(pair, shop):
    source, target, key, picture = pair
    a, b = source.commit_databasing(), target.commit_databasing()
    report = korvid.LoggerReport()
    info = Synchronizer(a, b, "Fetch").sync(report.logging())
    assert type(info) is korvid.CommitSynchronizerInfo and info.need_transmit() is True
    fetch, push = info.fetch(), info.push()
    assert type(fetch) is korvid.CommitSynchronizerInfoTransmit
    assert (fetch.commits(), fetch.blobs(), fetch.blob_bytes()) == (2, 1, len(b"a picture"))
    assert fetch.commit_bytes() > 0 and fetch.extend_info().count() > 0
    assert (push.commits(), push.commit_bytes(), push.blobs(), push.blob_bytes(), push.extend_info().count()) == \
        (0, 0, 0, 0, 0)
    assert info.updated_definitions() is True and report.messages() != []
    assert target.commit_ids() == source.commit_ids() and target.blob_ids() == {picture}
    last = source.last_commit_id()
    assert documents(Builder.state(target, last).attachment_getting(), shop.orders) == \
        documents(Builder.state(source, last).attachment_getting(), shop.orders)

    # A commit on the target goes back with Push, only it.
    pushed = commit(target, last, "on the target", [(shop.orders, key, at("label"), "two")])
    info = Synchronizer(a, b, Synchronizer.MODE_PUSH).sync(logging=None)
    assert (info.push().commits(), info.fetch().commits(), info.updated_definitions()) == (1, 0, False)
    assert pushed in source.commit_ids()

    # Both ways at once: each side gets the other's new commit.
    synchronizer = Synchronizer(a, b)
    left = commit(source, pushed, "left", [(shop.orders, key, at("count"), 3)])
    right = commit(target, pushed, "right", [(shop.name, key.to_parent_key(), "Bob")])
    info = synchronizer.sync()
    assert (info.fetch().commits(), info.push().commits()) == (1, 1)
    assert source.commit_ids() == target.commit_ids() and {left, right} <= source.commit_ids()
    # Nothing changed since: nothing to do.
    again = synchronizer.sync()
    assert again.need_transmit() is False and again.fetch().commits() == 0
    # A write through either side is seen again.
    commit(source, left, "later", [(shop.orders, key, at("count"), 4)])
    assert synchronizer.sync().fetch().commits() == 1


def test_reports_are_copies(pair):
    source, target, _, _ = pair
    info = Synchronizer(source.commit_databasing(), target.commit_databasing()).sync()
    first, second = info.fetch(), info.fetch()
    assert first is not second and first.commits() == second.commits() == 2
    assert first.extend_info() is not first.extend_info()
    assert first.extend_info().count() == second.extend_info().count()
    for cls in (korvid.CommitSynchronizerInfo, korvid.CommitSynchronizerInfoTransmit):
        with pytest.raises(TypeError):
            cls()
    with pytest.raises(AttributeError):
        first.commits = 3


def test_only_the_push_side_gaining_definitions_counts(pair, shop):
    source, target, _, _ = pair
    # The target holds the definitions and the source none.
    empty = korvid.CommitDatabase.create_in_memory()
    info = Synchronizer(empty.commit_databasing(), source.commit_databasing(), "Push").sync()
    assert info.fetch().extend_info().count() == 0 and info.push().extend_info().count() > 0
    assert info.updated_definitions() is True
    assert empty.definitions_hexdigest() == source.definitions_hexdigest()


def test_sync_refusals(pair):
    source, target, _, _ = pair
    synchronizer = Synchronizer(source.commit_databasing(), target.commit_databasing())
    for logging in (3, korvid.LoggerReport(), "log"):
        with pytest.raises(TypeError, match="^logging must be a Logging or None$"):
            synchronizer.sync(logging)
    assert target.commit_ids() == set()
    with pytest.raises(TypeError):
        synchronizer.sync(None, None)


def test_a_source_size_that_lies_reserves_nothing_in_the_target(tmp_path, shop):
    """The size column of a 2 MiB picture says 256 MiB: the fetch is refused
    with the source's read error before the target reserves anything, and
    the target's file and tables stay as they were."""
    source_path, target_path = str(tmp_path / "source.db"), str(tmp_path / "target.db")
    source = new_database(shop, source_path)
    picture = source.create_blob_from_buffer(bytes(range(256)) * 8192)
    commit(source, INVALID, "pictured", [(shop.orders, shop.orders.create_key(), order("one", 1, picture))])
    source.close()
    with sqlite3.connect(source_path) as peer:
        peer.execute("UPDATE kr_blob SET size=268435456")
    peer.close()
    korvid.CommitDatabase.create(target_path).close()
    source, target = korvid.CommitDatabase.open(source_path, True), korvid.CommitDatabase.open(target_path, False)
    synchronizer = Synchronizer(source.commit_databasing(), target.commit_databasing(), "Fetch")
    with pytest.raises(Error, match=r":SQLiteErrors:40:Blob size mismatch for rowId \d+ required 268435456, "
                                    r"got 2097152 \[read\]\.$"):
        synchronizer.sync()
    assert target.commit_ids() == set() and target.blob_ids() == set()
    target.close()
    source.close()
    with sqlite3.connect(target_path) as peer:
        assert peer.execute("SELECT COUNT(*) FROM kr_blob").fetchone() == (0,)
    peer.close()
    assert os.path.getsize(target_path) < 8 << 20


# Ctrl-C during a long sync -------------------------------------------------------------

LONG = 4000


@pytest.fixture(scope="module")
def long_history(tmp_path_factory):
    """A file holding a line of LONG commits, every 100th picturing an order
    with a blob of its own (written in one transaction, to make it fast),
    and the blob of each such commit by its label."""
    shop = Shop()
    path = str(tmp_path_factory.mktemp("long") / "source.db")
    database = new_database(shop, path)
    storage = database.commit_databasing()
    storage.begin_transaction(korvid.Databasing.TRANSACTION_EXCLUSIVE)
    key = shop.orders.create_key()
    parent, pictures = INVALID, {}
    for n in range(LONG):
        label = "c%d" % n
        if n % 100 == 0:
            pictures[label] = database.create_blob_from_buffer(bytes([n % 251]) * 65536)
            written = order(label, n, pictures[label])
        else:
            written = order(label, n)
        parent = commit(database, parent, label, [(shop.orders, key, written)])
    storage.commit()
    database.close()
    return path, pictures


def expect_whole(database, pictures):
    """Every commit of database has its parent there, and its picture."""
    blobs = set(database.blob_ids())
    for commit_id in database.commit_ids():
        header = database.commit_header(commit_id)
        parent = header.parent_commit_id()
        assert parent == INVALID or database.commit_exists(parent), header.label()
        assert header.label() not in pictures or pictures[header.label()] in blobs, header.label()


@pytest.mark.parametrize("served", [False, True], ids=["local", "served"])
def test_ctrl_c_stops_a_long_sync_between_commits(long_history, tmp_path, served):
    from korvid_interrupt import ctrl_c_after_work
    from korvid_served import Served

    path, pictures = long_history
    copy, target_path = str(tmp_path / "source.db"), str(tmp_path / "target.db")
    shutil.copyfile(path, copy)
    target = korvid.CommitDatabase.create(target_path)
    server = Served(copy) if served else None
    source = server.connect() if served else korvid.CommitDatabase.open(copy, False)
    try:
        # Some seconds unstopped, on a quick disk as on a slow one; the bound
        # is on the work after the signal (a commit's wait for the disk,
        # which a busy machine stretches, left out).
        with ctrl_c_after_work(0.05):
            Synchronizer(source.commit_databasing(), target.commit_databasing(), "Fetch").sync()
    finally:
        source.close()
        if server:
            assert server.stop() == 0
    assert not target.commit_databasing().in_transaction()
    target.close()
    reopened = korvid.CommitDatabase.open(target_path, False)
    assert len(reopened.commit_ids()) < LONG
    expect_whole(reopened, pictures)
    reopened.close()


# Ctrl-C during the copy of a large blob --------------------------------------------------

# 128 MiB with the large tests; 32 MiB still shows a copy stopped midway.
LARGE = (128 if os.environ.get("KORVID_LARGE_TESTS") == "1" else 32) << 20
PIECE = 256 << 10
# What a file holds beside its blobs (definitions, a commit, the tables).
ROOM = 1 << 20


def file_figures(path):
    """The blob rows not frozen (a reservation's or a stream's), the file's
    bytes and its pages in use in bytes, read with Python's sqlite3 once
    korvid has closed the file."""
    with sqlite3.connect(path) as peer:
        unfrozen = peer.execute("SELECT COUNT(*) FROM kr_blob WHERE frozen=0").fetchone()[0]
        pages, free, size = (peer.execute("PRAGMA " + name).fetchone()[0]
                             for name in ("page_count", "freelist_count", "page_size"))
    peer.close()
    return unfrozen, os.path.getsize(path), (pages - free) * size


def test_ctrl_c_during_a_served_fetch_of_a_large_blob_leaves_no_reservation(tmp_path, shop):
    """A real SIGINT while a served Fetch copies the one large blob of its one
    commit, once the target's file has grown by half the blob: the fetch
    ends with KeyboardInterrupt, and the reopened target holds no commit,
    no row of the blob and a file no larger than before; an honest Fetch
    then leaves a file, and pages in use, about the blob's size."""
    from korvid_interrupt import ctrl_c_once_larger
    from korvid_served import Served

    source_path, target_path = str(tmp_path / "source.db"), str(tmp_path / "target.db")
    source = new_database(shop, source_path)
    picture = source.create_blob_from_buffer(bytes(range(256)) * (LARGE // 256))
    commit(source, INVALID, "pictured", [(shop.orders, shop.orders.create_key(), order("one", 1, picture))])
    source.close()
    korvid.CommitDatabase.create(target_path).close()
    before = os.path.getsize(target_path)
    server = Served(source_path)
    try:
        remote = server.connect()
        target = korvid.CommitDatabase.open(target_path, False)
        fetch = Synchronizer(remote.commit_databasing(), target.commit_databasing(), "Fetch", PIECE)
        with ctrl_c_once_larger(target_path, before + LARGE // 2):
            fetch.sync()
        assert not target.commit_databasing().in_transaction()
        target.close()
        reopened = korvid.CommitDatabase.open(target_path, False)
        assert (reopened.commit_ids(), reopened.blob_ids()) == (set(), set())
        reopened.close()
        unfrozen, size, _ = file_figures(target_path)
        assert unfrozen == 0
        assert size < before + LARGE // 4
        target = korvid.CommitDatabase.open(target_path, False)
        Synchronizer(remote.commit_databasing(), target.commit_databasing(), "Fetch", PIECE).sync()
        assert target.blob_ids() == {picture} and len(target.commit_ids()) == 1
        target.close()
        remote.close()
    finally:
        assert server.stop() == 0
    unfrozen, size, used = file_figures(target_path)
    assert unfrozen == 0
    assert size < LARGE + ROOM
    assert used < LARGE + ROOM

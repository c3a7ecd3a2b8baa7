"""Ctrl-C during the long operations Python starts on databases: copies,
the conversions between flat and commit databases, flattening, state builds
over a long history and merge analyses end with KeyboardInterrupt within the
bound of the waits (of work after the signal), and leave in their target
no document, commit or blob of theirs, the blobs it held before kept, and
no transaction of theirs open. (Syncs: test_commit_synchronizer.py.)"""
import os
import shutil
import signal
import subprocess
import sys
import time

import pytest

import korvid
from korvid_history import INVALID, Builder, Shop, commit, new_database, order
from korvid_interrupt import BOUND, ctrl_c_after_work

DOCUMENTS = 25000
COMMITS = 4000


@pytest.fixture(scope="module")
def sources(tmp_path_factory):
    """A flat database of DOCUMENTS orders sharing a picture, the commit
    database of one commit holding them, and one of a base followed by two
    lines of COMMITS commits, each setting ten of a hundred orders."""
    shop = Shop()
    folder = tmp_path_factory.mktemp("long")
    flat = korvid.Database.create(str(folder / "flat.db"))
    flat.extend_definitions(shop.const)
    flat.begin_transaction()
    picture = flat.create_blob_from_buffer(b"a picture")
    for i in range(DOCUMENTS):
        flat.set(shop.orders, shop.orders.create_key(), order("o%d" % i, i, picture))
    flat.commit()
    converted = korvid.CommitDatabase.create(str(folder / "converted.db"))
    korvid.DatabaseToCommitDatabaseConverter().convert(flat, converted, "import")
    history = new_database(shop, str(folder / "history.db"))
    storage = history.commit_databasing()
    storage.begin_transaction(korvid.Databasing.TRANSACTION_EXCLUSIVE)
    keys = [shop.orders.create_key() for _ in range(100)]
    base = commit(history, INVALID, "base", [(shop.orders, key, order("base", 0)) for key in keys])
    heads = {"ours": base, "theirs": base}
    for n in range(COMMITS):
        for side, shift in (("ours", 0), ("theirs", 7)):
            writes = [(shop.orders, keys[(10 * n + j + shift) % 100], order(side + str(n), n)) for j in range(10)]
            heads[side] = commit(history, heads[side], side + str(n), writes)
    storage.commit()
    for database in (flat, converted, history):
        database.close()
    return folder, heads


def held(target):
    """How many documents (flat) or commits the target holds, and whether a
    transaction is open on it."""
    if isinstance(target, korvid.Database):
        documents = sum(len(target.keys(attachment)) for attachment in target.definitions().attachments())
        return documents, target.databasing().in_transaction()
    return len(target.commit_ids()), target.commit_databasing().in_transaction()


def opened(folder, name, flat):
    return (korvid.Database if flat else korvid.CommitDatabase).open(str(folder / name), False)


def created(folder, name, flat):
    return (korvid.Database if flat else korvid.CommitDatabase).create(str(folder / name))


# (name, source file, whether it is flat, target kind: True flat, False
# commit, None no target, operation(source, target, heads, progress))
OPERATIONS = [
    ("DatabaseCopier.copy", "flat.db", True, True,
     lambda source, target, heads, progress: korvid.DatabaseCopier().copy(source, target, progress)),
    ("DatabaseToCommitDatabaseConverter.convert", "flat.db", True, False,
     lambda source, target, heads, progress: korvid.DatabaseToCommitDatabaseConverter().convert(
         source, target, "import", progress)),
    ("CommitDatabaseToDatabaseConverter.convert", "converted.db", False, True,
     lambda source, target, heads, progress: korvid.CommitDatabaseToDatabaseConverter().convert(
         source, list(source.head_commit_ids())[0], target, progress)),
    ("CommitDatabaseFlattener.flatten", "converted.db", False, False,
     lambda source, target, heads, progress: korvid.CommitDatabaseFlattener().flatten(
         source, list(source.head_commit_ids())[0], target, "flat", progress)),
    ("CommitStateBuilder.state", "history.db", False, None,
     lambda source, target, heads, progress: Builder.state(source, heads["ours"])),
    ("CommitMergeAnalyzer.analyze_virtual_merge", "history.db", False, None,
     lambda source, target, heads, progress: korvid.CommitMergeAnalyzer.analyze_virtual_merge(
         source, heads["ours"], heads["theirs"])),
]
# The signal comes some work after the start, and, where the operation
# writes a target, also some work into its documents, past its blobs.
RUNS = ([row + (None,) for row in OPERATIONS]
        + [row + ("Copying Documents",) for row in OPERATIONS if row[3] is not None])


class StartsAt(korvid.StepperDelegate):
    """Calls `start` as the first action whose name begins with `action`
    begins."""

    def __init__(self, action, start):
        self.action, self.start = action, start

    def step(self, action, progress):
        if self.start is not None and action.startswith(self.action):
            start, self.start = self.start, None
            start()


EARLIER = b"held by the target before"


def work_unstopped(tmp_path, source_name, source_flat, operation, heads):
    """The thread's seconds of work for a read, on a facade of its own (the
    one measured then keeps what it read)."""
    source = opened(tmp_path, source_name, source_flat)
    started = time.thread_time()
    operation(source, None, heads, None)
    worked = time.thread_time() - started
    source.close()
    return worked


@pytest.mark.parametrize("name, source_name, source_flat, target_flat, operation, phase", RUNS,
                         ids=[row[0] + ("" if row[5] is None else " in " + row[5]) for row in RUNS])
def test_ctrl_c_stops_a_long_operation(sources, tmp_path, name, source_name, source_flat, target_flat, operation,
                                       phase):
    folder, heads = sources
    # A copy of its own: a source opened for writing is never shared.
    shutil.copyfile(folder / source_name, tmp_path / source_name)
    source = opened(tmp_path, source_name, source_flat)
    target = None if target_flat is None else created(tmp_path, "target.db", target_flat)
    if target is not None:
        storage = target.databasing() if target_flat else target.commit_databasing()
        storage.begin_transaction(korvid.Databasing.TRANSACTION_EXCLUSIVE)
        earlier = {target.create_blob_from_buffer(EARLIER)}
        storage.commit()
    # Each takes some seconds of work unstopped, a read alone less (the
    # state of the history, some 0.07 s): the signal comes well into it, or
    # into its documents.
    delay = 0.05 if phase is None else 0.02
    if target is None:
        delay = min(delay, work_unstopped(tmp_path, source_name, source_flat, operation, heads) / 3)
    with ctrl_c_after_work(delay, at_once=phase is None) as start:
        operation(source, target, heads, None if phase is None else StartsAt(phase, start))
    source.close()
    if target is None:
        return
    assert held(target) == (0, False)
    assert target.blob_ids() == earlier
    target.close()
    reopened = opened(tmp_path, "target.db", target_flat)
    assert held(reopened) == (0, False)
    assert reopened.blob_ids() == earlier


class InterruptedAt(korvid.StepperDelegate):
    """Ctrl-C while its own step is running, as the first action whose name
    begins with `action` begins: the interpreter raises KeyboardInterrupt
    inside step, which its caller cannot pass on."""

    def __init__(self, action):
        self.action, self.sent = action, None

    def step(self, action, progress):
        if self.sent is None and action.startswith(self.action):
            self.sent = time.thread_time()
            os.kill(os.getpid(), signal.SIGINT)
            for _ in range(1000):  # the handler runs here, between two bytecodes
                pass


WRITING = [row for row in OPERATIONS if row[3] is not None]


@pytest.mark.parametrize("name, source_name, source_flat, target_flat, operation", WRITING,
                         ids=[row[0] for row in WRITING])
def test_ctrl_c_during_a_progress_report_still_stops_the_operation(sources, tmp_path, name, source_name, source_flat,
                                                                   target_flat, operation):
    folder, heads = sources
    shutil.copyfile(folder / source_name, tmp_path / source_name)
    source = opened(tmp_path, source_name, source_flat)
    target = created(tmp_path, "target.db", target_flat)
    delegate = InterruptedAt("Copying Documents")
    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    try:
        with pytest.raises(KeyboardInterrupt):
            operation(source, target, heads, delegate)
        ended = time.thread_time()
    finally:
        signal.signal(signal.SIGINT, previous)
    assert delegate.sent is not None
    assert ended - delegate.sent < BOUND, f"KeyboardInterrupt came after {ended - delegate.sent:.3f} s of work"
    source.close()
    assert held(target) == (0, False)
    target.close()


# A line of large commits on a root, written above a side commit on the
# same root: the walks between the side and the line's head read and check
# every row of the line, each a large one, some 0.3 s of work here.
LARGE_ROW = 256 << 10
LARGE_ROWS = 1200


def large_line(path, rows, size):
    """The line's file at `path`; the side commit and the head."""
    shop = Shop()
    db = new_database(shop, str(path))
    storage = db.commit_databasing()
    storage.begin_transaction(korvid.Databasing.TRANSACTION_EXCLUSIVE)
    key = shop.orders.create_key()
    root = commit(db, INVALID, "root", [(shop.orders, key, order("root", 0))])
    side = commit(db, root, "side", [(shop.orders, key, order("side", 1))])
    head = root
    large = "x" * size
    for n in range(rows):
        head = commit(db, head, "c%d" % n, [(shop.orders, key, order(large + str(n), n))])
    storage.commit()
    db.close()
    return side, head


@pytest.fixture(scope="module")
def line_of_large_rows(tmp_path_factory):
    path = tmp_path_factory.mktemp("large") / "line.db"
    return path, large_line(path, LARGE_ROWS, LARGE_ROW)


# (name, question(db, side, head)): each reads and checks the whole line's
# rows. The merge base streams the rows' links alone and ends within
# milliseconds here, before any Ctrl-C.
WALKS = [
    ("is_mergeable", lambda db, side, head: db.is_mergeable(side, head)),
    ("is_ancestor", lambda db, side, head: db.is_ancestor(side, head)),
    ("state", lambda db, side, head: Builder.state(db, head)),
]


@pytest.mark.parametrize("name, question", WALKS, ids=[row[0] for row in WALKS])
def test_ctrl_c_stops_a_walk_through_large_rows(line_of_large_rows, name, question):
    path, (side, head) = line_of_large_rows
    db = korvid.CommitDatabase.open(str(path), True)
    with ctrl_c_after_work(0.02):
        question(db, side, head)


# One run of the size: SIGINT one second into is_mergeable on the
# clock; prints how long after it the call ended, or that it returned.
ONE_RUN = """
import signal, sys, time
sys.path.insert(0, sys.argv[3])
import korvid
from korvid_interrupt import SigintTimer
side, head = (korvid.ValueCommitId.try_parse(text) for text in sys.argv[2].split())
db = korvid.CommitDatabase.open(sys.argv[1], True)
signal.signal(signal.SIGINT, signal.default_int_handler)
timer = SigintTimer()
timer.start(1.0)
try:
    db.is_mergeable(side, head)
    print("returned")
except KeyboardInterrupt:
    print("stopped %.3f" % (timer.now() - timer.fires))
"""


@pytest.mark.skipif(os.environ.get("KORVID_LARGE_TESTS") != "1", reason="2 GiB and some minutes: KORVID_LARGE_TESTS=1")
def test_ctrl_c_stops_a_long_is_mergeable_every_time_on_busy_cores(tmp_path):
    """4,000 rows of 512 KiB, 50 runs each in a process of its own on two
    cores that two busy loops share."""
    side, head = large_line(tmp_path / "line.db", 4000, 512 << 10)
    ids = side.encoded() + " " + head.encoded()
    here = os.path.dirname(os.path.abspath(__file__))
    busy = [subprocess.Popen(["taskset", "-c", str(core), sys.executable, "-c", "while True: pass"])
            for core in (0, 1)]
    try:
        stops = []
        for _ in range(50):
            run = subprocess.run(["taskset", "-c", "0,1", sys.executable, "-c", ONE_RUN, str(tmp_path / "line.db"),
                                  ids, here], capture_output=True, text=True, timeout=120)
            assert run.stdout.startswith("stopped"), run.stdout + run.stderr
            stops.append(float(run.stdout.split()[1]))
    finally:
        for loop in busy:
            loop.kill()
            loop.wait()
    print("stops after SIGINT: min %.3f, max %.3f s" % (min(stops), max(stops)))
    assert max(stops) < BOUND, stops

"""Ctrl-C during the long operations Python starts on databases: copies,
the conversions between flat and commit databases, flattening, state builds
over a long history and merge analyses end with KeyboardInterrupt within the
bound of the waits (of work after the signal), and leave in their target
no document, commit or blob of theirs, the blobs it held before kept, and
no transaction of theirs open. (Syncs: test_commit_synchronizer.py.)"""
import os
import shutil
import signal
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

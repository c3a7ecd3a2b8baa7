"""Lifetimes across the commit classes: every binding object lets its runtime
object go once Python drops it, and the calls that take Python objects (the
store's dispatch, the notifiers, the progress delegates) leave their
reference counts as they found them, also when something raised."""
import gc
import os
import sys

import pytest

import korvid
import korvid_testing as t

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from korvid_history import INVALID, Builder, Shop, commit, new_database, order  # noqa: E402


class Heard:
    def __init__(self, failing=None):
        self.failing, self.count = failing, 0

    def __getattr__(self, name):
        if not name.startswith("notify_"):
            raise AttributeError(name)

        def notified(*error):
            self.count += 1
            if name == self.failing:
                raise ValueError(name)
        return notified


class Progress(korvid.StepperDelegate):
    def step(self, action, percent):
        pass


def commit_objects(tmp_path):
    shop = Shop()
    db = new_database(shop, str(tmp_path / "lifetimes.db"))
    key = shop.orders.create_key()
    first = commit(db, INVALID, "first", [(shop.orders, key, order("one", 1))])
    state = Builder.state(db, first)
    mutable = korvid.CommitMutableState(state)
    mutable.attachment_mutating().set(shop.orders, key, order("two", 2))
    storage = db.commit_databasing()
    trace = mutable.commit_state_tracing().trace(shop.orders, key)
    store = korvid.CommitStore()
    store.set_notifier(korvid.CommitStoreNotifying.create(Heard()))
    store.use(db)
    implementation = korvid.CommitDatabaseSQLite.create_in_memory()
    return [db, storage, implementation, implementation.commit_databasing(), state, mutable,
            db.commit_header(first), db.commit(first), storage.commit_data(first), storage.sync_data({first}),
            state.commit_state_tracing(), trace, trace.programs()[0], state.eval_actions()[0], store,
            store.notifier(), korvid.DatabaseToCommitDatabaseConverter(), korvid.CommitState(shop.const)]


def test_every_object_lets_its_runtime_object_go(tmp_path):
    objects = commit_objects(tmp_path)
    assert len({type(o) for o in objects}) == 16
    watched = [(type(o).__name__, t.watch(o)) for o in objects]
    assert not any(t.expired(w) for _, w in watched)
    # A record keeps what it shares alive without the database.
    header = objects[6]
    del objects
    gc.collect()
    assert [name for name, w in watched if not t.expired(w)] == ["CommitHeader"]
    assert header.label() == "first"
    del header
    gc.collect()
    assert [name for name, w in watched if not t.expired(w)] == []


def test_a_store_lets_its_database_and_notifier_go(tmp_path):
    shop = Shop()
    db = new_database(shop)
    heard = Heard()
    notifier = korvid.CommitStoreNotifying.create(heard)
    store = korvid.CommitStore()
    store.set_notifier(notifier)
    store.use(db)
    watched = [t.watch(o) for o in (db, notifier, store)]
    count = sys.getrefcount(heard)
    del db, notifier
    gc.collect()
    assert not any(t.expired(w) for w in watched)
    del store
    gc.collect()
    assert all(t.expired(w) for w in watched)
    assert sys.getrefcount(heard) == count - 1


def test_dispatch_keeps_reference_counts_balanced(tmp_path):
    shop = Shop()
    db = new_database(shop)
    store = korvid.CommitStore()
    heard = Heard()
    store.set_notifier(korvid.CommitStoreNotifying.create(heard))
    store.use(db)
    key = shop.orders.create_key()
    argument, result = ["argument"], ["result"]

    def write(mutating, given, *, flag):
        mutating.set(shop.orders, key, order("x", len(given)))
        return result

    def fail(mutating, given, *, flag):
        raise ValueError("failed")

    def interrupt(mutating, given, *, flag):
        raise KeyboardInterrupt

    def rounds():
        for _ in range(20):
            assert store.dispatch("write", write, argument, flag=True) is result
            assert store.dispatch("fail", fail, argument, flag=True) is None
            with pytest.raises(KeyboardInterrupt):
                store.dispatch("interrupt", interrupt, argument, flag=True)
            with pytest.raises(ValueError):
                store.dispatch("x\0", write, argument, flag=True)
            store.undo()
            store.redo()

    rounds()
    gc.collect()
    counts = [sys.getrefcount(o) for o in (write, fail, argument, result, heard, key)]
    rounds()
    gc.collect()
    assert [sys.getrefcount(o) for o in (write, fail, argument, result, heard, key)] == counts


def test_raising_notifiers_keep_reference_counts_balanced(tmp_path):
    shop = Shop()
    db = new_database(shop)
    commit(db, INVALID, "first", [(shop.orders, shop.orders.create_key(), order("one", 1))])
    heard = Heard(failing="notify_state_did_change")
    store = korvid.CommitStore()
    store.set_notifier(korvid.CommitStoreNotifying.create(heard))

    def rounds():
        for _ in range(20):
            with pytest.raises(ValueError, match="^notify_state_did_change$"):
                store.use(db)
            with pytest.raises(ValueError):
                store.dispatch_set("set", shop.name, shop.name.create_key(), "name")
            store.notifier().notify_database_did_open()

    rounds()
    gc.collect()
    counts = [sys.getrefcount(o) for o in (heard, db, store)]
    rounds()
    gc.collect()
    assert [sys.getrefcount(o) for o in (heard, db, store)] == counts


def test_progress_delegates_are_released(tmp_path):
    shop = Shop()
    flat = korvid.Database.create_in_memory()
    flat.extend_definitions(shop.const)
    flat.begin_transaction()
    flat.set(shop.orders, shop.orders.create_key(), order("flat", 1))
    flat.commit()
    progress = Progress()
    count = sys.getrefcount(progress)
    converter = korvid.DatabaseToCommitDatabaseConverter()
    for _ in range(5):
        converter.convert(flat, new_database(shop), "import", progress)
        with pytest.raises(TypeError):
            converter.convert(flat, new_database(shop), "import", 42)
    gc.collect()
    assert sys.getrefcount(progress) == count


def merge_and_layout_objects(tmp_path):
    shop = Shop()
    db = new_database(shop, str(tmp_path / "merges.db"))
    key = shop.orders.create_key()
    root = commit(db, INVALID, "root", [(shop.orders, key, order("base", 0))])
    ours = commit(db, root, "ours", [(shop.orders, key, korvid.Path.from_field("label").const(), "o")])
    theirs = commit(db, root, "theirs", [(shop.orders, key, korvid.Path.from_field("label").const(), "t")])
    analysis = korvid.CommitMergeAnalyzer.analyze_merge(db, db.merge_commit("merge", ours, theirs))
    conflict = analysis.conflicts()[0]
    tree = korvid.CommitNode.build(db)
    layout = korvid.CommitNodeGridBuilder.build(tree)
    storage = db.commit_databasing()
    synchronizer = korvid.CommitSynchronizer(storage, new_database(shop).commit_databasing())
    info = synchronizer.sync()
    return [analysis, analysis.documents()[0], conflict, korvid.CommitMergeResolution(conflict, "o"), tree,
            layout, layout.root(), synchronizer, info, info.fetch(), korvid.CommitDatabaseFlattener(),
            korvid.CommitDatabaseToDatabaseConverter()]


def test_merge_layout_and_sync_objects_let_their_runtime_objects_go(tmp_path):
    objects = merge_and_layout_objects(tmp_path)
    assert len({type(o) for o in objects}) == len(objects)
    # The reports hold copies, not runtime objects.
    watched = [(type(o).__name__, t.watch(o)) for o in objects
               if type(o) not in (korvid.CommitSynchronizerInfo, korvid.CommitSynchronizerInfoTransmit)]
    assert not any(t.expired(w) for _, w in watched)
    del objects
    gc.collect()
    assert [name for name, w in watched if not t.expired(w)] == []


def test_merge_and_transfer_calls_keep_reference_counts_balanced(tmp_path):
    shop = Shop()
    db = new_database(shop)
    key = shop.orders.create_key()
    root = commit(db, INVALID, "root", [(shop.orders, key, order("base", 0))])
    ours = commit(db, root, "ours", [(shop.orders, key, korvid.Path.from_field("label").const(), "o")])
    theirs = commit(db, root, "theirs", [(shop.orders, key, korvid.Path.from_field("label").const(), "t")])
    merge = db.merge_commit("merge", ours, theirs)
    conflict = korvid.CommitMergeAnalyzer.analyze_merge(db, merge).conflicts()[0]
    resolution, stranger, progress = korvid.CommitMergeResolution(conflict, "o"), object(), Progress()
    chosen = "chosen"

    def rounds():
        for _ in range(20):
            korvid.CommitMergeAnalyzer.reconcile(db, merge, [resolution], "survive")
            with pytest.raises(TypeError):
                korvid.CommitMergeAnalyzer.reconcile(db, merge, [resolution, stranger], "x")
            with pytest.raises(TypeError):
                korvid.CommitMergeAnalyzer.reconcile(db, merge, stranger, "x")
            korvid.CommitMergeResolution(conflict, chosen).chosen()
            korvid.CommitDatabaseFlattener().flatten(db, merge, new_database(shop), "flat", progress)
            korvid.CommitDatabaseToDatabaseConverter().convert(db, merge, korvid.Database.create_in_memory(),
                                                               progress)
            with pytest.raises(TypeError):
                korvid.CommitDatabaseFlattener().flatten(db, merge, new_database(shop), "flat", 42)

    rounds()
    gc.collect()
    counts = [sys.getrefcount(o) for o in (resolution, stranger, progress, chosen, conflict)]
    rounds()
    gc.collect()
    assert [sys.getrefcount(o) for o in (resolution, stranger, progress, chosen, conflict)] == counts

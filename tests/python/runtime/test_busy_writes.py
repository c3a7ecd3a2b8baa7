"""A write that fails on a busy file, on a local commit database and through
a commit database server on a UNIX path: it leaves no transaction open, the
next write is durable, and the file is not left locked. korvid_testing
shortens the busy timeout of the connections opened meanwhile, the server's
included."""
import os
import sys

import pytest

import korvid
import korvid_testing as t

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from korvid_history import INVALID, Shop, commit, new_database, order  # noqa: E402
from korvid_served import Served  # noqa: E402
from korvid_shop import blob, uchar  # noqa: E402

Error = korvid.KorvidError
DEFERRED = korvid.Databasing.TRANSACTION_DEFERRED
EXCLUSIVE = korvid.Databasing.TRANSACTION_EXCLUSIVE


@pytest.fixture
def quick_busy():
    t.set_busy_timeout(50)
    yield
    t.set_busy_timeout(-1)


def write_commit(shop, root):
    def write(db, n):
        made = commit(db, root, f"write {n}", [(shop.orders, shop.orders.create_key(), order(str(n), n))])
        return lambda other: other.commit_exists(made)
    return write


def write_blob(shop, root):
    def write(db, n):
        made = db.create_blob(uchar(), blob(f"blob {n}".encode()))
        return lambda other: made in other.blob_ids()
    return write


@pytest.mark.parametrize("served", [False, True], ids=["local", "served"])
@pytest.mark.parametrize("writes", [write_commit, write_blob], ids=["commit", "blob"])
def test_a_write_that_fails_busy_leaves_no_transaction_and_the_next_is_durable(tmp_path, quick_busy, served, writes):
    shop = Shop()
    path = str(tmp_path / "c.kcdb")
    made = new_database(shop, path)
    root = commit(made, INVALID, "root", [(shop.orders, shop.orders.create_key(), order("root", 0))])
    made.close()
    serving = Served(path) if served else None
    try:
        writer = serving.connect() if served else korvid.CommitDatabase.open(path, False)
        write = writes(shop, root)
        holder = korvid.CommitDatabase.open(path, False)
        holder.commit_databasing().begin_transaction(DEFERRED)
        assert holder.commit_ids() == {root}
        with pytest.raises(Error, match=":SQLiteErrors:31:Database is busy"):
            write(writer, 1)
        holder.commit_databasing().commit()
        found = write(writer, 2)
        assert found(writer) and not writer.commit_databasing().in_transaction()
        # Nothing of the writer's holds the file: a new connection takes the write lock at once.
        other = korvid.CommitDatabase.open(path, False)
        other.commit_databasing().begin_transaction(EXCLUSIVE)
        other.commit_databasing().rollback()
        other.close()
        writer.close()
    finally:
        if serving:
            serving.stop()
    reopened = korvid.CommitDatabase.open(path, False)
    # The root and the second write: nothing of the first.
    assert found(reopened) and len(reopened.commit_ids()) + len(reopened.blob_ids()) == 2

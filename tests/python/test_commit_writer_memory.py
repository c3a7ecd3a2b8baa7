"""What a long-lived writer holds: a process that wrote a history through one
store, many commits a transaction or each in a transaction of its own, peaks
at no more than a fresh process taking the state of the same head. Each side
runs in a process of its own, its peak resident memory (VmHWM) read at its
end; the writer's stores reach the pages of the whole file, which it must
not keep resident. One commit a transaction is slower: KORVID_LARGE_TESTS=1
runs it."""
import os
import subprocess
import sys

import pytest

COMMITS = 10 ** 5
LARGE = os.environ.get("KORVID_LARGE_TESTS") == "1"
SANITIZED = "libasan" in os.environ.get("LD_PRELOAD", "")

CHILD = r'''
import sys
import korvid

def peak_kib():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise AssertionError("no VmHWM line")

def write(path, count, per_transaction):
    registry = korvid.Definitions()
    space = korvid.NameSpace(korvid.ValueUUId("b0000000-0000-4000-8000-000000000001"), "Writer")
    item = registry.create_concept(space, "Item")
    registry.create_attachment(space, "texts", item, korvid.Type.STRING)
    implementation = korvid.CommitDatabaseSQLite.create(path)
    # The disk's syncs are not what is measured.
    implementation.sqlite().set_pragma("synchronous", "OFF")
    db = korvid.CommitDatabase(implementation.commit_databasing())
    db.extend_definitions(registry.const())
    texts = db.definitions().attachments()[0]
    keys = [texts.create_key() for _ in range(64)]
    store = korvid.CommitStore()
    store.use(db)
    storage = db.commit_databasing()
    batched = per_transaction > 1
    for i in range(count):
        if batched and i % per_transaction == 0:
            storage.begin_transaction(korvid.Databasing.TRANSACTION_DEFERRED)
        store.dispatch_set("update %d" % i, texts, keys[i % 64], "value %d" % i)
        if batched and ((i + 1) % per_transaction == 0 or i + 1 == count):
            storage.commit()
    print(store.state().commit_id(), peak_kib())

def fresh(path):
    db = korvid.CommitDatabase.open(path)
    heads = list(db.head_commit_ids())
    korvid.CommitStateBuilder.state(db, heads[0])
    print(heads[0], peak_kib())

if sys.argv[1] == "write":
    write(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
else:
    fresh(sys.argv[2])
'''


def child(*arguments):
    """The head and the peak (KiB) the child printed."""
    done = subprocess.run([sys.executable, "-c", CHILD] + [str(a) for a in arguments], capture_output=True,
                          text=True, timeout=600)
    assert done.returncode == 0, done.stderr
    head, peak = done.stdout.split()
    return head, int(peak)


@pytest.mark.skipif(SANITIZED, reason="the sanitizer's allocator keeps what is freed, and its shadow is resident")
@pytest.mark.parametrize("per_transaction", [
    pytest.param(5000, id="5000 a transaction"),
    pytest.param(1, id="one a transaction", marks=pytest.mark.skipif(not LARGE, reason="KORVID_LARGE_TESTS=1")),
])
def test_a_writer_peaks_at_no_more_than_a_fresh_state_of_its_head(tmp_path, per_transaction):
    path = str(tmp_path / "writer.kcdb")
    written, writer_peak = child("write", path, COMMITS, per_transaction)
    head, fresh_peak = child("fresh", path)
    assert head == written
    # Holding the file's pages, the writer peaks past the fresh state by
    # about the file (15% more at this size); holding what the state holds,
    # 5 to 15% below it.
    assert writer_peak <= fresh_peak, (writer_peak, fresh_peak)

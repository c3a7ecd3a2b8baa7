"""What the commit engine holds while it writes, from Python, each figure the
peak RSS (VmHWM) of a fresh process next to its baseline in the same run.
The C++ figures of the same rows are build/korvid_bench_commit_memory's.

    PYTHONPATH=build/korvid_python /usr/bin/python3 tools/korvid_bench_commit_memory.py
        [--folder FOLDER] [--documents N] [--commits N] [--parts large,writer]

- large: the flat database set with N small documents (one transaction);
  one CommitStore.dispatch setting the same documents in one commit; the
  state of that commit read back, every key listed (10^6 by default).
- writer: N commits of one small update each (64 documents) through one
  store, 5,000 a transaction; then a fresh process taking the state of the
  same head (10^6 by default).
"""
import argparse
import os
import subprocess
import sys
import tempfile

import korvid


def peak_kib():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return -1


def definitions():
    registry = korvid.Definitions()
    space = korvid.NameSpace(korvid.ValueUUId("b0000000-0000-4000-8000-000000000001"), "Bench")
    item = registry.create_concept(space, "Item")
    registry.create_attachment(space, "texts", item, korvid.Type.STRING)
    return registry.const()


def fresh_file(path):
    if os.path.exists(path):
        os.remove(path)


def child_flat(path, count):
    fresh_file(path)
    db = korvid.Database.create(path)
    db.extend_definitions(definitions())
    texts = db.definitions().attachments()[0]
    db.begin_transaction(korvid.Databasing.TRANSACTION_DEFERRED)
    for i in range(count):
        db.set(texts, texts.create_key(), "value of document %d" % i)
    db.commit()


def child_commit(path, count):
    fresh_file(path)
    db = korvid.CommitDatabase.create(path)
    db.extend_definitions(definitions())
    texts = db.definitions().attachments()[0]
    store = korvid.CommitStore()
    store.use(db)

    def fill(mutating):
        for i in range(count):
            mutating.set(texts, texts.create_key(), "value of document %d" % i)
    store.dispatch("many", fill)


def child_read(path):
    db = korvid.CommitDatabase.open(path)
    texts = db.definitions().attachments()[0]
    head = list(db.head_commit_ids())[0]
    state = korvid.CommitStateBuilder.state(db, head)
    assert len(state.attachment_getting().keys(texts)) > 0


def child_write(path, count):
    fresh_file(path)
    db = korvid.CommitDatabase.create(path)
    db.extend_definitions(definitions())
    texts = db.definitions().attachments()[0]
    keys = [texts.create_key() for _ in range(64)]
    store = korvid.CommitStore()
    store.use(db)
    storage = db.commit_databasing()
    for i in range(count):
        if i % 5000 == 0:
            storage.begin_transaction(korvid.Databasing.TRANSACTION_DEFERRED)
        store.dispatch_set("update %d" % i, texts, keys[i % 64], "value %d" % i)
        if (i + 1) % 5000 == 0 or i + 1 == count:
            storage.commit()
    with open(path + ".head", "w") as head:
        head.write(str(store.state().commit_id()))


def child_fresh(path):
    db = korvid.CommitDatabase.open(path)
    with open(path + ".head") as head:
        wanted = head.read().strip()
    heads = list(db.head_commit_ids())
    assert len(heads) == 1 and str(heads[0]) == wanted
    korvid.CommitStateBuilder.state(db, heads[0])


def run(*arguments):
    """The peak, in KiB, of a fresh process running one child."""
    output = subprocess.run([sys.executable, os.path.abspath(__file__), "--child"] + [str(a) for a in arguments],
                            capture_output=True, text=True, check=True).stdout
    return int(output.split()[-1])


def row(what, kib, baseline=None):
    line = "%-58s %9.1f MiB" % (what, kib / 1024.0)
    if baseline:
        line += " %6.2fx" % (kib / baseline)
    print(line)


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--child":
        name, path = sys.argv[2], sys.argv[3]
        rest = [int(a) for a in sys.argv[4:]]
        {"flat": child_flat, "commit": child_commit, "read": child_read, "write": child_write,
         "fresh": child_fresh}[name](path, *rest)
        print(peak_kib())
        return
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", default=tempfile.gettempdir())
    parser.add_argument("--documents", type=int, default=10 ** 6)
    parser.add_argument("--commits", type=int, default=10 ** 6)
    parser.add_argument("--parts", default="large,writer")
    options = parser.parse_args()
    parts = options.parts.split(",")
    if "large" in parts:
        flat = os.path.join(options.folder, "bench_memory_large.kdb")
        commits = os.path.join(options.folder, "bench_memory_large.kcdb")
        flat_peak = run("flat", flat, options.documents)
        commit_peak = run("commit", commits, options.documents)
        read_peak = run("read", commits)
        print("one commit of %d small documents (peak RSS, ratio to the flat database)" % options.documents)
        row("the flat database, the same documents", flat_peak)
        row("one dispatch setting them all", commit_peak, flat_peak)
        row("its state read back, every key listed", read_peak, flat_peak)
        for path in (flat, commits):
            os.remove(path)
    if "writer" in parts:
        path = os.path.join(options.folder, "bench_memory_writer.kcdb")
        writer_peak = run("write", path, options.commits)
        fresh_peak = run("fresh", path)
        print("a writer of %d commits, 5000 a transaction (peak RSS, ratio to a fresh state of its head)"
              % options.commits)
        row("a fresh state of the head", fresh_peak)
        row("the writer", writer_peak, fresh_peak)
        print("%-58s %9.3f KiB" % ("  the writer, a commit", writer_peak / options.commits))
        for name in (path, path + ".head"):
            os.remove(name)


if __name__ == "__main__":
    main()

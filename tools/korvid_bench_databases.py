"""Cost of the flat database from Python, next to Python's sqlite3 and plain
file I/O measured in the same run.

    PYTHONPATH=build/korvid_python /usr/bin/python3 tools/korvid_bench_databases.py [FOLDER] [dicts|documents|blob]

FOLDER defaults to the temporary directory; the second argument runs one
part only. Prints the best of 3 runs of each side, the sides taking turns:
- (dicts) 10^5 small documents of three fields (a str, an int, a float)
  given as dicts: set in one transaction, got back by key in one
  transaction, and all enumerated through attachment_getting(), next to
  sqlite3 with json doing what a user would otherwise write: executemany of
  json.dumps of the same dicts, one keyed SELECT and json.loads each, one
  SELECT of all rows in key order and json.loads of each. These rows also
  print the worst ratio of a single run and the goal;
- 10^5 small documents (a structure of four fields, given as dicts) set in
  one transaction by Database.set, then read back by key by Database.get in
  one transaction, next to sqlite3 doing executemany INSERTs of the same
  encoded bytes into an equal STRICT table, then one keyed SELECT per
  document: the sqlite3 side converts and checks nothing;
- a 1 GiB blob written from a bytes object by create_blob_from_buffer and
  committed, then read whole by read_blob into a memoryview, next to the same
  bytes written to a plain file (fsync'ed, as the commit syncs) and read back
  by readinto into a memoryview of a new bytearray, and of one allocated
  (and its pages touched) before the clock starts.
"""
import json
import os
import sqlite3
import sys
import tempfile
import time

import korvid

DOCUMENTS = 10 ** 5
BLOB = 2 ** 30
RUNS = 3
T = korvid.Type


def timed(best, name, function):
    """Runs function, keeps its time in best[name] when it is the best so
    far, and returns its result."""
    start = time.perf_counter()
    result = function()
    best[name] = min(best.get(name, 1e300), time.perf_counter() - start)
    return result


def remove(path):
    if os.path.exists(path):
        os.remove(path)


def shop():
    definitions = korvid.Definitions()
    space = korvid.NameSpace(korvid.ValueUUId("6b6f7276-6964-0000-0000-000000000001"), "Shop")
    customer = definitions.create_concept(space, "Customer")
    order = korvid.TypeStructureDescriptor("Order")
    for name, type_ in (("label", T.STRING), ("count", T.INT64), ("price", T.DOUBLE), ("paid", T.BOOL)):
        order.add_field(name, type_)
    structure = definitions.create_structure(space, order)
    return definitions, structure, definitions.create_attachment(space, "orders", customer, structure)


PEER_TABLE = ("CREATE TABLE kr_attachment (attachment_rid TEXT NOT NULL, instance_id TEXT NOT NULL, concept_rid "
              "TEXT NOT NULL, data BLOB, PRIMARY KEY(attachment_rid, instance_id, concept_rid)) STRICT")


def korvid_set(db, attachment, keys, values):
    db.begin_transaction()
    for key, value in zip(keys, values):
        db.set(attachment, key, value)
    db.commit()


def korvid_get(db, attachment, keys):
    db.begin_transaction()
    found = sum(not db.get(attachment, key).is_nil() for key in keys)
    db.commit()
    return found


def dicts(folder, row):
    definitions = korvid.Definitions()
    space = korvid.NameSpace(korvid.ValueUUId("6b6f7276-6964-0000-0000-000000000002"), "Notes")
    page = definitions.create_concept(space, "Page")
    note = korvid.TypeStructureDescriptor("Note")
    for name, type_ in (("title", T.STRING), ("count", T.INT64), ("weight", T.DOUBLE)):
        note.add_field(name, type_)
    structure = definitions.create_structure(space, note)
    notes = definitions.create_attachment(space, "notes", page, structure)
    keys = [notes.create_key() for _ in range(DOCUMENTS)]
    values = [{"title": "note %d" % i, "count": i, "weight": i * 0.25} for i in range(DOCUMENTS)]
    peer_keys = [key.instance_id().encoded() for key in keys]
    path = os.path.join(folder, "bench_dicts.db")
    peer_path = os.path.join(folder, "bench_dicts_peer.db")
    best = {}
    worst = {}

    def korvid_enumerate(db):
        return len(db.attachment_getting().enumerate(notes))

    def peer_set(connection):
        connection.execute("BEGIN")
        connection.executemany("INSERT OR REPLACE INTO documents (key, data) VALUES (?, ?)",
                               ((key, json.dumps(value)) for key, value in zip(peer_keys, values)))
        connection.execute("COMMIT")

    def peer_get(connection):
        connection.execute("BEGIN")
        select = "SELECT data FROM documents WHERE key=?"
        found = sum(json.loads(connection.execute(select, (key,)).fetchone()[0]) is not None for key in peer_keys)
        connection.execute("COMMIT")
        return found

    def peer_enumerate(connection):
        return len([(key, json.loads(data)) for key, data in
                    connection.execute("SELECT key, data FROM documents ORDER BY key")])

    for _ in range(RUNS):
        run = {}
        remove(path)
        db = korvid.Database.create(path)
        db.extend_definitions(definitions.const())
        timed(run, "set", lambda: korvid_set(db, notes, keys, values))
        assert timed(run, "get", lambda: korvid_get(db, notes, keys)) == DOCUMENTS
        assert timed(run, "enumerate", lambda: korvid_enumerate(db)) == DOCUMENTS
        db.close()
        remove(path)

        remove(peer_path)
        connection = sqlite3.connect(peer_path, isolation_level=None)
        connection.execute("CREATE TABLE documents (key TEXT PRIMARY KEY, data TEXT NOT NULL)")
        timed(run, "peer set", lambda: peer_set(connection))
        assert timed(run, "peer get", lambda: peer_get(connection)) == DOCUMENTS
        assert timed(run, "peer enumerate", lambda: peer_enumerate(connection)) == DOCUMENTS
        connection.close()
        remove(peer_path)
        for name, seconds in run.items():
            best[name] = min(best.get(name, 1e300), seconds)
        for name in ("set", "get", "enumerate"):
            worst[name] = max(worst.get(name, 0.0), run[name] / run["peer " + name])
    row("set 10^5 dicts, one transaction (sqlite3+json)", best["set"], best["peer set"], worst["set"], 1.5)
    row("get 10^5 documents by key (sqlite3+json)", best["get"], best["peer get"], worst["get"], 1.2)
    row("enumerate 10^5 documents (sqlite3+json)", best["enumerate"], best["peer enumerate"], worst["enumerate"],
        2.0)


def documents(folder, row):
    definitions, structure, orders = shop()
    keys = [orders.create_key() for _ in range(DOCUMENTS)]
    values = [{"label": "order %d" % i, "count": i, "price": i * 0.25, "paid": i % 2 == 0} for i in range(DOCUMENTS)]
    attachment_rid = orders.runtime_id().encoded()
    concept_rid = keys[0].type_concept().runtime_id().encoded()
    peer_rows = [(korvid.Value.encode(korvid.Value.create(structure, value)).encoded(), attachment_rid,
                  key.instance_id().encoded(), concept_rid) for key, value in zip(keys, values)]
    peer_keys = [(attachment_rid, r[2], concept_rid) for r in peer_rows]
    path = os.path.join(folder, "bench_documents.db")
    peer_path = os.path.join(folder, "bench_documents_peer.db")
    best = {}

    def peer_set(connection):
        connection.execute("BEGIN")
        connection.executemany("INSERT OR REPLACE INTO kr_attachment (data, attachment_rid, instance_id, concept_rid) "
                               "VALUES (?,?,?,?)", peer_rows)
        connection.execute("COMMIT")

    def peer_get(connection):
        connection.execute("BEGIN")
        select = "SELECT data FROM kr_attachment WHERE attachment_rid=? AND instance_id=? AND concept_rid=?"
        found = sum(len(connection.execute(select, key).fetchone()[0]) > 0 for key in peer_keys)
        connection.execute("COMMIT")
        return found

    for _ in range(RUNS):
        remove(path)
        db = korvid.Database.create(path)
        db.extend_definitions(definitions.const())
        timed(best, "set", lambda: korvid_set(db, orders, keys, values))
        found = timed(best, "get", lambda: korvid_get(db, orders, keys))
        assert found == DOCUMENTS, found
        db.close()
        remove(path)

        remove(peer_path)
        connection = sqlite3.connect(peer_path, isolation_level=None)
        connection.execute(PEER_TABLE)
        timed(best, "peer set", lambda: peer_set(connection))
        found = timed(best, "peer get", lambda: peer_get(connection))
        assert found == DOCUMENTS, found
        connection.close()
        remove(peer_path)
    row("set 10^5 documents, one transaction (sqlite3)", best["set"], best["peer set"])
    row("get 10^5 documents by key (sqlite3)", best["get"], best["peer get"])


def blob(folder, row):
    data = bytes(range(256)) * (BLOB // 256)
    path = os.path.join(folder, "bench_blob.db")
    plain = os.path.join(folder, "bench_plain.bin")
    best = {}
    kept = memoryview(bytearray(data))

    def korvid_write(db):
        db.begin_transaction()
        stored = db.create_blob_from_buffer(data)
        db.commit()
        return stored

    def file_write():
        with open(plain, "wb") as out:
            out.write(data)
            out.flush()
            os.fsync(out.fileno())

    def file_read(view=None):
        view = memoryview(bytearray(BLOB)) if view is None else view
        with open(plain, "rb") as source:
            assert source.readinto(view) == BLOB
        return view

    for _ in range(RUNS):
        remove(path)
        db = korvid.Database.create(path)
        stored = timed(best, "write", lambda: korvid_write(db))
        view = timed(best, "read", lambda: memoryview(db.read_blob(stored, BLOB, 0)))
        assert view[:256] == data[:256] and view[-256:] == data[-256:]
        del view
        db.close()
        remove(path)

        timed(best, "file write", file_write)
        timed(best, "file read", file_read)
        timed(best, "file reread", lambda: file_read(kept))
        remove(plain)
    row("write 1 GiB blob from a buffer, committed (file)", best["write"], best["file write"])
    row("read 1 GiB blob into a memoryview (file)", best["read"], best["file read"])
    row("the same (file into a buffer touched before)", best["read"], best["file reread"])


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else tempfile.gettempdir()
    only = sys.argv[2] if len(sys.argv) > 2 else ""

    def row(what, mine, theirs, worst=None, goal=None):
        line = f"{what:52} {mine:9.3f}s {theirs:9.3f}s {mine / theirs:6.2f}x"
        if goal is not None:
            line += f" {worst:6.2f}x {goal:5.2f}x"
        print(line, flush=True)

    print(f"{'operation':52} {'korvid':>10} {'peer':>10} {'ratio':>7} {'worst':>7} {'goal':>6}")
    if only in ("", "dicts"):
        dicts(folder, row)
    if only in ("", "documents"):
        documents(folder, row)
    if only in ("", "blob"):
        blob(folder, row)


if __name__ == "__main__":
    main()

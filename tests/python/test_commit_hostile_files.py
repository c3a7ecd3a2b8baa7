"""A commit database file from elsewhere: whatever code its schema carries
(triggers on korvid's tables, indexes that drop a row) never decides what
korvid's own writes store, whether the file is opened here or served, and
declarations that would run expressions inside those writes keep the file
from opening. Beside a trigger, the writes run in a child process bounded in
time (one trigger never ends), and the file is read again by a fresh open."""
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

import pytest

import korvid
from korvid_history import INVALID, Builder, Shop, commit, new_database, order
from korvid_served import served_database
from korvid_shop import blob, uchar

HERE = os.path.dirname(os.path.abspath(__file__))

# One honest commit on a new root and one blob from a buffer, through a
# local open or a server of the file in the same process; prints the
# commit's id and whether the blob's id is its bytes', or the error a write
# raised.
WRITER = """
import json, sys
sys.path.insert(0, sys.argv[1])
import korvid
from korvid_history import INVALID, Shop, commit, order
from korvid_served import served_database
from korvid_shop import blob, uchar
shop = Shop()
path, kind = sys.argv[2], sys.argv[3]
if kind == "served":
    db, served = served_database(path)
else:
    db = korvid.CommitDatabase.open(path)
db.extend_definitions(shop.const)
try:
    made = commit(db, INVALID, "honest", [(shop.orders, shop.orders.create_key(), order("one", 1))])
    stored = db.create_blob_from_buffer(b"honest bytes")
    print(json.dumps({"commit": made.encoded(), "blob": stored == korvid.ValueBlobId(uchar(), blob(b"honest bytes"))}))
except korvid.KorvidError as error:
    print(json.dumps({"error": str(error)}))
db.close()
if kind == "served":
    served.stop()
"""

# What a file's schema may carry that korvid never makes, each added to a
# file that holds one commit already (the first row).
TRIGGERS = {
    "ignore the commit's insert":
        "CREATE TRIGGER t BEFORE INSERT ON kr_commit BEGIN SELECT RAISE(IGNORE); END",
    "re-parent the new commit":
        "CREATE TRIGGER t AFTER INSERT ON kr_commit BEGIN UPDATE kr_commit SET parent_id = "
        "(SELECT commit_id FROM kr_commit WHERE rowid = 1) WHERE rowid = NEW.rowid; END",
    "delete the blob once written":
        "CREATE TRIGGER t AFTER UPDATE ON kr_blob BEGIN DELETE FROM kr_blob WHERE rowid = NEW.rowid; END",
    "grow the metadata by 256 MiB a commit":
        "CREATE TRIGGER t AFTER INSERT ON kr_commit BEGIN INSERT INTO kr_metadata VALUES "
        "('grown' || NEW.rowid, zeroblob(268435456)); END",
    "never end":
        "CREATE TRIGGER t BEFORE INSERT ON kr_commit BEGIN SELECT count(*) FROM (WITH RECURSIVE r(i) AS "
        "(SELECT 1 UNION ALL SELECT i + 1 FROM r) SELECT i FROM r); END",
}


def write_in_a_child(path, kind):
    """What the writer printed; a writer still running after the bound is
    killed, and that is a failure."""
    try:
        out = subprocess.run([sys.executable, "-c", WRITER, HERE, path, kind], capture_output=True, text=True,
                             timeout=30)
    except subprocess.TimeoutExpired:
        pytest.fail("the writes did not end within 30 s")
    assert out.returncode == 0, out.stdout + out.stderr
    return json.loads(out.stdout.splitlines()[-1])


def one_commit_file(path, shop):
    db = new_database(shop, path)
    root = commit(db, INVALID, "first", [(shop.orders, shop.orders.create_key(), order("first", 0))])
    db.close()
    return root


def run_sql(path, sql):
    with sqlite3.connect(path) as connection:
        connection.executescript(sql)
    connection.close()


@pytest.mark.parametrize("kind", ["local", "served"])
@pytest.mark.parametrize("case", list(TRIGGERS))
def test_a_files_triggers_never_run_inside_korvids_writes(tmp_path, kind, case):
    shop = Shop()
    path = str(tmp_path / "hostile.db")
    root = one_commit_file(path, shop)
    run_sql(path, TRIGGERS[case])
    written = write_in_a_child(path, kind)
    assert "error" not in written, written["error"]
    assert os.path.getsize(path) < 64 << 20
    db = korvid.CommitDatabase.open(path)
    made = korvid.ValueCommitId(written["commit"])
    assert db.commit_ids() == {root, made}
    assert db.commit_header(made).parent_commit_id() == INVALID
    assert Builder.state(db, made).attachment_getting().keys(shop.orders)
    assert written["blob"] is True
    assert db.blob(korvid.ValueBlobId(uchar(), blob(b"honest bytes"))).encoded() == b"honest bytes"
    db.close()
    # The trigger is still the file's own: korvid never dropped it.
    with sqlite3.connect(path) as connection:
        assert connection.execute("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'").fetchone() == (1,)
    connection.close()


# Plain unique indexes of the file's own, which an INSERT OR IGNORE meets by
# dropping a row silently: a commit labelled as one stored already, a blob
# as long as one stored already.
REFUSING_INDEXES = """
CREATE UNIQUE INDEX one_label ON kr_commit (label);
CREATE UNIQUE INDEX one_size ON kr_blob (size);
"""


@pytest.mark.parametrize("kind", ["local", "served"])
def test_an_insert_that_stored_no_row_is_no_acknowledgement(tmp_path, kind):
    shop = Shop()
    path = str(tmp_path / "refusing.db")
    db = new_database(shop, path)
    first = commit(db, INVALID, "honest", [(shop.orders, shop.orders.create_key(), order("first", 0))])
    twelve = db.create_blob(uchar(), blob(b"first bytes!"))
    db.close()
    run_sql(path, REFUSING_INDEXES)
    db, served = served_database(path) if kind == "served" else (korvid.CommitDatabase.open(path), None)
    refused = ":SQLiteErrors:30:SQLite function step failed with error no row was stored"
    with pytest.raises(korvid.KorvidError, match=refused):
        commit(db, INVALID, "honest", [(shop.orders, shop.orders.create_key(), order("one", 1))])
    with pytest.raises(korvid.KorvidError, match=refused):
        db.create_blob(uchar(), blob(b"honest bytes"))
    assert db.commit_ids() == {first} and db.blob_ids() == {twelve}
    # What the indexes let pass is stored, and a second offer of it is
    # "stored already", as before.
    kept = commit(db, INVALID, "kept", [(shop.orders, shop.orders.create_key(), order("one", 1))])
    other = db.create_blob(uchar(), blob(b"other bytes"))
    assert db.create_blob(uchar(), blob(b"other bytes")) == other
    assert db.commit_ids() == {first, kept} and db.blob_ids() == {twelve, other}
    db.close()
    assert served is None or served.stop() == 0


# What made one honest commit cost seconds and GiB (the CHECK hexes 100 MB
# at every insert), or 64 MiB more of file, or an index hexing 200 MB: the
# file is refused before any write, by every open and by a server.
SPENDING = {
    "CHECK":
        ("DROP TABLE kr_commit; CREATE TABLE kr_commit (commit_id TEXT PRIMARY KEY, parent_id TEXT, timestamp REAL, "
         "label TEXT, type INTEGER, target_id TEXT, data BLOB, CHECK (length(hex(zeroblob(100000000))) > 0 AND "
         "length(hex(zeroblob(100000000))) > 0)) STRICT", "a CHECK constraint"),
    "DEFAULT":
        ("ALTER TABLE kr_commit ADD COLUMN pad BLOB DEFAULT (zeroblob(67108864))", "an extra column pad"),
    "index":
        ("CREATE INDEX spent ON kr_commit (length(hex(zeroblob(200000000))))", "an index spent on an expression"),
}


@pytest.mark.parametrize("case", list(SPENDING))
def test_a_file_whose_schema_would_run_inside_korvids_writes_is_refused(tmp_path, case):
    path = str(tmp_path / "spending.db")
    new_database(Shop(), path).close()
    sql, found = SPENDING[case]
    run_sql(path, sql)
    size = os.path.getsize(path)
    refusal = ("Korvid.SQLiteHelper:SQLiteErrors:0:open %s failed with error kr_commit holds %s, which korvid does "
               "not write." % (path, found))
    for read_only in (False, True):
        with pytest.raises(korvid.KorvidError) as refused:
            korvid.CommitDatabase.open(path, read_only)
        assert str(refused.value).split(":", 1)[1] == refusal
    assert korvid.CommitDatabase.is_compatible(path) is False
    folder = tempfile.mkdtemp(prefix="kv", dir="/tmp")
    try:
        socket = korvid.Socket.create_passive_local(os.path.join(folder, "s"))
        with pytest.raises(korvid.KorvidError, match=" is not compatible with commit \\[make\\]"):
            korvid.CommitDatabaseServer(path, socket, korvid.LoggerReport().logging(), korvid.Cancelation())
    finally:
        shutil.rmtree(folder)
    assert os.path.getsize(path) == size

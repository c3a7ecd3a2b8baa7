"""A commit database file from elsewhere: whatever code its schema carries
(triggers on korvid's tables, constraints that drop a row) never decides
what korvid's own writes store, whether the file is opened here or served.
Beside a trigger, the writes run in a child process bounded in time (one
trigger never ends), and the file is read again by a fresh open."""
import json
import os
import sqlite3
import subprocess
import sys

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


# The tables' declarations as korvid makes them, with a constraint that an
# INSERT OR IGNORE meets by dropping the row silently.
REFUSING_TABLES = """
DROP TABLE kr_commit;
CREATE TABLE kr_commit (commit_id TEXT PRIMARY KEY, parent_id TEXT, timestamp REAL, label TEXT, type INTEGER,
                        target_id TEXT, data BLOB, CHECK (label <> 'honest')) STRICT;
DROP TABLE kr_blob;
CREATE TABLE kr_blob (identifier TEXT, layout TEXT, size INTEGER DEFAULT 0, chunked INTEGER DEFAULT 0,
                      start INTEGER DEFAULT 0, end INTEGER DEFAULT 0, frozen INTEGER DEFAULT 1,
                      stream INTEGER DEFAULT 0, data BLOB, PRIMARY KEY(identifier, start),
                      CHECK (size <> 12)) STRICT;
"""


@pytest.mark.parametrize("kind", ["local", "served"])
def test_an_insert_that_stored_no_row_is_no_acknowledgement(tmp_path, kind):
    shop = Shop()
    path = str(tmp_path / "refusing.db")
    new_database(shop, path).close()
    run_sql(path, REFUSING_TABLES)
    db, served = served_database(path) if kind == "served" else (korvid.CommitDatabase.open(path), None)
    refused = ":SQLiteErrors:30:SQLite function step failed with error no row was stored"
    with pytest.raises(korvid.KorvidError, match=refused):
        commit(db, INVALID, "honest", [(shop.orders, shop.orders.create_key(), order("one", 1))])
    with pytest.raises(korvid.KorvidError, match=refused):
        db.create_blob(uchar(), blob(b"honest bytes"))
    assert db.commit_ids() == set() and db.blob_ids() == set()
    # What the constraint lets pass is stored, and a second offer of it is
    # "stored already", as before.
    kept = commit(db, INVALID, "kept", [(shop.orders, shop.orders.create_key(), order("one", 1))])
    other = db.create_blob(uchar(), blob(b"other bytes"))
    assert db.create_blob(uchar(), blob(b"other bytes")) == other
    assert db.commit_ids() == {kept} and db.blob_ids() == {other}
    db.close()
    assert served is None or served.stop() == 0

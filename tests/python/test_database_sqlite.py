"""The SQLite implementation of the flat database, korvid.DatabaseSQLite,
and the settings of its connection, korvid.SQLite: factories and the files
they refuse, the shared interface view, pragmas read and set (and texts that
reach past one statement refused), compile options and the limits read at
open."""
import os
import socket
import sqlite3
import subprocess
import sys

import pytest

import korvid
from korvid_shop import Shop, order

Implementation = korvid.DatabaseSQLite
Error = korvid.KorvidError


@pytest.fixture
def path(tmp_path):
    return str(tmp_path / "flat.db")


def test_factories(path, tmp_path):
    memory = Implementation.create_in_memory()
    assert type(memory) is Implementation
    assert (memory.databasing().path(), memory.databasing().documentation()) == ("InMemory", "In Memory")
    created = Implementation.create(path, documentation="flat")
    assert created.databasing().documentation() == "flat" and not created.is_closed()
    with pytest.raises(Error) as raised:
        Implementation.create(path)
    assert ":DatabaseErrors:0:file %s exists" % path in str(raised.value)
    created.close()
    assert created.is_closed() and created.databasing().is_closed()
    reopened = Implementation.open(path, True)
    assert reopened.databasing().documentation() == "flat"
    for call in (lambda: Implementation.create(path + "2", "x"), lambda: Implementation.create(path, documentation=None),
                 lambda: Implementation.open(None), lambda: Implementation()):
        with pytest.raises(TypeError):
            call()


def test_is_compatible(path, tmp_path):
    assert Implementation.is_compatible(path) is False
    Implementation.create(path).close()
    assert Implementation.is_compatible(file_path=path) is True
    assert korvid.Database.is_compatible(path) is True
    other = str(tmp_path / "other.db")
    with sqlite3.connect(other) as peer:
        peer.execute("CREATE TABLE kr_metadata (identifier TEXT PRIMARY KEY, data BLOB)")
    assert Implementation.is_compatible(other) is False
    with pytest.raises(Error, match=" is not compatible with attachments"):
        Implementation.open(other)
    # A file SQLite cannot read fails as the open does.
    text = tmp_path / "text.db"
    text.write_text("plain text, no database\n" * 100)
    with pytest.raises(Error, match=":SQLiteErrors:30:SQLite function prepare failed with error file is not a database"):
        Implementation.is_compatible(str(text))
    with pytest.raises(Error, match=":SQLiteErrors:30:SQLite function prepare failed with error file is not a database"):
        Implementation.open(str(text))


def cut(make, size):
    def made(path):
        make(path).close()
        with open(path, "r+b") as file:
            file.truncate(size)
    return made


def write(content):
    def made(path):
        with open(path, "wb") as file:
            file.write(content)
    return made


# Run in a child, bounded in time: a check that waits must not hold the suite.
CHECKS = """
import sys, korvid
for check in (korvid.Database.is_compatible, korvid.DatabaseSQLite.is_compatible,
              korvid.CommitDatabase.is_compatible, korvid.CommitDatabaseSQLite.is_compatible):
    try:
        print(check(sys.argv[1]))
    except korvid.KorvidError as error:
        print(str(error).split(":", 1)[1])
"""

NOT_A_DATABASE = "Korvid.SQLiteStatement:SQLiteErrors:30:SQLite function prepare failed with error file is not a database."
MALFORMED = ("Korvid.SQLiteStatement:SQLiteErrors:30:SQLite function prepare failed with error database disk image is "
             "malformed.")
IO_ERROR = "Korvid.SQLite:SQLiteErrors:0:open {path} failed with error disk I/O error."


@pytest.fixture
def sockets():
    made = []
    yield made
    for bound in made:
        bound.close()


@pytest.mark.parametrize("make, flat, commits", [
    (lambda path: None, False, False),
    (lambda path: os.mkdir(path), IO_ERROR, False),
    (write(b""), False, False),
    (write(b"not a database at all\n" * 50), NOT_A_DATABASE, False),
    (write(bytes(8192)), NOT_A_DATABASE, False),
    (cut(korvid.Database.create, 16), NOT_A_DATABASE, False),
    (cut(korvid.Database.create, 1024), MALFORMED, False),
    (cut(korvid.CommitDatabase.create, 1024), MALFORMED, False),
    (os.mkfifo, IO_ERROR, False),
    ("socket", "Korvid.SQLite:SQLiteErrors:0:open {path} failed with error unable to open database file.", False),
    ("/dev/null", IO_ERROR, False),
    (lambda path: korvid.Database.create(path).close(), True, False),
    (lambda path: korvid.CommitDatabase.create(path).close(), False, True),
], ids=["missing", "folder", "empty", "text", "zeros", "header only", "flat cut", "commits cut", "fifo", "socket",
        "device", "flat", "commits"])
def test_is_compatible_answers_for_anything_at_the_path(tmp_path, sockets, make, flat, commits):
    path = make if make == "/dev/null" else str(tmp_path / "thing.db")
    if make == "socket":
        sockets.append(socket.socket(socket.AF_UNIX))
        sockets[-1].bind(path)
    elif callable(make):
        make(path)
    existed = os.path.exists(path)
    answered = subprocess.run([sys.executable, "-c", CHECKS, path], capture_output=True, text=True, timeout=30,
                              env=dict(os.environ))
    assert answered.returncode == 0, answered.stderr
    flat = flat if isinstance(flat, bool) else flat.format(path=path)
    assert answered.stdout.splitlines() == [str(flat)] * 2 + [str(commits)] * 2
    # Nothing is created where nothing was.
    assert os.path.exists(path) is existed


def test_the_interface_view_shares_the_implementation(path):
    shop = Shop()
    database = Implementation.create(path)
    storage = database.databasing()
    assert type(storage) is korvid.Databasing and storage is not database.databasing()
    storage.extend_definitions(shop.const)
    key = shop.orders.create_key()
    storage.begin_transaction()
    assert database.databasing().in_transaction()
    storage.set(shop.orders, key, order("x", 1))
    storage.commit()
    database.close()
    assert storage.is_closed()
    facade = korvid.Database.open(path)
    assert facade.get(shop.orders, key).unwrap().label == "x"


def test_sqlite_takes_and_ignores_any_arguments(path):
    database = Implementation.create(path)
    connection = database.sqlite(1, two=2)
    assert type(connection) is korvid.SQLite and connection is not database.sqlite()
    assert connection.get_pragma("journal_mode") == ["delete"]


def test_is_sqlite3(path, tmp_path):
    (tmp_path / "empty").write_bytes(b"")
    (tmp_path / "text").write_text("SQLite format 2\0 and more text after it")
    (tmp_path / "short").write_bytes(b"SQLite format 3")
    Implementation.create(path).close()
    for name, expected in [("missing", False), ("empty", False), ("text", False), ("short", False), ("flat.db", True)]:
        assert korvid.SQLite.is_sqlite3(str(tmp_path / name)) is expected, name
    assert korvid.SQLite.is_sqlite3(file_path=str(tmp_path)) is False


@pytest.fixture(params=["file", "memory"])
def connection(request, path):
    database = Implementation.create(path) if request.param == "file" else Implementation.create_in_memory()
    yield database.sqlite()
    database.close()


def test_limits_read_at_open(connection):
    assert connection.max_length() == 2147483645
    assert connection.page_size() == int(connection.get_pragma("page_size")[0]) > 0
    assert connection.max_page_count() == int(connection.get_pragma("max_page_count")[0])
    assert connection.max_database_size() == connection.max_page_count() * connection.page_size()
    before = connection.max_page_count()
    connection.set_pragma("max_page_count", "100")
    assert connection.get_pragma("max_page_count") == ["100"]
    assert (connection.max_page_count(), connection.max_database_size()) == (before, before * connection.page_size())


@pytest.mark.parametrize("key, rows", [
    ("journal_mode", 1), ("main.journal_mode", 1), ("table_info(kr_blob)", 9), ("main.table_info(kr_blob)", 9),
    ("table_info('kr_blob')", 9), ("table_info(missing)", 0), ("foreign_key_list(kr_blob)", 0),
])
def test_get_pragma(connection, key, rows):
    found = connection.get_pragma(key=key)
    assert len(found) == rows and all(type(row) is str for row in found)


def test_set_pragma(connection):
    for key, value, read in [("user_version", "7", "7"), ("main.user_version", "-5", "-5"),
                             ("user_version", "+5", "5"), ("cache_size", "-2000", "-2000"),
                             ("journal_mode", "'memory'", "memory"), ("user_version", "'12'", "12")]:
        connection.set_pragma(key=key, value=value)
        assert connection.get_pragma(key.split(".")[-1]) == [read], (key, value)
    # An unknown pragma is no error to SQLite.
    connection.set_pragma("nonsense", "1")
    assert connection.get_pragma("nonsense") == []


def test_pragma_texts_past_one_statement_are_refused(path):
    database = Implementation.create(path)
    connection = database.sqlite()
    refused = [
        (connection.get_pragma, ("journal_mode; DROP TABLE kr_blob",), "getPragma"),
        (connection.get_pragma, ("table_info(kr_blob); DROP TABLE kr_blob",), "getPragma"),
        (connection.get_pragma, ("user_version=3",), "getPragma"),
        (connection.get_pragma, ("journal_mode;",), "getPragma"),
        (connection.get_pragma, ("x.y.z",), "getPragma"),
        (connection.get_pragma, ("",), "getPragma"),
        (connection.set_pragma, ("user_version", "1; DROP TABLE kr_blob"), "setPragma"),
        (connection.set_pragma, ("user_version; DROP TABLE kr_blob", "1"), "setPragma"),
        (connection.set_pragma, ("user_version", "'a'b'"), "setPragma"),
        (connection.set_pragma, ("user_version", "1.5"), "setPragma"),
        (connection.set_pragma, ("user_version=2 --", "1"), "setPragma"),
        (connection.set_pragma, ("user_version", ""), "setPragma"),
    ]
    for call, args, operation in refused:
        with pytest.raises(Error, match=r":SQLiteErrors:50:Refused pragma text: .* \[%s\]\.$" % operation):
            call(*args)
    assert connection.get_pragma("user_version") == ["0"]
    database.close()
    with sqlite3.connect(path) as peer:
        assert {row[0] for row in peer.execute("SELECT name FROM sqlite_master WHERE type='table'")} == {
            "kr_metadata", "kr_blob", "kr_attachment"}
        assert peer.execute("PRAGMA user_version").fetchone() == (0,)


def test_a_pragma_set_is_in_the_file(path):
    database = Implementation.create(path)
    database.sqlite().set_pragma("user_version", "42")
    database.close()
    read = subprocess.run([sys.executable, "-c", "import sqlite3, sys; print(sqlite3.connect(sys.argv[1])"
                           ".execute('PRAGMA user_version').fetchone()[0])", path],
                          capture_output=True, text=True, timeout=60)
    assert read.stdout.strip() == "42"


def test_pragmas_and_compile_options(connection):
    names = connection.pragmas()
    assert "page_size" in names and "journal_mode" in names and all(type(n) is str for n in names)
    options = connection.compile_options()
    assert type(options) is dict
    assert (options["THREADSAFE"], options["MAX_LENGTH"], options["SYSTEM_MALLOC"]) == ("1", "2147483645", "on")
    assert all(type(k) is str and type(v) is str and "=" not in k for k, v in options.items())


def test_beside_pythons_sqlite3(tmp_path):
    # Python's sqlite3 and korvid in one process, both files open at once:
    # each is served by its own SQLite, only korvid's with the raised limit.
    own = sqlite3.connect(str(tmp_path / "own.db"))
    own.execute("CREATE TABLE notes (text TEXT)")
    database = Implementation.create(str(tmp_path / "korvid.db"), documentation="Hello, korvid")
    own.execute("INSERT INTO notes VALUES ('Hello, SQLite')")
    own.commit()
    assert own.execute("SELECT sqlite_version()").fetchone() == (sqlite3.sqlite_version,)
    assert "MAX_LENGTH=2147483645" not in {row[0] for row in own.execute("PRAGMA compile_options")}
    assert (database.sqlite().max_length(), database.sqlite().compile_options()["MAX_LENGTH"]) == (
        2147483645, "2147483645")
    database.close()
    reopened = Implementation.open(str(tmp_path / "korvid.db"), True)
    assert reopened.databasing().documentation() == "Hello, korvid"
    assert own.execute("SELECT text FROM notes").fetchall() == [("Hello, SQLite",)]
    reopened.close()
    own.close()


def test_a_closed_connection(path):
    database = Implementation.create(path)
    connection = database.sqlite()
    figures = (connection.max_length(), connection.max_page_count(), connection.page_size(),
               connection.max_database_size())
    database.close()
    # The figures were read at open; the connection outlives its database.
    del database
    assert (connection.max_length(), connection.max_page_count(), connection.page_size(),
            connection.max_database_size()) == figures
    for call, operation in [(lambda: connection.get_pragma("journal_mode"), "getPragma"),
                            (connection.pragmas, "getPragma"), (connection.compile_options, "getPragma"),
                            (lambda: connection.set_pragma("user_version", "1"), "setPragma")]:
        with pytest.raises(Error) as raised:
            call()
        assert str(raised.value).endswith(":SQLiteErrors:1:The database in closed [%s]" % operation)


def test_a_closed_database_says_it_is_closed_first(path):
    # Whether or not it held the attachment, a closed database's reads say
    # that it is closed, as its writes do.
    shop = Shop()
    for held in (False, True):
        database = korvid.Database.create(path + str(held))
        if held:
            database.extend_definitions(shop.const)
        database.close()
        key = shop.orders.create_key()
        for call, operation in [(lambda: database.keys(shop.orders), "keys"),
                                (lambda: database.get(shop.orders, key), "get"),
                                (lambda: database.has(shop.orders, key), "has"),
                                (lambda: database.set(shop.orders, key, order("x", 1)), "set")]:
            with pytest.raises(Error) as raised:
                call()
            assert str(raised.value).endswith(":SQLiteErrors:1:The database in closed [%s]" % operation), (held, raised)


def test_wrong_arguments(connection):
    for call, raised in [(lambda: connection.get_pragma(None), TypeError), (lambda: connection.get_pragma(1), TypeError),
                         (lambda: connection.set_pragma("user_version"), TypeError),
                         (lambda: connection.set_pragma("user_version", 1), TypeError),
                         (lambda: connection.get_pragma("journal_mode\0; DROP TABLE kr_blob"), ValueError),
                         (lambda: korvid.SQLite.is_sqlite3(None), TypeError), (lambda: korvid.SQLite(), TypeError)]:
        with pytest.raises(raised):
            call()


# Run in a child under a file size limit, as a full disk would stop the
# writes: a blob too big for it, then the calls after the failure.
ROLLED_BACK = r"""
import resource, signal, sys
import korvid
sys.path.insert(0, sys.argv[4])
from korvid_shop import Shop, order, uchar

kind, path, limit = sys.argv[1], sys.argv[2], int(sys.argv[3])
shop = Shop()
signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
if kind == "flat":
    database = korvid.Database.open(path)
    storage = database.databasing()
    key = shop.orders.create_key()
    small = lambda: database.set(shop.orders, key, order("small", 1))
else:
    storage = korvid.CommitDatabase.open(path).commit_databasing()
    small = lambda: storage.create_blob(korvid.ValueBlobId(uchar(), korvid.ValueBlob(b"small")), uchar(),
                                        korvid.ValueBlob(b"small"))


def report(call):
    try:
        call()
        print("accepted")
    except korvid.KorvidError as error:
        print(korvid.Error.parse(str(error)).message())


storage.begin_transaction()
big = korvid.ValueBlobId(uchar(), korvid.ValueBlob(b"big"))
piece = korvid.ValueBlob(bytes(1 << 20))


def fill():
    storage.create_zero_blob(big, uchar(), 8 << 20)
    for at in range(0, 8 << 20, 1 << 20):
        storage.write_blob(big, piece, at)
    storage.commit()


report(fill)
print(storage.in_transaction())
report(small)
report(storage.commit)
storage.rollback()
storage.begin_transaction()
small()
storage.commit()
print("done")
"""


@pytest.mark.parametrize("kind, operation", [("flat", "set"), ("commits", "createBlob")])
def test_a_transaction_rolled_back_by_sqlite_says_so(tmp_path, kind, operation):
    path = str(tmp_path / "full.db")
    if kind == "flat":
        database = korvid.Database.create(path)
        database.extend_definitions(Shop().const)
        database.close()
    else:
        korvid.CommitDatabase.create(path).close()
    limit = os.path.getsize(path) + 256 * 1024
    child = subprocess.run([sys.executable, "-c", ROLLED_BACK, kind, path, str(limit), os.path.dirname(__file__)],
                           capture_output=True, text=True, timeout=60)
    assert child.returncode == 0, child.stderr
    failure, open_after, write, commit, done = child.stdout.splitlines()
    assert failure.startswith("SQLite function ") and failure.endswith(". The transaction was rolled back."), failure
    assert open_after == "False"
    assert write == f"attempt to mutate when no transaction is open [{operation}]: the transaction was rolled back " \
                    "after a failure."
    assert commit == "Commit attempt when no transaction is open: the transaction was rolled back after a failure."
    assert done == "done"

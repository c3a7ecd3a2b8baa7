"""The flat database from Python: korvid.Database over a file and in memory
and its storage interface korvid.Databasing, documents addressed by
attachment and key, blobs whole, streamed, reserved and read by range, the
transaction rule, closed databases, wrong arguments, a file reopened
read-only, and what Python's own sqlite3 reads from the file."""
import array
import re
import sqlite3
import subprocess
import sys

import pytest

import korvid
from korvid_shop import (INT64_TEXT, NO_BLOB, OVERSIZED_READS, Shop, blob, make_size_lie, order,
                         read_with_a_lying_size, refuse_oversized_read, uchar)

Database = korvid.Database
Error = korvid.KorvidError


@pytest.fixture
def shop():
    return Shop()


@pytest.fixture(params=["file", "memory"])
def database(request, tmp_path, shop):
    if request.param == "file":
        db = Database.create(str(tmp_path / "shop.db"))
    else:
        db = Database.create_in_memory()
    db.extend_definitions(shop.const)
    yield db
    db.close()


def blob_id(data, layout=None):
    return korvid.ValueBlobId(layout or uchar(), blob(data))


def test_new_databases(tmp_path, shop):
    memory = Database.create_in_memory()
    assert (memory.in_memory(), memory.path(), memory.documentation()) == (True, "InMemory", "In Memory")
    path = str(tmp_path / "a.db")
    plain = Database.create(path)
    documented = Database.create(str(tmp_path / "b.db"), documentation="A shop.")
    assert (plain.in_memory(), plain.path(), plain.documentation()) == (False, path, "not documented.")
    assert documented.documentation() == "A shop."
    for db in (memory, plain):
        assert db.codec_name() == "StreamBinary"
        assert isinstance(db.uuid(), korvid.ValueUUId) and db.uuid() == db.uuid()
        assert db.definitions().types() == [] and db.blob_ids() == set()
        assert (db.is_closed(), db.in_transaction(), db.blob_statistics().count()) == (False, False, 0)
        info = db.extend_definitions(shop.const)
        assert isinstance(info, korvid.DefinitionsExtendInfo) and info.count() > 0
        assert db.definitions_hexdigest() == shop.const.hexdigest() == db.definitions().hexdigest()
        # Nothing is added twice.
        assert db.extend_definitions(shop.const).count() == 0
        assert isinstance(db.databasing().data_version(), int)
    assert memory.uuid() != plain.uuid()


def test_documents_through_attachments(database, shop):
    alice, bob = shop.orders.create_key(), shop.orders.create_key()
    database.begin_transaction()
    assert database.in_transaction()
    assert database.set(shop.orders, alice, shop_order := {"label": "first", "count": 1, "picture": NO_BLOB})
    assert database.set(shop.orders, bob, korvid.Value.create(shop.order, order("second", 2)))
    assert database.set(shop.name, alice.to_parent_key(), "Alice")
    database.commit()
    assert not database.in_transaction()

    found = database.get(shop.orders, alice)
    assert type(found) is korvid.ValueOptional and not found.is_nil()
    assert found.unwrap() == korvid.Value.create(shop.order, shop_order)
    assert database.get(shop.name, alice.to_parent_key()).unwrap() == "Alice"
    keys = database.keys(shop.orders)
    assert type(keys) is korvid.ValueSet and set(keys) == {alice, bob}
    assert database.has(shop.orders, alice) and not database.has(shop.orders, shop.orders.create_key())
    # The read view of the facade sees the same documents.
    getting = database.attachment_getting()
    assert [key for key, _ in getting.enumerate(shop.orders)] == sorted([alice, bob])
    assert getting.get(shop.orders, bob).unwrap().label == "second"

    database.begin_transaction()
    assert database.set(shop.orders, alice, order("replaced", 3))
    assert database.delete(shop.orders, bob) is True
    assert database.delete(shop.orders, bob) is False
    database.commit()
    assert database.get(shop.orders, alice).unwrap().count == 3
    absent = database.get(shop.orders, bob)
    assert type(absent) is korvid.ValueOptional and absent.is_nil()

    database.begin_transaction()
    database.delete(shop.orders, alice)
    database.set(shop.orders, bob, order("lost", 4))
    database.rollback()
    assert set(database.keys(shop.orders)) == {alice}


@pytest.mark.parametrize("value, text", [
    ({"label": 1, "count": 1, "picture": NO_BLOB}, "expected type 'str', got 'int'"),
    (5, "expected type 'int', got|got 'int'"),
    (order("x", 1, blob_id(b"never stored")), ":DatabaseErrors:11:Missing blob "),
])
def test_a_refused_document_writes_nothing(database, shop, value, text):
    key = shop.orders.create_key()
    database.begin_transaction()
    with pytest.raises(Error, match=text):
        database.set(shop.orders, key, value)
    assert database.in_transaction() and not database.has(shop.orders, key)
    database.commit()


def test_blobs_whole_streamed_and_by_range(database):
    data = bytes(range(256)) * 40
    whole = blob_id(data)
    database.begin_transaction()
    assert database.create_blob_from_buffer(data) == whole
    # The same bytes from any buffer, or whole, give the same id once; a
    # C-contiguous view of two dimensions is read as its flat bytes.
    for same in (bytearray(data), memoryview(data), memoryview(data).cast("B", (40, 256)),
                 array.array("I", data)):
        assert database.create_blob_from_buffer(same) == whole
    assert database.create_blob(uchar(), blob(data)) == whole
    assert database.create_blob_from_buffer(b"") == blob_id(b"")

    pair = korvid.BlobLayout("float", 2)
    stream = database.blob_stream_create(pair, 16)
    assert type(stream) is korvid.BlobStream and stream.remaining() == 16
    database.blob_stream_append(stream, blob(bytes(8)))
    database.blob_stream_append(stream, blob(bytes(range(8))))
    streamed = database.blob_stream_close(stream)
    assert streamed == stream.blob_id() == blob_id(bytes(8) + bytes(range(8)), pair)
    database.commit()

    assert database.blob_ids() == {whole, blob_id(b""), streamed}
    assert database.blob(whole).encoded() == data
    for size, offset in [(3, 5), (0, 0), (len(data), 0), (1, len(data) - 1)]:
        part = database.read_blob(whole, size, offset)
        assert type(part) is korvid.ValueBlob and bytes(memoryview(part)) == data[offset:offset + size]
    with pytest.raises(Error):
        database.read_blob(whole, 2, len(data) - 1)
    info = database.blob_info(streamed)
    assert (info.blob_id(), info.blob_layout().representation(), info.size(), info.chunked()) == (
        streamed, "float-2", 16, False)
    unknown = blob_id(b"unknown")
    assert database.blob_info(unknown) is None and database.blob(unknown) is None
    assert [i.blob_id() for i in database.blob_infos([whole, whole, unknown, streamed])] == sorted([whole, streamed])
    statistics = database.blob_statistics()
    assert (statistics.count(), statistics.total_size(), statistics.max_size()) == (3, len(data) + 16, len(data))
    getting = database.blob_getting()
    assert getting.blob_ids() == database.blob_ids() and getting.blob(streamed).encoded() == bytes(8) + bytes(range(8))

    database.begin_transaction()
    assert database.del_blob(streamed) is True
    assert database.del_blob(streamed) is False
    database.commit()
    assert database.blob(streamed) is None and database.blob_info(streamed) is None


def test_reserved_streamed_and_frozen_blobs_through_the_interface(database):
    storage = database.databasing()
    reserved = blob_id(b"\0\0\0abc")
    storage.begin_transaction()
    assert storage.create_zero_blob(reserved, uchar(), 6) is True
    assert storage.create_zero_blob(reserved, uchar(), 6) is False
    storage.write_blob(reserved, blob(b"abc"), 3)
    # Not frozen yet: the blob listings leave it out.
    assert storage.blob_info(reserved) is None and reserved not in storage.blob_ids()
    assert storage.freeze_blob(reserved) is True
    with pytest.raises(Error):
        storage.write_blob(reserved, blob(b"x"), 0)
    assert storage.read_blob(reserved, 6, 0).encoded() == b"\0\0\0abc"

    stream = storage.blob_stream_create(uchar(), 4)
    assert type(stream) is korvid.ValueUUId
    storage.blob_stream_write(stream, blob(b"cd"), 2)
    storage.blob_stream_write(stream, blob(b"ab"), 0)
    storage.blob_stream_close(stream, blob_id(b"abcd"))
    dropped = storage.blob_stream_create(uchar(), 2)
    storage.blob_stream_write(dropped, blob(b"zz"), 0)
    storage.blob_stream_delete(dropped)
    # The id is taken as given: True when new, False when stored already.
    assert storage.create_blob(blob_id(b"given"), uchar(), blob(b"given")) is True
    assert storage.create_blob(blob_id(b"given"), uchar(), blob(b"given")) is False
    storage.commit()
    assert storage.blob_ids() == {reserved, blob_id(b"abcd"), blob_id(b"given")}
    assert database.read_blob(blob_id(b"abcd"), 4, 0).encoded() == b"abcd"
    assert sorted(info.size() for info in storage.blob_infos(storage.blob_ids())) == [4, 5, 6]


def test_documents_through_the_interface(database, shop):
    storage = database.databasing()
    key = shop.orders.create_key()
    storage.begin_transaction()
    assert storage.set(shop.orders, key, order("via storage", 7))
    storage.commit()
    assert storage.has(shop.orders, key) and set(storage.keys(shop.orders)) == {key}
    assert storage.get(shop.orders, key).unwrap().count == 7 == database.get(shop.orders, key).unwrap().count
    storage.begin_transaction()
    assert storage.delete(shop.orders, key) and storage.get(shop.orders, key).is_nil()
    storage.commit()
    assert (storage.path(), storage.codec_name(), storage.documentation(), storage.uuid()) == (
        database.path(), database.codec_name(), database.documentation(), database.uuid())
    assert storage.definitions_hexdigest() == shop.const.hexdigest()
    assert storage.extend_definitions(other=shop.const).count() == 0


def mutations(db, storage, shop):
    """Every mutation of the facade and the interface, with the name the
    storage gives it."""
    key = shop.orders.create_key()
    some = blob_id(b"abc")
    return [
        (lambda: db.set(shop.orders, key, order("x", 1)), "set"),
        (lambda: db.delete(shop.orders, key), "del"),
        (lambda: db.create_blob(uchar(), blob(b"abc")), "createBlob"),
        (lambda: db.create_blob_from_buffer(b"abc"), "blobStreamCreate"),
        (lambda: db.blob_stream_create(uchar(), 3), "blobStreamCreate"),
        (lambda: db.del_blob(some), "delBlob"),
        (lambda: storage.create_blob(some, uchar(), blob(b"abc")), "createBlob"),
        (lambda: storage.blob_stream_create(uchar(), 3), "blobStreamCreate"),
        (lambda: storage.blob_stream_write(korvid.ValueUUId.create(), blob(b"a"), 0), "blobStreamWrite"),
        (lambda: storage.blob_stream_close(korvid.ValueUUId.create(), some), "blobStreamClose"),
        (lambda: storage.create_zero_blob(some, uchar(), 3), "createZeroBlob"),
        (lambda: storage.write_blob(some, blob(b"a"), 0), "writeBlob"),
        (lambda: storage.freeze_blob(some), "freezeBlob"),
        (lambda: storage.del_blob(some), "delBlob"),
        (lambda: storage.set(shop.orders, key, order("x", 1)), "set"),
        (lambda: storage.delete(shop.orders, key), "del"),
    ]


def test_every_mutation_needs_a_transaction(database, shop):
    for call, operation in mutations(database, database.databasing(), shop):
        with pytest.raises(Error) as raised:
            call()
        assert str(raised.value).endswith(
            ":SQLiteErrors:22:attempt to mutate when no transaction is open [%s]." % operation)
        assert not database.in_transaction()
    assert database.blob_ids() == set() and set(database.keys(shop.orders)) == set()
    # Deleting a stream is no mutation of what is stored.
    database.databasing().blob_stream_delete(korvid.ValueUUId.create())


def test_transaction_rules(database, shop):
    for call, text in [
        (database.commit, ":SQLiteErrors:21:Commit attempt when no transaction is open."),
        (database.rollback, "cannot rollback - no transaction is active"),
    ]:
        with pytest.raises(Error, match=text):
            call()
    database.begin_transaction()
    with pytest.raises(Error, match="cannot start a transaction within a transaction"):
        database.begin_transaction("Immediate")
    with pytest.raises(Error) as raised:
        database.extend_definitions(korvid.Definitions().const())
    assert str(raised.value).endswith(
        ":SQLiteErrors:20:Start a transaction while a transaction is already in progress [extendDefinitions].")
    assert database.in_transaction()
    database.rollback()


@pytest.mark.parametrize("args, kwargs", [((), {}), (("Immediate",), {}),
                                          ((), {"mode": korvid.Databasing.TRANSACTION_EXCLUSIVE})])
def test_transaction_modes_accepted(database, args, kwargs):
    database.begin_transaction(*args, **kwargs)
    assert database.in_transaction() and database.databasing().in_transaction()
    database.commit()


@pytest.mark.parametrize("mode, raised", [
    ("deferred", ValueError), ("DEFERRED", ValueError), ("", ValueError), ("Deferred ", ValueError),
    (None, TypeError), (0, TypeError), ("Deferred\0", ValueError)])
def test_transaction_modes_refused(database, mode, raised):
    for target in (database, database.databasing()):
        with pytest.raises(raised) as caught:
            target.begin_transaction(mode)
        if raised is ValueError and "\0" not in mode:
            assert str(caught.value) == "mode must be 'Deferred', 'Immediate' or 'Exclusive'"
        assert not database.in_transaction()


LOCKED = """
import sqlite3, sys
other = sqlite3.connect(sys.argv[1], timeout=0, isolation_level=None)
try:
    other.execute("BEGIN IMMEDIATE")
    other.execute("ROLLBACK")
    print("free")
except sqlite3.OperationalError as error:
    print(error)
"""


@pytest.mark.parametrize("mode, writer", [("Deferred", "free"), ("Immediate", "database is locked"),
                                          ("Exclusive", "database is locked")])
def test_modes_take_the_locks_they_name(tmp_path, mode, writer):
    # Another process: two SQLite libraries in one process do not see each
    # other's locks.
    path = str(tmp_path / "locks.db")
    db = Database.create(path)
    db.begin_transaction(mode)
    try:
        done = subprocess.run([sys.executable, "-c", LOCKED, path], capture_output=True, text=True, timeout=60)
        assert done.stdout.strip() == writer
    finally:
        db.commit()
        db.close()


def test_constants():
    assert (korvid.Databasing.TRANSACTION_DEFERRED, korvid.Databasing.TRANSACTION_IMMEDIATE,
            korvid.Databasing.TRANSACTION_EXCLUSIVE) == ("Deferred", "Immediate", "Exclusive")
    assert not hasattr(korvid.Database, "TRANSACTION_DEFERRED")


def test_views_share_one_database(database):
    first, second = database.databasing(), database.databasing()
    assert type(first) is korvid.Databasing and first is not second
    assert database.attachment_getting() is not database.attachment_getting()
    assert database.blob_getting() is not database.blob_getting()
    first.begin_transaction()
    assert second.in_transaction() and database.in_transaction()
    database.create_blob_from_buffer(b"shared")
    second.commit()
    assert first.blob_ids() == database.blob_getting().blob_ids() == {blob_id(b"shared")}
    first.close()
    assert database.is_closed() and second.is_closed()


def closed_calls(db, shop):
    key = shop.orders.create_key()
    return [
        lambda: db.keys(shop.orders), lambda: db.has(shop.orders, key), lambda: db.get(shop.orders, key),
        lambda: db.set(shop.orders, key, order("x", 1)), lambda: db.blob_ids(), lambda: db.blob(blob_id(b"a")),
        lambda: db.blob_statistics(), lambda: db.read_blob(blob_id(b"a"), 1, 0), lambda: db.begin_transaction(),
        lambda: db.create_blob_from_buffer(b"a"), lambda: db.uuid(), lambda: db.documentation(),
        lambda: db.extend_definitions(korvid.Definitions().const()),
        lambda: db.databasing().create_zero_blob(blob_id(b"a"), uchar(), 1),
        lambda: db.databasing().data_version(),
    ]


def test_a_closed_database_refuses_its_work(database, shop):
    database.close()
    database.close()
    assert database.is_closed() and not database.in_transaction()
    for call in closed_calls(database, shop):
        with pytest.raises(Error, match=r":SQLiteErrors:1:The database in closed \[\w+\]$"):
            call()
    # What it knew without its file still answers.
    assert database.path() == "InMemory" or database.path().endswith("shop.db")
    assert isinstance(database.definitions(), korvid.DefinitionsConst)


def test_wrong_arguments(database, shop, tmp_path):
    key = shop.orders.create_key()
    some = blob_id(b"a")
    for call, raised, text in [
        (lambda: korvid.Database(), TypeError, "cannot create"),
        (lambda: korvid.Databasing(), TypeError, "cannot create"),
        (lambda: Database.create(str(tmp_path / "x.db"), "doc"), TypeError, "at most 1 positional"),
        (lambda: Database.create(str(tmp_path / "x.db"), documentation=None), TypeError, "must be str"),
        (lambda: Database.create(None), TypeError, "must be str"),
        (lambda: Database.open(str(tmp_path / "x\0.db")), ValueError, "null"),
        (lambda: database.has(shop.orders, "alice"), TypeError, "must be korvid.ValueKey, not str"),
        (lambda: database.get(shop.orders, key.instance_id()), TypeError, "must be korvid.ValueKey"),
        (lambda: database.keys(shop.customer), TypeError, "must be korvid.Attachment"),
        (lambda: database.set(shop.orders, key), TypeError, "missing required argument 'value'"),
        (lambda: database.extend_definitions(shop.definitions), TypeError, "must be korvid.DefinitionsConst"),
        (lambda: database.databasing().extend_definitions(definitions=shop.const), TypeError,
         "missing required argument 'other'"),
        (lambda: database.blob_info(some.encoded()), TypeError, "must be korvid.ValueBlobId, not str"),
        (lambda: database.create_blob_from_buffer("text"), TypeError, "bytes-like object"),
        (lambda: database.create_blob_from_buffer(memoryview(bytes(8))[::2]), (TypeError, BufferError), None),
        (lambda: database.create_blob(blob(b"a"), uchar()), TypeError, "must be korvid.BlobLayout"),
        (lambda: database.create_blob(uchar(), b"a"), TypeError, "must be korvid.ValueBlob, not bytes"),
        (lambda: database.blob_stream_append(None, blob(b"a")), TypeError, "must be korvid.BlobStream"),
        (lambda: database.read_blob(some, -1, 0), OverflowError, "negative"),
        (lambda: database.read_blob(some, 1, -1), OverflowError, "negative"),
        (lambda: database.read_blob(some, 1.0, 0), TypeError, "float"),
        (lambda: database.read_blob(some, 2 ** 64, 0), OverflowError, "too big"),
        (lambda: database.blob_stream_create(uchar(), -1), OverflowError, "negative"),
        (lambda: database.databasing().create_zero_blob(some, uchar(), -1), OverflowError, "negative"),
        (lambda: database.databasing().write_blob(some, blob(b"a"), -1), OverflowError, "negative"),
        (lambda: database.databasing().blob_stream_write(some, blob(b"a"), 0), TypeError, "must be korvid.ValueUUId"),
        (lambda: database.close(1), TypeError, "takes no arguments"),
    ]:
        with pytest.raises(raised, match=text):
            call()


def test_sizes_take_index_objects_and_no_buffer_past_the_allocator(database):
    class Three:
        def __index__(self):
            return 3

    database.begin_transaction()
    stored = database.create_blob_from_buffer(b"abcdef")
    database.commit()
    assert database.read_blob(stored, Three(), Three()).encoded() == b"def"
    # Held against the stored size before any buffer is taken.
    with pytest.raises(Error, match=INT64_TEXT.format(2 ** 63, "size")):
        database.read_blob(stored, 2 ** 63, 0)


@pytest.mark.parametrize("size, offset, message, _served", OVERSIZED_READS)
def test_reads_past_a_blob_are_refused_before_memory_is_taken(database, size, offset, message, _served):
    database.begin_transaction()
    stored = database.create_blob_from_buffer(bytes(range(100)))
    database.commit()
    for reader in (database, database.databasing()):
        refuse_oversized_read(reader, stored, size, offset, message)


def test_read_sizes_are_checked_before_memory_is_taken(database):
    import resource
    database.begin_transaction()
    small = database.create_blob_from_buffer(bytes(100))
    database.commit()
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    for size, offset, message in [(2 ** 33, 0, "invalid size 8589934592 at offset 0"),
                                  (2 ** 36, 0, "invalid size 68719476736 at offset 0"),
                                  (2 ** 36, 50, "invalid size 68719476736 at offset 50"),
                                  (1, 100, "invalid offset 100"),
                                  (2 ** 40, 2 ** 40, "invalid offset 1099511627776")]:
        with pytest.raises(Error, match=message):
            database.read_blob(small, size, offset)
    with pytest.raises(Error, match="invalid offset 0"):
        database.read_blob(blob_id(b"absent"), 2 ** 36, 0)
    # Kilobytes on Linux.
    assert resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - peak < 100 * 1024
    assert database.read_blob(small, 100, 0).encoded() == bytes(100)


@pytest.mark.parametrize("read, operation", [("read_blob", "read"), ("storage read_blob", "read"), ("blob", "get")])
def test_a_lying_size_column_takes_no_memory(tmp_path, read, operation):
    path = str(tmp_path / "lying.db")
    db = Database.create(path)
    db.begin_transaction()
    db.create_blob_from_buffer(bytes(range(100)))
    db.commit()
    db.close()
    make_size_lie(path)
    error, grown = read_with_a_lying_size(path, "flat", read)
    assert error.endswith(":SQLiteErrors:40:Blob size mismatch for rowId 1 required 2147483600, got 100 [%s]."
                          % operation), error
    assert grown < 100 << 20


# Rows a damaged file holds (NULL where a value belongs): each read is a
# korvid error naming table and column, never another exception.
@pytest.mark.parametrize("sql, read, column", [
    ("UPDATE kr_blob SET layout=NULL", lambda db, b: db.blob_info(b), "kr_blob: column layout"),
    ("UPDATE kr_blob SET frozen=NULL", lambda db, b: db.blob(b), "kr_blob: column frozen"),
    ("UPDATE kr_blob SET size=NULL", lambda db, b: db.read_blob(b, 1, 0), "kr_blob: column size"),
    ("UPDATE kr_metadata SET data=NULL WHERE identifier='UUID'", lambda db, b: db.uuid(), "kr_metadata: column data"),
])
def test_damaged_rows_are_korvid_errors(tmp_path, sql, read, column):
    path = str(tmp_path / "damaged.db")
    db = Database.create(path)
    db.begin_transaction()
    picture = db.create_blob_from_buffer(b"picture")
    db.commit()
    db.close()
    with sqlite3.connect(path) as peer:
        peer.execute(sql)
    peer.close()
    reopened = Database.open(path, readonly=True)
    with pytest.raises(Error, match=r":SQLiteErrors:41:Corrupted row in " + re.escape(column) + " holds NULL, "):
        read(reopened, picture)
    reopened.close()


# Reads at the edges of an empty and of a 100-byte blob, the same from the
# flat facade, its storage and a commit database: bytes of an empty blob are
# refused by their size (its row holds offset 0), a read of no bytes at the
# end by its offset.
EDGE_READS = [
    ("empty", 0, 0, b""),
    ("empty", 1, 0, r"invalid size 1 at offset 0 \(offset \+ size\) > 0\)for blob "),
    ("empty", 2 ** 40, 0, "invalid size 1099511627776 at offset 0 "),
    ("empty", 0, 1, "invalid offset 1 for blob "),
    ("full", 0, 0, b""),
    ("full", 0, 99, b""),
    ("full", 1, 99, bytes([99])),
    ("full", 0, 100, "invalid offset 100 for blob "),
    ("full", 1, 100, "invalid offset 100 for blob "),
    ("full", 2, 99, "invalid size 2 at offset 99"),
]


@pytest.mark.parametrize("name, size, offset, expected", EDGE_READS)
def test_reads_at_the_edges_of_a_blob(database, name, size, offset, expected):
    database.begin_transaction()
    stored = {"empty": database.create_blob_from_buffer(b""),
              "full": database.create_blob_from_buffer(bytes(range(100)))}
    database.commit()
    commits = korvid.CommitDatabase.create_in_memory()
    for data in (b"", bytes(range(100))):
        commits.create_blob_from_buffer(data)
    for reader in (database, database.databasing(), commits, commits.commit_databasing()):
        if isinstance(expected, bytes):
            assert reader.read_blob(stored[name], size, offset).encoded() == expected
        else:
            with pytest.raises(Error, match="SQLiteTableBlobErrors:31:" + expected):
                reader.read_blob(stored[name], size, offset)


def test_the_file_as_python_sqlite3_reads_it(tmp_path, shop):
    path = str(tmp_path / "seen.db")
    db = Database.create(path, documentation="Seen by sqlite3.")
    db.extend_definitions(shop.const)
    alice, bob = shop.orders.create_key(), shop.orders.create_key()
    picture = bytes(range(200))
    db.begin_transaction()
    picture_id = db.create_blob_from_buffer(picture)
    documents = {alice: order("first", 1, picture_id), bob: order("second", 2)}
    for key, document in documents.items():
        db.set(shop.orders, key, document)
    db.set(shop.name, alice.to_parent_key(), "Alice")
    db.commit()
    db.close()

    with sqlite3.connect(path) as peer:
        rows = peer.execute("SELECT attachment_rid, instance_id, concept_rid, data FROM kr_attachment").fetchall()
        blobs = peer.execute("SELECT identifier, layout, size, chunked, frozen, data FROM kr_blob").fetchall()
        metadata = dict(peer.execute("SELECT identifier, data FROM kr_metadata").fetchall())
    customer = shop.customer.runtime_id().encoded()
    expected = {(shop.orders.runtime_id().encoded(), key.instance_id().encoded(), customer,
                 korvid.Value.encode(korvid.Value.create(shop.order, document)).encoded())
                for key, document in documents.items()}
    expected.add((shop.name.runtime_id().encoded(), alice.instance_id().encoded(), customer,
                  korvid.Value.encode(korvid.ValueString("Alice")).encoded()))
    assert set(rows) == expected
    assert blobs == [(picture_id.encoded(), "uchar-1", 200, 0, 1, picture)]
    assert (metadata["Documentation"], metadata["CodecName"], metadata["Version"]) == (
        b"Seen by sqlite3.", b"StreamBinary", b"1.2")
    assert metadata["DefinitionsHexDigest"].decode() == shop.const.hexdigest()


def test_a_file_reopened_read_only(tmp_path, shop):
    path = str(tmp_path / "kept.db")
    db = Database.create(path)
    db.extend_definitions(shop.const)
    key = shop.orders.create_key()
    db.begin_transaction()
    picture = db.create_blob_from_buffer(b"picture")
    db.set(shop.orders, key, order("kept", 5, picture))
    db.commit()
    uuid = db.uuid()
    db.close()

    assert Database.is_compatible(path) and not Database.is_compatible(str(tmp_path / "missing.db"))
    reopened = Database.open(path, readonly=True)
    assert reopened.uuid() == uuid and reopened.definitions_hexdigest() == shop.const.hexdigest()
    stored = reopened.get(shop.orders, key).unwrap()
    assert (stored.label, stored.picture) == ("kept", picture)
    assert reopened.read_blob(picture, 3, 4).encoded() == b"ure"
    reopened.begin_transaction()
    with pytest.raises(Error, match="readonly"):
        reopened.set(shop.orders, key, order("changed", 6))
    reopened.rollback()
    assert reopened.get(shop.orders, key).unwrap().label == "kept"
    reopened.close()
    writable = Database.open(file_path=path)
    writable.begin_transaction()
    writable.delete(shop.orders, key)
    writable.commit()
    assert len(writable.keys(shop.orders)) == 0
    writable.close()


@pytest.mark.parametrize("name, text", [
    ("missing.db", ":DatabaseErrors:1:no such file "),
    ("text.db", "file is not a database"),
])
def test_files_that_are_no_database(tmp_path, name, text):
    path = tmp_path / name
    if name == "text.db":
        path.write_text("not a database at all, but long enough to be read as one" * 20)
    with pytest.raises(Error, match=text):
        Database.open(str(path))
    with pytest.raises(Error, match="exists"):
        Database.create(str(tmp_path))


def test_reference_counts_stay_steady(shop):
    if sys.getrefcount(None) >= 2 ** 29:  # immortal objects are not counted
        pytest.skip("immortal objects")
    db = Database.create_in_memory()
    db.extend_definitions(shop.const)
    key = shop.orders.create_key()
    data = b"abc" * 100
    watched = [None, True, False, data, key, shop.orders, shop.const]

    def calls():
        db.begin_transaction()
        stored = db.create_blob_from_buffer(data)
        db.set(shop.orders, key, order("x", 1, stored))
        db.get(shop.orders, key), db.has(shop.orders, key), db.keys(shop.orders)
        db.read_blob(stored, 3, 0), db.blob(stored), db.blob_info(stored), db.blob_infos([stored])
        with pytest.raises(Error):
            db.set(shop.orders, key, order("x", 1, blob_id(b"missing")))
        with pytest.raises(TypeError):
            db.has(shop.orders, "key")
        with pytest.raises(ValueError):
            db.begin_transaction("deferred")
        db.commit()
        with pytest.raises(Error):
            db.create_blob_from_buffer(data)
        db.databasing().in_transaction(), db.attachment_getting(), db.blob_getting(), db.definitions()

    calls()
    before = [sys.getrefcount(o) for o in watched]
    for _ in range(100):
        calls()
    assert [sys.getrefcount(o) for o in watched] == before


@pytest.mark.parametrize("in_transaction", [False, True])
def test_enumerate_reads_the_same_and_leaves_the_transaction_as_it_was(tmp_path, shop, in_transaction):
    path = str(tmp_path / "shop.db")
    db = Database.create(path)
    db.extend_definitions(shop.const)
    keys = [shop.orders.create_key() for _ in range(5)]
    db.begin_transaction()
    for number, key in enumerate(keys):
        db.set(shop.orders, key, order("order %d" % number, number))
    db.commit()
    if in_transaction:
        db.begin_transaction()
        db.delete(shop.orders, keys[0])
    getting = db.attachment_getting()
    expected = [(key, getting.get(shop.orders, key).unwrap()) for key in sorted(db.keys(shop.orders))]
    assert len(expected) == (4 if in_transaction else 5)
    assert getting.enumerate(shop.orders, encoded=False) == expected
    assert db.in_transaction() == in_transaction
    if in_transaction:
        db.commit()
    # The read is over: another connection writes at once.
    peer = sqlite3.connect(path, timeout=0)
    peer.execute("DELETE FROM kr_attachment")
    peer.commit()
    peer.close()
    assert getting.enumerate(shop.orders) == []
    db.close()
    with pytest.raises(Error):
        getting.enumerate(shop.orders)

"""The commit database from Python: korvid.CommitDatabase over a file and in
memory, its storage interface korvid.CommitDatabasing and the SQLite
implementation, the records of commits (headers, commits, commit datas and
their topological order), the package a synchronizer carries, and a flat
database brought under version control. Commit ids are checked against an
independent SHA-1 of their identity bytes."""
import hashlib
import re
import sqlite3

import pytest

import korvid
from korvid_history import (INVALID, Builder, CommitDatabase, Shop, at, commit, documents, expected_id, new_database,
                            order)
from korvid_served import KINDS, database_of_kind, served_database
from korvid_shop import (BLOB_TEXT, INT64_TEXT, NO_BLOB, OVERSIZED_READS, REPLY_CAP_TEXT, blob, make_size_lie,
                         read_with_a_lying_size, refuse_oversized_read, resident_bytes, uchar)

Error = korvid.KorvidError
Storage = korvid.CommitDatabasing
SQLite = korvid.CommitDatabaseSQLite


@pytest.fixture
def shop():
    return Shop()


@pytest.fixture(params=KINDS)
def db(request, tmp_path, shop):
    """Every test of a database runs against a file, memory and a server of a file."""
    with database_of_kind(request.param, shop, tmp_path, "history.db") as database:
        yield database


def test_new_commit_databases(tmp_path, shop):
    memory = CommitDatabase.create_in_memory()
    assert (memory.in_memory(), memory.path(), memory.documentation()) == (True, "InMemory", "In Memory")
    path = str(tmp_path / "a.db")
    plain = CommitDatabase.create(path)
    documented = CommitDatabase.create(str(tmp_path / "b.db"), documentation="A history.")
    assert (plain.in_memory(), plain.path(), plain.documentation()) == (False, path, "not documented.")
    assert documented.documentation() == "A history."
    for database in (memory, plain):
        assert database.codec_name() == "StreamBinary" == database.stream_codec_instancing().name()
        assert isinstance(database.uuid(), korvid.ValueUUId)
        assert database.commit_ids() == set() and database.head_commit_ids() == set()
        assert database.first_commit_id() is None and database.last_commit_id() is None
        assert database.blob_ids() == set() and database.definitions().types() == []
        info = database.extend_definitions(other=shop.const)
        assert type(info) is korvid.DefinitionsExtendInfo and info.count() > 0
        assert database.definitions_hexdigest() == shop.const.hexdigest()
        assert database.extend_definitions(shop.const).count() == 0
    with pytest.raises(Error, match=f":DatabaseErrors:0:file {path} exists"):
        CommitDatabase.create(path)
    for call in (lambda: CommitDatabase.create(path, "x"), lambda: CommitDatabase.create(path, documentation=None),
                 lambda: CommitDatabase.create_in_memory(1)):
        with pytest.raises(TypeError):
            call()
    with pytest.raises(Error, match=":DatabaseErrors:1:no such file "):
        CommitDatabase.open(str(tmp_path / "missing.db"))
    with pytest.raises(TypeError):
        memory.extend_definitions(shop.definitions)


# SQLite takes the empty path for a temporary database and ":memory:" for one
# in memory: a database of either kind made or opened there is refused, the
# SQLite classes and the facades alike, since every write would be lost at
# its close.
@pytest.mark.parametrize("factory", [
    pytest.param(lambda path: CommitDatabase.create(path), id="commit create"),
    pytest.param(lambda path: CommitDatabase.open(path), id="commit open"),
    pytest.param(lambda path: SQLite.create(path), id="commit SQLite create"),
    pytest.param(lambda path: korvid.Database.create(path), id="flat create"),
    pytest.param(lambda path: korvid.Database.open(path), id="flat open"),
])
@pytest.mark.parametrize("path", ["", ":memory:"])
def test_paths_that_name_no_file_are_refused(factory, path):
    with pytest.raises(Error, match=re.escape(f":DatabaseErrors:2:the path '{path}' names no file: SQLite keeps such "
                                              "a database only until it is closed (createInMemory makes one in "
                                              "memory) [")):
        factory(path)


def test_commits_and_their_records(db, shop):
    customer = shop.orders.create_key()
    first = commit(db, INVALID, "first", [(shop.orders, customer, order("one", 1))])
    second = commit(db, first, "second", [(shop.orders, customer, order("two", 2)),
                                          (shop.name, customer.to_parent_key(), "Alice")])
    assert db.commit_ids() == {first, second} and db.head_commit_ids() == {second}
    assert (db.first_commit_id(), db.last_commit_id()) == (first, second)
    assert db.children_commit_ids(first) == {second} and db.children_commit_ids(commit_id=second) == set()

    header = db.commit_header(second)
    assert type(header) is korvid.CommitHeader
    assert (header.commit_id(), header.parent_commit_id(), header.label(), header.commit_type(),
            header.target_commit_id()) == (second, first, "second", "Mutations", INVALID)
    assert isinstance(header.timestamp(), float) and header.timestamp() > 1.6e9
    loaded = db.commit(second)
    assert type(loaded) is korvid.Commit and loaded.header().label() == "second"
    assert type(loaded.program()) is korvid.ValueProgram and len(loaded.program().all_opcodes()) == 2
    # Two calls give two objects over one cached record.
    assert db.commit_header(second) is not db.commit_header(second)

    # The id is the SHA-1 of parent, type, target and data: not of the label
    # or the time.
    storage = db.commit_databasing()
    for commit_id in (first, second):
        data = storage.commit_data(commit_id)
        assert data.header().commit_id() == commit_id
        assert expected_id(data.header(), data.data().encoded()) == commit_id.encoded()
    again = commit(db, first, "the same again", [(shop.orders, customer, order("two", 2)),
                                                 (shop.name, customer.to_parent_key(), "Alice")])
    assert again == second and db.commit_header(again).label() == "second"

    codec, definitions = db.stream_codec_instancing(), db.definitions()
    opcodes = storage.commit_data(second).opcodes(codec, definitions)
    assert [type(opcode) for opcode in opcodes] == [korvid.ValueOpcodeDocumentSet] * 2
    assert storage.commit_data(second).blob_ids(stream_codec_instancing=codec, definitions=definitions) == set()
    with pytest.raises(TypeError):
        storage.commit_data(second).opcodes(codec, shop.definitions)

    missing = korvid.ValueCommitId("ab" * 20)
    with pytest.raises(Error, match=f":CommitErrors:1:Missing header for commit {missing.encoded()}"):
        db.commit_header(missing)
    with pytest.raises(Error):
        db.commit(missing)
    assert not db.commit_exists(missing) and db.commit_exists(second)


def test_a_commit_keeps_what_was_committed(db, shop):
    key = shop.orders.create_key()
    state = korvid.CommitMutableState(Builder.state(db, INVALID))
    live, mutating = state.mutations(), state.attachment_mutating()
    mutating.set(shop.orders, key, order("one", 1))
    first = db.commit_mutations("first", state)
    mutating.update(shop.orders, key, at("count"), 99)
    # The state goes on as before: its live program shows every mutation.
    assert len(live.all_opcodes()) == len(state.mutations().all_opcodes()) == 2
    assert state.attachment_getting().get(shop.orders, key).unwrap() == order("one", 99)
    # The commit, cached or read anew from the storage, is what was committed.
    fresh = CommitDatabase(db.commit_databasing())
    for database in (db, fresh):
        assert len(database.commit(first).program().all_opcodes()) == 1
        assert Builder.state(database, first).attachment_getting().get(shop.orders, key).unwrap() == order("one", 1)
    second = db.commit_mutations("second", state)
    assert second != first and len(db.commit(second).program().all_opcodes()) == 2
    assert len(db.commit(first).program().all_opcodes()) == 1


def test_disable_enable_merge_and_their_ids(db, shop):
    key = shop.orders.create_key()
    root = commit(db, INVALID, "root", [(shop.orders, key, order("root", 0))])
    ours = commit(db, root, "ours", [(shop.orders, key, order("ours", 1))])
    theirs = commit(db, root, "theirs", [(shop.name, key.to_parent_key(), "Bob")])
    assert db.head_commit_ids() == {ours, theirs}
    assert db.is_ancestor(root, ours) and db.is_ancestor(ours, ours) and not db.is_ancestor(ours, theirs)
    assert db.is_mergeable(ours, theirs) == db.is_mergeable(theirs, ours) is True
    assert not db.is_mergeable(ours, ours) and not db.is_mergeable(root, ours)

    merged = db.merge_commit("merge", ours, theirs)
    swapped = db.merge_commit(label="swapped", parent_commit_id=theirs, merged_commit_id=ours)
    assert merged != swapped
    assert db.nephew_commit_ids(theirs) == {merged} and db.nephew_commit_ids(ours) == {swapped}
    assert db.is_ancestor(theirs, merged) and db.is_ancestor(root, merged)
    disabled = db.disable_commit("disable", merged, ours)
    enabled = db.enable_commit("enable", disabled, ours)
    storage = db.commit_databasing()
    for commit_id, kind, target in [(merged, "Merge", theirs), (disabled, "Disable", ours), (enabled, "Enable", ours)]:
        header = db.commit_header(commit_id)
        assert (header.commit_type(), header.target_commit_id()) == (kind, target)
        assert db.commit(commit_id).program() is None
        data = storage.commit_data(commit_id)
        assert data.data().encoded() == b""
        assert data.opcodes(db.stream_codec_instancing(), db.definitions()) == []
        assert data.blob_ids(db.stream_codec_instancing(), db.definitions()) == set()
        assert expected_id(header, b"") == commit_id.encoded()

    with pytest.raises(Error, match=r":CommitErrors:2:commit .* is not mergeable \(one is the ancestor of the "
                                    r"other\)\.$"):
        db.merge_commit("again", merged, root)
    unknown = korvid.ValueCommitId("cd" * 20)
    with pytest.raises(Error, match=f":CommitErrors:0:Missing commit {unknown.encoded()}."):
        db.disable_commit("x", enabled, unknown)
    with pytest.raises(Error, match=f"{root.encoded()} is not a head."):
        db.delete_commit(root)
    for call in (lambda: db.merge_commit(b"label", ours, theirs), lambda: db.merge_commit("x", ours, "abc"),
                 lambda: db.is_ancestor(root)):
        with pytest.raises(TypeError):
            call()

    db.delete_commit(swapped)
    assert not db.commit_exists(swapped) and swapped not in db.commit_ids()
    db.reset_commits(1, x=2)
    assert db.commit_ids() == {root}


def test_refused_mutations_write_nothing(db, shop, tmp_path):
    key = shop.orders.create_key()
    # A state must be built on this very facade's definitions.
    other = CommitDatabase(db.commit_databasing())
    state = korvid.CommitMutableState(Builder.initial_state(other))
    state.attachment_mutating().set(shop.orders, key, order("x", 1))
    with pytest.raises(Error, match=":CommitErrors:30:The Definitions used by the state is not the Database "
                                    "Definitions."):
        db.commit_mutations("x", state)
    state = korvid.CommitMutableState(Builder.initial_state(db))
    picture = korvid.ValueBlobId(uchar(), blob(b"never stored"))
    state.attachment_mutating().set(shop.orders, key, order("x", 1, picture))
    with pytest.raises(Error, match=f":CommitErrors:20:Missing blob {picture.encoded()}"):
        db.commit_mutations("x", state)
    assert db.commit_ids() == set()
    # Once the blob is stored, the same state commits.
    assert db.create_blob(uchar(), blob(b"never stored")) == picture
    assert db.commit_mutations("x", state) in db.commit_ids()


def test_blobs_without_a_transaction(db):
    data = bytes(range(256)) * 8
    whole = korvid.ValueBlobId(uchar(), blob(data))
    assert db.create_blob_from_buffer(memoryview(data)) == whole == db.create_blob(uchar(), blob(data))
    stream = db.blob_stream_create(korvid.BlobLayout("ushort", 2), 8)
    db.blob_stream_append(stream, blob(bytes(4)))
    db.blob_stream_append(blob_stream=stream, blob=blob(b"abcd"))
    streamed = db.blob_stream_close(stream)
    assert db.blob_ids() == {whole, streamed}
    assert db.read_blob(whole, 4, 10).encoded() == data[10:14]
    assert db.blob(streamed).encoded() == bytes(4) + b"abcd"
    assert db.blob_info(streamed).blob_layout().representation() == "ushort-2"
    assert [info.blob_id() for info in db.blob_infos([streamed, whole, streamed])] == sorted([whole, streamed])
    assert db.blob_statistics().count() == 2
    assert db.blob_getting().blob(whole).encoded() == data
    unknown = korvid.ValueBlobId(uchar(), blob(b"?"))
    assert db.blob(unknown) is None and db.blob_info(unknown) is None
    with pytest.raises(TypeError):
        db.create_blob_from_buffer("text")


@pytest.mark.parametrize("size, offset, message, served", OVERSIZED_READS)
def test_reads_past_a_blob_are_refused_before_memory_is_taken(request, db, size, offset, message, served):
    stored = db.create_blob_from_buffer(bytes(range(100)))
    remote = request.node.callspec.params["db"] == "remote"
    refuse_oversized_read(db, stored, size, offset, served if remote else message)


def test_huge_reads_of_no_frozen_blob_ask_the_storage_first(request, db):
    storage = db.commit_databasing()
    # A server refuses a size its reply could not carry before it asks.
    remote = request.node.callspec.params["db"] == "remote"
    reserved = korvid.ValueBlobId(uchar(), blob(b"\0\0\0abc"))
    assert storage.create_zero_blob(reserved, uchar(), 6) is True
    storage.write_blob(reserved, blob(b"abc"), 3)
    unknown = korvid.ValueBlobId(uchar(), blob(b"unknown"))
    before = resident_bytes()
    for read, message, served in [
        (lambda: db.read_blob(unknown, 2 ** 36, 0), BLOB_TEXT + r"offset 0 for blob " + unknown.encoded(),
         REPLY_CAP_TEXT.format(2 ** 36)),
        (lambda: storage.read_blob(reserved, 2 ** 36, 0), r"the blob " + reserved.encoded() + " is not frozen",
         REPLY_CAP_TEXT.format(2 ** 36)),
        (lambda: db.read_blob(unknown, 2 ** 63, 0), INT64_TEXT.format(2 ** 63, "size"), REPLY_CAP_TEXT.format(2 ** 63)),
        (lambda: storage.read_blob(reserved, 2 ** 30, 0), r"the blob " + reserved.encoded() + " is not frozen",
         r"the blob " + reserved.encoded() + " is not frozen"),
    ]:
        with pytest.raises(Error, match=served if remote else message):
            read()
    assert resident_bytes() - before < 100 << 20
    assert storage.freeze_blob(reserved) is True
    assert storage.read_blob(reserved, 6, 0).encoded() == b"\0\0\0abc"


@pytest.mark.parametrize("read, operation", [("read_blob", "read"), ("storage read_blob", "read"), ("blob", "get"),
                                             ("blob_datas", "datas")])
def test_a_lying_size_column_takes_no_memory(tmp_path, read, operation):
    path = str(tmp_path / "lying.db")
    db = CommitDatabase.create(path)
    db.create_blob_from_buffer(bytes(range(100)))
    db.close()
    make_size_lie(path)
    error, grown = read_with_a_lying_size(path, "commit", read)
    assert error.endswith(":SQLiteErrors:40:Blob size mismatch for rowId 1 required 2147483600, got 100 [%s]."
                          % operation), error
    assert grown < 100 << 20


def test_a_second_facade_over_one_storage(db, shop):
    key = shop.orders.create_key()
    first = commit(db, INVALID, "first", [(shop.orders, key, order("one", 1))])
    again = CommitDatabase(commit_databasing=db.commit_databasing())
    assert again.commit_ids() == db.commit_ids() == {first}
    assert again.definitions_hexdigest() == db.definitions_hexdigest()
    assert documents(Builder.state(again, first).attachment_getting(), shop.orders) == {key: order("one", 1)}
    for wrong in (db, SQLite.create_in_memory(), 1):
        with pytest.raises(TypeError):
            CommitDatabase(wrong)


def test_the_storage_interface(db, shop):
    storage = db.commit_databasing()
    assert type(storage) is Storage
    assert storage.first_commit_id() is None and storage.last_commit_id() is None
    assert storage.commit_datas() == [] and storage.commit_datas(None) == []
    with pytest.raises(AttributeError):
        Storage.TRANSACTION_DEFERRED

    key = shop.orders.create_key()
    picture = db.create_blob_from_buffer(b"picture")
    first = commit(db, INVALID, "first", [(shop.orders, key, order("one", 1, picture))])
    second = commit(db, first, "second", [(shop.orders, key, order("two", 2))])
    assert (storage.first_commit_id(), storage.last_commit_id()) == (first, second)
    assert storage.head_commit_ids() == {second} and storage.commit_exists(first)
    assert storage.commit_header(second).label() == "second"
    unknown = korvid.ValueCommitId("ef" * 20)
    assert storage.commit_header(unknown) is None and storage.commit_data(unknown) is None
    assert [data.header().commit_id() for data in storage.commit_datas()] == [first, second]
    assert [data.header().commit_id() for data in storage.commit_datas([second, unknown])] == [second]
    assert storage.commit_datas(commit_ids=set()) == []
    assert storage.commit_data(first).blob_ids(db.stream_codec_instancing(), db.definitions()) == {picture}

    assert storage.unknown_blob_ids({picture}) == set()
    stranger = korvid.ValueBlobId(uchar(), blob(b"stranger"))
    assert storage.unknown_blob_ids([picture, stranger]) == {stranger}
    datas = storage.blob_datas([picture, stranger])
    assert [(d.blob_id(), d.blob().encoded()) for d in datas] == [(picture, b"picture")]
    assert storage.blob_datas([stranger]) == []

    # What a synchronizer carries, stored into a second database.
    package = storage.sync_data({first, second})
    assert type(package) is korvid.CommitSyncData
    assert (package.codec_name(), package.definitions_hexdigest()) == ("StreamBinary", db.definitions_hexdigest())
    listed = package.commit_datas()
    assert listed is not package.commit_datas()
    assert sorted(d.header().commit_id() for d in listed) == sorted([first, second])
    target = new_database(shop).commit_databasing()
    assert target.create_blobs(datas) == {picture} and target.create_blobs(datas) == set()
    for data in korvid.CommitData.sort(listed):
        assert target.create_commit_data(data) is True
        assert target.create_commit_data(commit_data=data) is False
    assert target.commit_ids() == {first, second}
    assert documents(Builder.state(CommitDatabase(target), second).attachment_getting(), shop.orders) == {
        key: order("two", 2)}

    storage.delete_commit(second)
    assert storage.commit_ids() == {first}
    commit(db, first, "third", [(shop.orders, key, order("three", 3))])
    storage.reset_commits()
    assert storage.commit_ids() == {first}


@pytest.mark.parametrize("blob_datas, message", [
    ({1, 2}, "^blob_datas is not a seq$"),
    ({"a": 1}, "^blob_datas is not a seq$"),
    (5, "^blob_datas is not a seq$"),
    ("abc", "^element at index 0 must be a BlobData, not str$"),
    ("BLOB", "^element at index 1 must be a BlobData, not int$"),
])
def test_create_blobs_checks_every_element_first(db, blob_datas, message):
    storage = db.commit_databasing()
    if blob_datas == "BLOB":
        db.create_blob_from_buffer(b"kept")
        blob_datas = [storage.blob_datas(db.blob_ids())[0], 5]
        target = new_database(Shop()).commit_databasing()
    else:
        target = storage
    with pytest.raises(TypeError, match=message):
        target.create_blobs(blob_datas)
    assert target.blob_ids() == (db.blob_ids() if target is storage else set())
    assert storage.create_blobs([]) == set() and storage.create_blobs(()) == set()


def test_transactions_through_the_interface(db, shop):
    storage, key = db.commit_databasing(), shop.orders.create_key()
    storage.begin_transaction(korvid.Databasing.TRANSACTION_IMMEDIATE)
    assert storage.in_transaction() and db.commit_databasing().in_transaction()
    with pytest.raises(Error, match=r":SQLiteErrors:20:.*\[extendDefinitions\]\.$"):
        db.extend_definitions(shop.const)
    dropped = commit(db, INVALID, "dropped", [(shop.orders, key, order("x", 1))])
    assert db.commit_exists(dropped)
    storage.rollback()
    # The caches forget what the rolled-back transaction wrote.
    assert not db.commit_exists(dropped) and db.commit_ids() == set()
    with pytest.raises(Error, match="Missing header for commit "):
        db.commit_header(dropped)
    for mode in ("deferred", "Pull", ""):
        with pytest.raises(ValueError, match="^mode must be 'Deferred', 'Immediate' or 'Exclusive'$"):
            storage.begin_transaction(mode)
    assert not storage.in_transaction()
    with pytest.raises(TypeError):
        storage.begin_transaction(None)
    storage.begin_transaction(mode="Exclusive")
    kept = commit(db, INVALID, "kept", [(shop.orders, key, order("y", 2))])
    storage.commit()
    assert db.commit_ids() == {kept} and isinstance(storage.data_version(), int)


def test_the_sqlite_implementation(tmp_path, shop):
    path = str(tmp_path / "sqlite.db")
    implementation = SQLite.create(path, documentation="raw")
    views = implementation.commit_databasing(), implementation.commit_databasing()
    assert views[0] is not views[1] and views[0].documentation() == "raw"
    implementation.begin_transaction()
    assert implementation.in_transaction() and views[0].in_transaction() and views[1].in_transaction()
    implementation.rollback()
    assert not views[1].in_transaction()
    implementation.begin_transaction()
    implementation.commit()
    assert implementation.sqlite(1, key=2).get_pragma("journal_mode") is not None
    with pytest.raises(TypeError):
        implementation.begin_transaction("Deferred")
    implementation.close()
    assert implementation.is_closed() and views[0].is_closed()
    with pytest.raises(Error, match=r"The database in closed \["):
        views[0].commit_ids()
    with pytest.raises(Error, match=f"file {path} exists"):
        SQLite.create(path)
    for call in (lambda: SQLite.create(path, "x"), lambda: SQLite.create(path, documentation=None), SQLite):
        with pytest.raises(TypeError):
            call()

    # Read-only when readonly is true, whatever object says so.
    facade = CommitDatabase(SQLite.open(path, readonly=1).commit_databasing())
    assert facade.commit_ids() == set()
    with pytest.raises(Error):
        facade.create_blob(uchar(), blob(b"refused"))
    writable = CommitDatabase(SQLite.open(path, readonly=[]).commit_databasing())
    writable.create_blob(uchar(), blob(b"accepted"))
    assert len(writable.blob_ids()) == 1
    assert SQLite.create_in_memory().commit_databasing().path() == "InMemory"


def test_compatibility_of_files(tmp_path):
    commit_file, flat_file, text_file = (str(tmp_path / name) for name in ("c.db", "f.db", "t.txt"))
    CommitDatabase.create(commit_file).close()
    korvid.Database.create(flat_file).close()
    with open(text_file, "w") as f:
        f.write("not a database at all, just some text long enough to hold a header")
    for check in (CommitDatabase.is_compatible, SQLite.is_compatible):
        assert check(commit_file) is True
        assert check(flat_file) is False
        assert check(text_file) is False
        assert check(str(tmp_path / "missing.db")) is False
    with pytest.raises(Error, match=":SQLiteTableCommitErrors:0:The SQL schema of "):
        CommitDatabase.open(flat_file)


def altered_file(tmp_path, shop, sql):
    """The path of a file of one commit, then altered by sql, and the commit."""
    path = str(tmp_path / "altered.db")
    db = new_database(shop, path)
    first = commit(db, INVALID, "first", [(shop.orders, shop.orders.create_key(), order("one", 1))])
    db.close()
    with sqlite3.connect(path) as peer:
        peer.execute(sql)
    peer.close()
    return path, first


def test_a_commit_type_outside_the_four_is_read(tmp_path, shop):
    path, first = altered_file(tmp_path, shop, "UPDATE kr_commit SET type=7")
    reopened = CommitDatabase.open(path)
    assert reopened.commit_ids() == {first} and reopened.head_commit_ids() == {first}
    assert reopened.commit_header(first).commit_type() == "???"
    storage = reopened.commit_databasing()
    assert storage.commit_data(first).header().commit_type() == "???"
    assert [data.header().commit_type() for data in storage.sync_data({first}).commit_datas()] == ["???"]
    # The type is part of the identity: the commit itself is refused.
    with pytest.raises(Error, match=f":CommitErrors:3:Corrupted Commit data, expect {first.encoded()}, got "):
        reopened.commit(first)
    reopened.close()


# Rows a damaged file holds (NULL where a value belongs), read locally and
# through a server: each is a korvid error naming table and column, never
# another exception.
@pytest.mark.parametrize("sql, read, column", [
    ("UPDATE kr_commit SET parent_id=NULL", lambda db, c, b: db.commit_header(c), "kr_commit: column parent_id"),
    ("UPDATE kr_commit SET label=NULL", lambda db, c, b: db.commit_databasing().commit_data(c),
     "kr_commit: column label"),
    ("UPDATE kr_commit SET target_id=NULL", lambda db, c, b: db.commit_databasing().commit_datas(),
     "kr_commit: column target_id"),
    ("UPDATE kr_commit SET type=NULL", lambda db, c, b: db.head_commit_ids(), "kr_commit: column type"),
    ("UPDATE kr_blob SET layout=NULL", lambda db, c, b: db.blob_infos({b}), "kr_blob: column layout"),
    ("UPDATE kr_blob SET frozen=NULL", lambda db, c, b: db.blob(b), "kr_blob: column frozen"),
])
@pytest.mark.parametrize("served", [False, True])
def test_damaged_rows_are_korvid_errors(tmp_path, shop, sql, read, column, served):
    path = str(tmp_path / "damaged.db")
    db = new_database(shop, path)
    first = commit(db, INVALID, "first", [(shop.orders, shop.orders.create_key(), order("one", 1))])
    picture = db.create_blob_from_buffer(b"picture")
    db.close()
    with sqlite3.connect(path) as peer:
        peer.execute(sql)
    peer.close()
    reader, server = served_database(path) if served else (CommitDatabase.open(path), None)
    try:
        with pytest.raises(Error, match=r":SQLiteErrors:41:Corrupted row in " + re.escape(column) + " holds NULL, "):
            read(reader, first, picture)
    finally:
        reader.close()
        assert server is None or server.stop() == 0


# A label whose bytes are not UTF-8 (a damaged file) is a korvid error to
# every reader of a header, locally and through a server, as it is to a
# server offered such a commit.
@pytest.mark.parametrize("read", [
    pytest.param(lambda db, c: db.commit_header(c), id="header"),
    pytest.param(lambda db, c: db.commit_databasing().commit_data(c).header(), id="data"),
    pytest.param(lambda db, c: db.commit_databasing().sync_data({c}).commit_datas()[0].header(), id="sync data"),
])
@pytest.mark.parametrize("served", [False, True])
def test_a_label_that_is_not_utf8_is_a_korvid_error(tmp_path, shop, read, served):
    path, first = altered_file(tmp_path, shop, "UPDATE kr_commit SET label=CAST(x'fffe00' AS TEXT)")
    reader, server = served_database(path) if served else (CommitDatabase.open(path), None)
    try:
        header = read(reader, first)
        with pytest.raises(Error, match=f":CommitErrors:41:Commit {first.encoded()} has a label that is not valid "
                                        "UTF-8."):
            header.label()
        assert header.commit_type() == "Mutations"
    finally:
        reader.close()
        assert server is None or server.stop() == 0


# A Merge of the head with its own ancestor, written into the file by SQL
# under the id of its content: no store takes it, and every state through
# it, locally and through a server, refuses it with the store's own error.
@pytest.mark.parametrize("served", [False, True])
def test_a_merge_the_store_refuses_is_refused_by_states_through_it(tmp_path, shop, served):
    path = str(tmp_path / "merged.db")
    db = new_database(shop, path)
    first = commit(db, INVALID, "first", [(shop.orders, shop.orders.create_key(), order("one", 1))])
    second = commit(db, first, "second", [(shop.orders, shop.orders.create_key(), order("two", 2))])
    db.close()
    identity = (bytes.fromhex(second.encoded()) + bytes([3]) + bytes.fromhex(first.encoded()) + bytes(8))
    merged = hashlib.sha1(identity).hexdigest()
    with sqlite3.connect(path) as peer:
        peer.execute("INSERT INTO kr_commit VALUES (?, ?, 1.0, 'merged', 3, ?, x'')",
                     (merged, second.encoded(), first.encoded()))
    peer.close()
    reader, server = served_database(path) if served else (CommitDatabase.open(path), None)
    try:
        merged_id = korvid.ValueCommitId.try_parse(merged)
        with pytest.raises(Error, match=f":CommitErrors:2:commit {second.encoded()} and {first.encoded()} is not "
                                        r"mergeable \(one is the ancestor of the other\)\."):
            Builder.state(reader, merged_id)
        assert len(documents(Builder.state(reader, second).attachment_getting(), shop.orders)) == 2
    finally:
        reader.close()
        assert server is None or server.stop() == 0


# r - c - x, then s on r. A facade meets c and x; a second connection
# deletes x and c and stores them again, above s: the facade's answers and
# the Merge it would build still rest on the file, locally and served.
@pytest.mark.parametrize("served", [False, True])
def test_a_facade_follows_commits_another_connection_stores_again(tmp_path, shop, served):
    path = str(tmp_path / "moved.db")
    db = new_database(shop, path)
    key = shop.orders.create_key()
    r = commit(db, INVALID, "r", [(shop.orders, key, order("r", 0))])
    c = commit(db, r, "c", [(shop.orders, key, order("c", 1))])
    x = commit(db, c, "x", [(shop.orders, key, order("x", 2))])
    s = commit(db, r, "s", [(shop.orders, key, order("s", 3))])
    db.close()
    facade, server = served_database(path) if served else (CommitDatabase.open(path), None)
    try:
        assert facade.is_ancestor(c, x)
        second = CommitDatabase.open(path, False)
        other = second.commit_databasing()
        records = {commit_id: other.commit_data(commit_id) for commit_id in (c, x)}
        other.delete_commit(x)
        other.delete_commit(c)
        assert other.create_commit_data(records[c]) and other.create_commit_data(records[x])
        second.close()
        assert facade.is_ancestor(c, x)
        assert not facade.is_mergeable(x, c)
        with pytest.raises(Error, match=r"is not mergeable \(one is the ancestor of the other\)\."):
            facade.merge_commit("merge", x, c)
        assert CommitDatabase.open(path, True).head_commit_ids() == {x, s}
    finally:
        facade.close()
        assert server is None or server.stop() == 0


def fetched_into_a_new_database(db):
    target = korvid.CommitDatabase.create_in_memory()
    try:
        korvid.CommitSynchronizer(db.commit_databasing(), target.commit_databasing(), "Fetch").sync()
    finally:
        assert target.commit_ids() == set()
        target.close()


# A file whose row of b is gone, or found by no lookup of its id: every walk
# that reaches b from c raises a korvid error naming both, locally and
# through a server.
@pytest.mark.parametrize("sql", [
    pytest.param("DELETE FROM kr_commit WHERE label='b'", id="deleted"),
    pytest.param("UPDATE kr_commit SET commit_id=upper(commit_id) WHERE label='b'", id="upper case"),
])
@pytest.mark.parametrize("walk, component, domain", [
    pytest.param(lambda db, head: Builder.state(db, head), "Korvid.CommitDatabase", "CommitErrors", id="state"),
    # With the root, below b: the base of a commit and itself is that commit, with no walk.
    pytest.param(lambda db, head: korvid.CommitMergeAnalyzer.merge_base(db, head, db.first_commit_id()),
                 "Korvid.CommitDatabase", "CommitErrors", id="merge base"),
    pytest.param(lambda db, head: korvid.CommitData.sort(
        db.commit_databasing().sync_data(db.commit_ids()).commit_datas()), "Korvid.CommitData", "CommitDataErrors",
        id="sort"),
    pytest.param(lambda db, head: fetched_into_a_new_database(db), "Korvid.CommitData", "CommitDataErrors",
                 id="fetch"),
])
@pytest.mark.parametrize("served", [False, True])
def test_a_walk_to_a_missing_commit_names_it_and_its_child(tmp_path, shop, sql, walk, component, domain, served):
    path = str(tmp_path / "damaged.db")
    db = new_database(shop, path)
    key = shop.orders.create_key()
    a = commit(db, INVALID, "a", [(shop.orders, key, order("a", 1))])
    b = commit(db, a, "b", [(shop.orders, key, at("count"), 2)])
    c = commit(db, b, "c", [(shop.orders, key, at("count"), 3)])
    db.close()
    with sqlite3.connect(path) as peer:
        assert peer.execute(sql).rowcount == 1
    peer.close()
    reader, server = served_database(path) if served else (CommitDatabase.open(path), None)
    try:
        with pytest.raises(Error) as raised:
            walk(reader, c)
        error = korvid.Error.parse(str(raised.value))
        assert (error.component(), error.domain(), error.code()) == (component, domain, 0)
        assert error.message() == f"Missing commit {b.encoded()}. Commit {c.encoded()} needs it."
    finally:
        reader.close()
        assert server is None or server.stop() == 0


@pytest.mark.parametrize("given, message", [
    (5, "^commit_datas must be a sequence, not int$"),
    ({1}, "^commit_datas must be a sequence, not set$"),
    ("STRANGER", "^element at index 2 must be CommitData, not str$"),
])
def test_sort_refuses_what_is_no_list_of_records(db, shop, given, message):
    if given == "STRANGER":
        commit(db, INVALID, "only", [(shop.orders, shop.orders.create_key(), order("x", 1))])
        data = db.commit_databasing().commit_datas()[0]
        given = [data, data, "third"]
    with pytest.raises(TypeError, match=message):
        korvid.CommitData.sort(given)


def test_sort_orders_a_chain_and_makes_new_objects(db, shop):
    key = shop.orders.create_key()
    a = commit(db, INVALID, "a", [(shop.orders, key, order("a", 1))])
    b = commit(db, a, "b", [(shop.orders, key, order("b", 2))])
    c = commit(db, b, "c", [(shop.orders, key, order("c", 3))])
    storage = db.commit_databasing()
    given = [storage.commit_data(c), storage.commit_data(a), storage.commit_data(b)]
    ordered = korvid.CommitData.sort(commit_datas=given)
    assert [data.header().commit_id() for data in ordered] == [a, b, c]
    assert all(data is not original for data in ordered for original in given)
    assert korvid.CommitData.sort([]) == [] and korvid.CommitData.sort(()) == []
    # Every parent must be listed.
    with pytest.raises(Error, match=re.escape(f":Korvid.CommitData:CommitDataErrors:0:Missing commit {b.encoded()}. "
                                              f"Commit {c.encoded()} needs it.") + "$"):
        korvid.CommitData.sort([storage.commit_data(c)])


def filled_flat_database(shop, documents_count=2):
    flat = korvid.Database.create_in_memory()
    flat.extend_definitions(shop.const)
    flat.begin_transaction()
    picture = flat.create_blob_from_buffer(b"picture")
    flat.create_blob_from_buffer(b"referenced by no document")
    for i in range(documents_count):
        flat.set(shop.orders, shop.orders.create_key(), order("order %d" % i, i, picture))
    flat.commit()
    return flat, picture


class Recorder(korvid.StepperDelegate):
    def __init__(self):
        self.steps = []

    def step(self, action, percent):
        self.steps.append((action, percent))


def test_a_flat_database_brought_under_version_control(db, shop):
    flat, picture = filled_flat_database(shop)
    recorder = Recorder()
    info = korvid.DatabaseToCommitDatabaseConverter(1, x=2).convert(flat, db, "import", progress=recorder)
    assert repr(info) == "DatabaseTransferInfo(documents=2, blobs=1)"
    (imported,) = db.commit_ids()
    assert db.commit_header(imported).label() == "import"
    assert db.commit_header(imported).parent_commit_id() == INVALID
    # Only the blob a document refers to comes over.
    assert db.blob_ids() == {picture}
    state = Builder.state(db, imported).attachment_getting()
    assert documents(state, shop.orders) == documents(flat, shop.orders)
    assert recorder.steps[0] == ("Copying Blobs...", 0.0) and recorder.steps[-1] == ("Copying Documents...", 1.0)

    # Into a history: one more root next to what is there.
    again = korvid.DatabaseToCommitDatabaseConverter().convert(source=flat, target=db, label="again")
    assert again.documents == 2 and len(db.head_commit_ids()) == 1 and len(db.commit_ids()) == 1
    flat.begin_transaction()
    flat.set(shop.name, shop.name.create_key(), "Carol")
    flat.commit()
    korvid.DatabaseToCommitDatabaseConverter().convert(flat, db, "third")
    assert len(db.commit_ids()) == 2 and all(db.commit_header(c).parent_commit_id() == INVALID
                                            for c in db.commit_ids())


def test_conversion_refusals(db, shop):
    flat, _ = filled_flat_database(shop)
    converter = korvid.DatabaseToCommitDatabaseConverter()
    for progress in (42, object(), Recorder):
        with pytest.raises(TypeError, match="^progress must be a StepperDelegate or None$"):
            converter.convert(flat, db, "x", progress)
    assert db.commit_ids() == set() and db.blob_ids() == set()
    for call in (lambda: converter.convert(flat, flat, "x"), lambda: converter.convert(db, db, "x"),
                 lambda: converter.convert(flat, db.commit_databasing(), "x"), lambda: converter.convert(flat, db)):
        with pytest.raises(TypeError):
            call()
    db.commit_databasing().begin_transaction()
    with pytest.raises(Error, match=r":SQLiteErrors:20:.*\[extendDefinitions\]\.$"):
        converter.convert(flat, db, "x")

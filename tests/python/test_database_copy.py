"""Copying one flat database into another with korvid.DatabaseCopier: every
document and every blob (referenced or not) comes over, progress reaches a
Python delegate, and the result is a korvid.DatabaseTransferInfo."""
import struct

import pytest

import korvid
from korvid_shop import Shop, order

Database = korvid.Database
Error = korvid.KorvidError


class Recorder(korvid.StepperDelegate):
    def __init__(self):
        self.steps = []

    def step(self, action, percent):
        self.steps.append((action, percent))


@pytest.fixture
def shop():
    return Shop()


def filled(shop, documents=2, loose_blob=True, path=None):
    db = Database.create(path) if path else Database.create_in_memory()
    db.extend_definitions(shop.const)
    db.begin_transaction()
    picture = db.create_blob_from_buffer(b"picture")
    if loose_blob:
        db.create_blob_from_buffer(b"referenced by no document")
    for i in range(documents):
        db.set(shop.orders, shop.orders.create_key(), order("order %d" % i, i, picture))
    db.commit()
    return db


def test_copy_to_a_second_database_reopened_read_only(shop, tmp_path):
    source = filled(shop)
    path = str(tmp_path / "copy.db")
    target = Database.create(path)
    info = korvid.DatabaseCopier().copy(source, target)
    assert type(info) is korvid.DatabaseTransferInfo
    assert (info.documents, info.blobs) == (2, 2)
    assert repr(info) == "DatabaseTransferInfo(documents=2, blobs=2)"
    target.close()
    copy = Database.open(path, readonly=True)
    assert copy.definitions_hexdigest() == source.definitions_hexdigest()
    assert copy.blob_ids() == source.blob_ids()
    assert {key: copy.get(shop.orders, key).unwrap() for key in copy.keys(shop.orders)} == {
        key: source.get(shop.orders, key).unwrap() for key in source.keys(shop.orders)}
    for blob_id in source.blob_ids():
        assert copy.blob(blob_id).encoded() == source.blob(blob_id).encoded()


def test_copy_of_an_empty_database_and_a_second_copy(shop):
    copier = korvid.DatabaseCopier()
    assert repr(copier.copy(Database.create_in_memory(), Database.create_in_memory())) == (
        "DatabaseTransferInfo(documents=0, blobs=0)")
    # One copier serves any number of copies; a blob the target holds is skipped.
    source, target = filled(shop), Database.create_in_memory()
    first = copier.copy(source=source, target=target, progress=None)
    second = copier.copy(source, target)
    assert (first.documents, first.blobs, second.documents) == (2, 2, 2)
    assert len(target.keys(shop.orders)) == 2 and target.blob_ids() == source.blob_ids()


def test_progress_reaches_the_delegate(shop):
    recorder = Recorder()
    korvid.DatabaseCopier().copy(filled(shop, documents=1, loose_blob=False), Database.create_in_memory(), recorder)
    assert recorder.steps == [("Copying Blobs...", 0.0), ("Copying Blobs...", 0.5), ("Copying Documents...", 0.5),
                              ("Copying Documents...", 1.0)]


def float32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def test_progress_over_two_hundred_items(shop):
    recorder = Recorder()
    korvid.DatabaseCopier().copy(filled(shop, documents=199, loose_blob=False), Database.create_in_memory(),
                                 recorder)
    # A report whenever the whole percentage, computed in single precision,
    # changes, and one for each action.
    expected, last = [("Copying Blobs...", 0.0)], 0
    for done in range(1, 201):
        if done == 2:
            expected.append(("Copying Documents...", float32(1 / 200)))
        percent = int(float32(float32(float32(done) / float32(200)) * float32(100)))
        if percent != last:
            last = percent
            expected.append(("Copying Blobs..." if done == 1 else "Copying Documents...", float32(done / 200)))
    assert recorder.steps == expected
    assert recorder.steps[-1] == ("Copying Documents...", 1.0)


def test_a_delegate_that_raises_is_ignored(shop):
    class Failing(korvid.StepperDelegate):
        def step(self, action, percent):
            raise RuntimeError("no progress wanted")

    target = Database.create_in_memory()
    assert korvid.DatabaseCopier().copy(filled(shop), target, Failing()).documents == 2
    assert len(target.keys(shop.orders)) == 2
    # The default delegate hears nothing.
    assert korvid.DatabaseCopier().copy(filled(shop), Database.create_in_memory(), korvid.StepperDelegate()).blobs == 2


@pytest.mark.parametrize("progress", [object(), "delegate", 1, Recorder])
def test_a_progress_that_is_no_delegate_is_refused(shop, progress):
    target = Database.create_in_memory()
    with pytest.raises(TypeError, match="^progress must be a StepperDelegate or None$"):
        korvid.DatabaseCopier().copy(filled(shop), target, progress=progress)
    assert target.definitions().types() == [] and target.blob_ids() == set()


def test_copy_failures(shop):
    source, target = filled(shop), Database.create_in_memory()
    copier = korvid.DatabaseCopier(1, "ignored", key="ignored")
    for call in (lambda: copier.copy(source), lambda: copier.copy(source, target.databasing()),
                 lambda: copier.copy(source.databasing(), target), lambda: copier.copy(source, None)):
        with pytest.raises(TypeError):
            call()
    target.begin_transaction()
    with pytest.raises(Error, match=r":SQLiteErrors:20:.*\[extendDefinitions\]\.$"):
        copier.copy(source, target)
    target.rollback()
    source.close()
    with pytest.raises(Error, match="The database in closed"):
        copier.copy(source, target)


def test_transfer_info_is_read_only():
    info = korvid.DatabaseCopier().copy(Database.create_in_memory(), Database.create_in_memory())
    for name in ("documents", "blobs"):
        with pytest.raises(AttributeError):
            setattr(info, name, 3)
    assert korvid.DatabaseTransferInfo.documents.__doc__ == "Number of documents copied."
    assert korvid.DatabaseTransferInfo.blobs.__doc__ == "Number of blobs copied."
    other = korvid.DatabaseCopier().copy(Database.create_in_memory(), Database.create_in_memory())
    assert info != other and repr(info) == repr(other)
    with pytest.raises(TypeError):
        korvid.DatabaseTransferInfo()

"""A small registry for the database tests: a concept Party with a child
Customer, a structure Order (label, count, a picture blob id), the structure
attachment orders on Customer and the string attachment name on Party,
the reads that a stored blob of 100 bytes must refuse, and the content id
of a blob of zeros too large to hold."""
import hashlib
import os
import resource
import sqlite3
import struct
import subprocess
import sys
import time

import pytest

import korvid

T = korvid.Type
SHOP = korvid.NameSpace(korvid.ValueUUId("6b6f7276-6964-0000-0000-000000000001"), "Shop")
NO_BLOB = korvid.ValueBlobId.INVALID


class Shop:
    def __init__(self):
        self.definitions = d = korvid.Definitions()
        self.party = d.create_concept(SHOP, "Party")
        self.customer = d.create_concept(SHOP, "Customer", parent=self.party)
        order = korvid.TypeStructureDescriptor("Order")
        order.add_field("label", T.STRING)
        order.add_field("count", T.INT64)
        order.add_field("picture", T.BLOB_ID)
        self.order = d.create_structure(SHOP, order)
        self.orders = d.create_attachment(SHOP, "orders", self.customer, self.order)
        self.name = d.create_attachment(SHOP, "name", self.party, T.STRING)
        self.const = d.const()


def order(label, count, picture=NO_BLOB):
    return {"label": label, "count": count, "picture": picture}


def blob(data):
    return korvid.ValueBlob(data)


def uchar():
    return korvid.BlobLayout("uchar", 1)


def resident_bytes():
    # A root without /proc (the CPython 3.14 run) still has the peak, which
    # only grows: a read that took the memory would show there as well.
    try:
        with open("/proc/self/statm") as statm:
            return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")
    except FileNotFoundError:
        return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024


def zero_blob_id(layout, size):
    """The content id of `size` zero bytes, hashed a piece at a time."""
    digest = hashlib.sha1(struct.pack("<qQ", layout.data_type(), layout.components()))
    piece = bytes(64 << 20)
    while size:
        digest.update(memoryview(piece)[:min(size, len(piece))])
        size -= min(size, len(piece))
    return korvid.ValueBlobId.try_parse(digest.hexdigest())


BLOB_TEXT = r":SQLiteTableBlobErrors:31:invalid "
INT64_TEXT = r":SQLiteTableBlobErrors:40:{} is greater than 9223372036854775807 for int64 for {} \[read\]"

# The refusal of a served database's read whose reply could not be sent,
# made before it looks at the blob.
REPLY_CAP_TEXT = r":GeneralErrors:0:the size {} is above the largest reply of 2147483612 bytes"


def served_size_text(size, offset):
    return BLOB_TEXT + rf"size {size} at offset {offset} \(offset \+ size\) > 100\)for blob \w+ \[read\]"


# Reads of a blob of 100 bytes that it cannot hold, with the storage's
# refusal, and the refusal of a server of it (which refuses a size its reply
# could not carry first, and a range past the blob by its size).
OVERSIZED_READS = [
    (2 ** 33, 0, BLOB_TEXT + r"size 8589934592 at offset 0 \(offset \+ size\) > 100\)for blob \w+ \[read\]",
     REPLY_CAP_TEXT.format(2 ** 33)),
    (2 ** 36, 0, BLOB_TEXT + r"size 68719476736 at offset 0 \(offset \+ size\) > 100\)for blob \w+ \[read\]",
     REPLY_CAP_TEXT.format(2 ** 36)),
    (2 ** 33, 99, BLOB_TEXT + r"size 8589934592 at offset 99 ", REPLY_CAP_TEXT.format(2 ** 33)),
    (2, 99, BLOB_TEXT + r"size 2 at offset 99 ", served_size_text(2, 99)),
    # offset + size past what an int64 holds
    (2 ** 63 - 1, 50, BLOB_TEXT + r"size 9223372036854775807 at offset 50 ", REPLY_CAP_TEXT.format(2 ** 63 - 1)),
    (2 ** 63, 0, INT64_TEXT.format(2 ** 63, "size"), REPLY_CAP_TEXT.format(2 ** 63)),
    (2 ** 64 - 1, 0, INT64_TEXT.format(2 ** 64 - 1, "size"), REPLY_CAP_TEXT.format(2 ** 64 - 1)),
    # offset + size past what a uint64 holds
    (2 ** 64 - 1, 2 ** 64 - 1, INT64_TEXT.format(2 ** 64 - 1, "size"), REPLY_CAP_TEXT.format(2 ** 64 - 1)),
    (1, 2 ** 63, INT64_TEXT.format(2 ** 63, "offset"), served_size_text(1, 2 ** 63)),
    (1, 100, BLOB_TEXT + r"offset 100 for blob \w+ \[read\]", served_size_text(1, 100)),
    (2 ** 36, 101, BLOB_TEXT + r"offset 101 for blob ", REPLY_CAP_TEXT.format(2 ** 36)),
    (0, 2 ** 40, BLOB_TEXT + r"offset 1099511627776 for blob ", served_size_text(0, 2 ** 40)),
]


def refuse_oversized_read(db, stored, size, offset, message):
    """read_blob of the 100 bytes `stored` refused quickly and without the
    memory it asks for; the same connection then still reads."""
    before, started = resident_bytes(), time.monotonic()
    with pytest.raises(korvid.KorvidError, match=message):
        db.read_blob(stored, size, offset)
    assert time.monotonic() - started < 2
    assert resident_bytes() - before < 100 << 20
    assert db.read_blob(stored, 100, 0).encoded() == bytes(range(100))


# A by-id read of a file whose size column says 2,147,483,600 while the row
# holds 100 bytes, in a process of its own: what it raised, and how far its
# peak memory grew meanwhile.
LYING_SIZE = 2147483600
LYING_READ = """
import resource, sys
import korvid
path, kind, read = sys.argv[1:4]
if kind == "flat":
    database = korvid.Database.open(path, readonly=True)
    storage = database.databasing()
else:
    database = korvid.CommitDatabase.open(path)
    storage = database.commit_databasing()
(blob_id,) = database.blob_ids()
reads = {"read_blob": lambda: database.read_blob(blob_id, %d, 0),
         "storage read_blob": lambda: storage.read_blob(blob_id, %d, 0),
         "blob": lambda: database.blob(blob_id),
         "blob_datas": lambda: storage.blob_datas({blob_id})}
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
try:
    reads[read]()
    print("no error")
except korvid.KorvidError as error:
    print(error)
print((resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before) * 1024)
""" % (LYING_SIZE, LYING_SIZE)


def make_size_lie(path):
    """The size column of the 100-byte blob of the file says LYING_SIZE."""
    with sqlite3.connect(path) as peer:
        peer.execute("UPDATE kr_blob SET size=? WHERE size=100", (LYING_SIZE,))
    peer.close()


def read_with_a_lying_size(path, kind, read):
    done = subprocess.run([sys.executable, "-c", LYING_READ, path, kind, read],
                          capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    error, grown = done.stdout.strip().split("\n")
    return error, int(grown)

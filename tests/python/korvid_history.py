"""Helpers for the commit tests: commit databases over the Shop registry, a
commit of some document writes on a given parent, and the commit id an
independent SHA-1 gives for a commit's identity bytes."""
import hashlib
import struct

import korvid
from korvid_shop import Shop, order

CommitDatabase = korvid.CommitDatabase
Builder = korvid.CommitStateBuilder
INVALID = korvid.ValueCommitId.INVALID
TYPES = {"Mutations": 0, "Disable": 1, "Enable": 2, "Merge": 3}

__all__ = ["CommitDatabase", "Builder", "INVALID", "Shop", "order", "new_database", "at", "commit", "expected_id",
           "documents"]


def new_database(shop, path=None):
    db = CommitDatabase.create(path) if path else CommitDatabase.create_in_memory()
    db.extend_definitions(shop.const)
    return db


def at(field):
    return korvid.Path.from_field(field).const()


def commit(db, parent, label, writes):
    """Commits on parent (a ValueCommitId, INVALID for a root) the writes, a
    list of (attachment, key, value) sets and (attachment, key, path, value)
    updates, and returns the new commit's id."""
    state = korvid.CommitMutableState(Builder.state(db, parent))
    mutating = state.attachment_mutating()
    for write in writes:
        if len(write) == 4:
            mutating.update(*write)
        else:
            mutating.set(*write)
    return db.commit_mutations(label, state)


def expected_id(header, data):
    """The SHA-1 of the identity bytes in the binary codec: parent id, the
    type as one byte, target id, then the data counted by a little-endian
    64-bit length."""
    identity = (bytes.fromhex(header.parent_commit_id().encoded()) + bytes([TYPES[header.commit_type()]])
                + bytes.fromhex(header.target_commit_id().encoded()) + struct.pack("<Q", len(data)) + data)
    return hashlib.sha1(identity).hexdigest()


def documents(getting, attachment):
    """Every document of the attachment, by key, as plain Python values."""
    return {key: getting.get(attachment, key).unwrap() for key in getting.keys(attachment)}

// The Python class korvid.CommitDatabasing: the storage of a commit database, operation by operation.
#include "P_KorvidCommitMethods.h"

#include "Korvid_CommitDatabasing.h"

P_KORVID_SHARED_FAMILY(CommitDatabasing, Korvid::CommitDatabasing)

namespace {
namespace KORVID_UNITY_ID {

using Storage = Korvid::CommitDatabasing;
using P_KorvidCommits::commitIdOf;

// The reference points into the object that self holds. The interpreter keeps self alive for the
// length of a method call, so use the reference within that call and do not store it.
Storage& storage(PyObject* self) { return *P_KorvidHolder<Storage>(self); }

// The lambda takes its pointer by value, so the move empties that copy and leaves the vector
// intact. The list elements share the blobs instead of duplicating their bytes.
PyObject* wrapBlobDatas(const std::vector<std::shared_ptr<Korvid::BlobData>>& datas) {
    return P_Korvid::listToPython(datas, [](std::shared_ptr<Korvid::BlobData> data) {
        return P_Korvid_BlobData_New(std::move(data));
    });
}

// Both branches of commitDatas end here, so a chosen set and the full history come back in the
// same form.
PyObject* wrapCommitDatas(const std::vector<std::shared_ptr<Korvid::CommitData>>& datas) {
    return P_Korvid::listToPython(datas, [](std::shared_ptr<Korvid::CommitData> data) {
        return P_Korvid_CommitData_New(std::move(data));
    });
}

// Shared by the two methods that take a set of blob ids. It fetches the object without looking at
// its type, which is left to checkBlobIdSet. When it returns false the parser has already set the
// Python error, so callers return nullptr at once.
bool parseBlobIds(PyObject* args, PyObject* kwargs, PyObject*& ids) {
    static const char* keywords[] = {"blob_ids", nullptr};
    // The parser answers with an int that is nonzero on success, the opposite of the
    // zero-for-success habit of many C calls.
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &ids) != 0;
}

PyObject* unknownBlobIds(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* ids = nullptr;
    if (!parseBlobIds(args, kwargs, ids))
        return nullptr;
    // The result of checkBlobIdSet is used without a test, so a bad argument has to surface as an
    // exception. That is why the check sits inside P_KorvidCall and not beside the parsing.
    return P_KorvidCall(
        [&] { return P_Korvid::wrapBlobIdSet(storage(self).unknownBlobIds(P_Korvid::checkBlobIdSet(ids))); });
}

// The answer may be shorter than the request: for three ids of which one is stored, the list has
// one element. Match results by the id inside the BlobData, not by position.
PyObject* blobDatas(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* ids = nullptr;
    if (!parseBlobIds(args, kwargs, ids))
        return nullptr;
    return P_KorvidCall([&] { return wrapBlobDatas(storage(self).blobDatas(P_Korvid::checkBlobIdSet(ids))); });
}

// Every element is checked before the one runtime call, so a list with one
// stranger stores nothing.
PyObject* createBlobs(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_datas", nullptr};
    PyObject* sequence = nullptr;
    // A plain O is used because a list, a tuple or another sequence will do. The container and its
    // elements are checked in the steps that follow.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &sequence))
        return nullptr;
    // A set or a generator is refused here, as neither is a sequence. A non-empty str passes this
    // test and is turned away at its elements instead.
    if (!PySequence_Check(sequence)) {
        PyErr_SetString(PyExc_TypeError, "blob_datas is not a seq");
        return nullptr;
    }
    // The return type is written out because the body returns both nullptr and a PyObject*, from
    // which a lambda's type cannot be deduced.
    return P_KorvidCall([&]() -> PyObject* {
        std::vector<std::shared_ptr<Korvid::BlobData>> datas;
        // The callback words the error for an element of the wrong class. A false result leaves
        // the lambda before the storage has been touched.
        if (!P_KorvidCommits::collectShared(
                sequence, P_KORVID_CLASS(BlobData),
                [](Py_ssize_t index, PyObject* item) {
                    // The cast makes the argument match %ld, since Py_ssize_t and long differ in
                    // width on some platforms. With index 1 and an int, the text reads "element at
                    // index 1 must be a BlobData, not int".
                    PyErr_Format(PyExc_TypeError, "element at index %ld must be a BlobData, not %s",
                                 static_cast<long>(index), Py_TYPE(item)->tp_name);
                },
                datas))
            return nullptr;
        // The vector holds a share of every blob, so they stay alive during the call whatever
        // happens to the Python sequence. The returned set covers blobs newly created and can be
        // smaller than the input.
        return P_Korvid::wrapBlobIdSet(storage(self).createBlobs(datas));
    });
}

PyObject* commitHeader(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* id = nullptr;
    if (!P_KorvidCommits::parseCommitId(args, kwargs, "commit_id", id))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        auto header = storage(self).commitHeader(commitIdOf(id));
        // A null pointer means that the commit is not held. It becomes None, so asking for an
        // unknown id is an ordinary question and not an error. commitData follows the same
        // convention.
        if (header == nullptr)
            Py_RETURN_NONE;
        return P_Korvid_CommitHeader_New(std::move(header));
    });
}

PyObject* createCommitData(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"commit_data", nullptr};
    PyObject* data = nullptr;
    // The class has to be verified before the holder is read, because P_KorvidHolder learns the
    // C++ type from its template argument and not from the object.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(CommitData)), &data))
        return nullptr;
    // False reports that the commit was already stored. It is not a failure, so storing the same
    // commit twice needs no special handling by the caller.
    return P_KorvidCall(
        [&] { return P_KorvidBool(storage(self).createCommitData(P_KorvidHolder<Korvid::CommitData>(data))); });
}

PyObject* commitData(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* id = nullptr;
    if (!P_KorvidCommits::parseCommitId(args, kwargs, "commit_id", id))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        // Unlike commitHeader, this fetches the encoded opcodes too, so prefer the header when the
        // content is not needed.
        auto data = storage(self).commitData(commitIdOf(id));
        if (data == nullptr)
            Py_RETURN_NONE;
        return P_Korvid_CommitData_New(std::move(data));
    });
}

// None selects every commit, as leaving the argument out does.
PyObject* commitDatas(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"commit_ids", nullptr};
    PyObject* ids = Py_None;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O", P_KorvidKeywords(keywords), &ids))
        return nullptr;
    return P_KorvidCall([&] {
        // The test is on identity with None, not on emptiness. An empty set goes on to commitDatas
        // and does not turn into a request for the whole history.
        if (ids == Py_None)
            return wrapCommitDatas(storage(self).commitDataAll());
        return wrapCommitDatas(storage(self).commitDatas(P_Korvid::checkCommitIdSet(ids)));
    });
}

PyObject* syncData(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"commit_ids", nullptr};
    PyObject* ids = nullptr;
    // The argument is required here, and None has no special meaning: it goes to checkCommitIdSet
    // like any other object.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &ids))
        return nullptr;
    return P_KorvidCall(
        [&] { return P_Korvid_CommitSyncData_New(storage(self).syncData(P_Korvid::checkCommitIdSet(ids))); });
}

// The expansion has no parentheses, which is fine as one field of a braced row but would bind
// wrongly next to a tighter operator.
#define P_KORVID_COMMIT_STORAGE_ARGS METH_VARARGS | METH_KEYWORDS
// Passed by name to P_KORVID_BLOB_STORING_ROWS, which supplies Store. It yields several rows
// joined by commas and has no trailing comma, so the place of use must add the separator.
#define P_KORVID_COMMIT_DEFINITIONS_ROWS(Store)                                                    \
    P_KORVID_DATABASE_DEFINITIONS_ROW(Store), P_KORVID_DATABASE_HEXDIGEST_ROW(Store),              \
        P_KORVID_DATABASE_EXTEND_ROW(Store, kOtherKeyword, "other")
// Also passed by name. The flags macro inside it is expanded where the row is used and not here,
// so the #undef lines have to stay below the table.
#define P_KORVID_COMMIT_BLOB_INFO_ROW(Store)                                                       \
    {"blob_info", P_KORVID_KEYWORDS(P_KorvidBlobGettingMethods::blobInfo<Store>), P_KORVID_COMMIT_STORAGE_ARGS,  \
     "blob_info($self, blob_id)\n--\n\nReturn the BlobInfo of blob_id (its layout, size, chunking and the row id " \
     "that stores it), or None when no such blob is stored."}

// Rows from shared macros stand beside the methods defined above, so a change to one of those
// macros reaches other classes that use it too. Python looks methods up by name, which leaves the
// order free except for the closing null row.
PyMethodDef methods[] = {
    P_KORVID_BLOB_STORING_ROWS(Storage, "the connection to the database", P_KORVID_COMMIT_DEFINITIONS_ROWS,
                               P_KORVID_COMMIT_BLOB_INFO_ROW, "."),
    {"unknown_blob_ids", P_KORVID_KEYWORDS(unknownBlobIds), P_KORVID_COMMIT_STORAGE_ARGS,
     "unknown_blob_ids($self, blob_ids)\n--\n\nReturn a set of the ValueBlobId among blob_ids that the database "
     "does not hold."},
    {"blob_datas", P_KORVID_KEYWORDS(blobDatas), P_KORVID_COMMIT_STORAGE_ARGS,
     "blob_datas($self, blob_ids)\n--\n\nReturn a list of one BlobData (the bytes with their id and layout) per "
     "id of blob_ids the database holds."},
    {"create_blobs", P_KORVID_KEYWORDS(createBlobs), P_KORVID_COMMIT_STORAGE_ARGS,
     "create_blobs($self, blob_datas)\n--\n\nStore every BlobData of the sequence blob_datas, in one transaction "
     "of its own, and return a set of the ValueBlobId of the blobs actually created."},
    P_KORVID_COMMIT_GRAPH_ROWS(Storage),
    {"commit_header", P_KORVID_KEYWORDS(commitHeader), P_KORVID_COMMIT_STORAGE_ARGS,
     "commit_header($self, commit_id)\n--\n\nReturn the CommitHeader of commit_id, or None when the database does "
     "not hold it."},
    {"create_commit_data", P_KORVID_KEYWORDS(createCommitData), P_KORVID_COMMIT_STORAGE_ARGS,
     "create_commit_data($self, commit_data)\n--\n\nStore the CommitData; return True when it was not stored "
     "yet."},
    {"commit_data", P_KORVID_KEYWORDS(commitData), P_KORVID_COMMIT_STORAGE_ARGS,
     "commit_data($self, commit_id)\n--\n\nReturn the CommitData of commit_id (its header and its encoded "
     "opcodes), or None when the database does not hold it."},
    {"commit_datas", P_KORVID_KEYWORDS(commitDatas), P_KORVID_COMMIT_STORAGE_ARGS,
     "commit_datas($self, commit_ids=None)\n--\n\nReturn a list of the CommitData of the held commits among "
     "commit_ids, or of every commit when commit_ids is None."},
    {"delete_commit", P_KORVID_COMMIT_METHOD(deleteCommit<Storage>), P_KORVID_COMMIT_STORAGE_ARGS,
     "delete_commit($self, commit_id)\n--\n\nDelete that one commit, unchecked. Not a feature: a device for "
     "interactive presentations."},
    {"reset_commits", P_KorvidCommitMethods::resetCommits<Storage>, METH_NOARGS,
     "reset_commits($self)\n--\n\nRemove every commit except the first one. Not a feature: a device for "
     "interactive presentations."},
    {"sync_data", P_KORVID_KEYWORDS(syncData), P_KORVID_COMMIT_STORAGE_ARGS,
     "sync_data($self, commit_ids)\n--\n\nReturn the CommitSyncData a synchronizer carries for the commits "
     "commit_ids: their datas, the codec name and the definitions digest."},
    {nullptr, nullptr, 0, nullptr},
};

#undef P_KORVID_COMMIT_BLOB_INFO_ROW
#undef P_KORVID_COMMIT_DEFINITIONS_ROWS
#undef P_KORVID_COMMIT_STORAGE_ARGS

// Deallocation gives up this view's share of the storage. Other views and the database object hold
// shares of their own, so dropping one view does not end the others.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Abstracts the persistence layer behind a Commit database.\n\n"
                                  "The storage of a commit database, operation by operation: definitions,\n"
                                  "blobs and commits, over an SQLite file, a database in memory or a\n"
                                  "server. Get it from CommitDatabase.commit_databasing() or\n"
                                  "CommitDatabaseSQLite.commit_databasing(); every view of one database\n"
                                  "shares its transaction and its state. The transaction modes are the\n"
                                  "TRANSACTION_ constants of Databasing.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitDatabasing_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The size must be that of the layout P_KorvidHolder reads. A type that adds fields needs a larger
// struct of its own here.
PyType_Spec spec = {"korvid.CommitDatabasing", sizeof(P_KorvidShared<Storage>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

// The spec is qualified because it lives in the nested namespace, which a lookup from this scope
// does not enter.
P_KORVID_REGISTER(CommitDatabasing, KORVID_UNITY_ID::spec, nullptr)

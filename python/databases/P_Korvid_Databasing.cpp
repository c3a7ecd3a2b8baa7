#include "P_KorvidDatabaseMethods.h"

#include "Korvid_Databasing.h"
#include "Korvid_ValueUUId.h"

P_KORVID_SHARED_FAMILY(Databasing, Korvid::Databasing)

namespace {

using Storage = Korvid::Databasing;
using P_KorvidBlobGettingMethods::blobIdOf;

Storage& storage(PyObject* self) { return *P_KorvidHolder<Storage>(self); }

const Korvid::UUId& streamIdOf(PyObject* id) { return Korvid::ValueUUId::cast(P_KorvidHolder<Korvid::Value>(id))->uuid(); }

PyTypeObject* blobIdClass() { return P_KorvidClass(P_Korvid_ValueBlobId_TypeObject); }
PyTypeObject* streamIdClass() { return P_KorvidClass(P_Korvid_ValueUUId_TypeObject); }
PyTypeObject* blobClass() { return P_KorvidClass(P_Korvid_ValueBlob_TypeObject); }
PyTypeObject* layoutClass() { return P_KorvidClass(P_Korvid_BlobLayout_TypeObject); }

PyObject* dataVersion(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::int64ToPython(storage(self).dataVersion()); });
}

PyObject* createBlob(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_id", "blob_layout", "blob", nullptr};
    PyObject *id = nullptr, *layout = nullptr, *blob = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O!", P_KorvidKeywords(keywords), blobIdClass(), &id,
                                     layoutClass(), &layout, blobClass(), &blob))
        return nullptr;
    return P_KorvidCall([&] {
        return P_KorvidBool(
            storage(self).createBlob(blobIdOf(id), P_KorvidBlobs::layoutOf(layout), P_KorvidBlobBytes(blob)));
    });
}

PyObject* blobStreamCreate(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_layout", "size", nullptr};
    PyObject* layout = nullptr;
    uint64_t size = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O&", P_KorvidKeywords(keywords), layoutClass(), &layout,
                                     P_KorvidUtilities::unsignedSize, &size))
        return nullptr;
    return P_KorvidCall(
        [&] { return P_Korvid::wrapUUId(storage(self).blobStreamCreate(P_KorvidBlobs::layoutOf(layout), size)); });
}

PyObject* blobStreamWrite(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"stream_id", "blob", "offset", nullptr};
    PyObject *id = nullptr, *blob = nullptr;
    uint64_t offset = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O&", P_KorvidKeywords(keywords), streamIdClass(), &id,
                                     blobClass(), &blob, P_KorvidUtilities::unsignedSize, &offset))
        return nullptr;
    return P_KorvidCall([&] {
        const Korvid::Blob& bytes = P_KorvidBlobBytes(blob);
        storage(self).blobStreamWrite(streamIdOf(id), bytes.data(), bytes.size(), offset);
        Py_RETURN_NONE;
    });
}

PyObject* blobStreamClose(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"stream_id", "blob_id", nullptr};
    PyObject *stream = nullptr, *id = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords), streamIdClass(), &stream,
                                     blobIdClass(), &id))
        return nullptr;
    return P_KorvidCall([&] {
        storage(self).blobStreamClose(streamIdOf(stream), blobIdOf(id));
        Py_RETURN_NONE;
    });
}

PyObject* blobStreamDelete(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"stream_id", nullptr};
    PyObject* stream = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords), streamIdClass(), &stream))
        return nullptr;
    return P_KorvidCall([&] {
        storage(self).blobStreamDelete(streamIdOf(stream));
        Py_RETURN_NONE;
    });
}

PyObject* createZeroBlob(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_id", "blob_layout", "size", nullptr};
    PyObject *id = nullptr, *layout = nullptr;
    uint64_t size = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O&", P_KorvidKeywords(keywords), blobIdClass(), &id,
                                     layoutClass(), &layout, P_KorvidUtilities::unsignedSize, &size))
        return nullptr;
    return P_KorvidCall([&] {
        return P_KorvidBool(storage(self).createZeroBlob(blobIdOf(id), P_KorvidBlobs::layoutOf(layout), size));
    });
}

PyObject* writeBlob(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_id", "blob", "offset", nullptr};
    PyObject *id = nullptr, *blob = nullptr;
    uint64_t offset = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O&", P_KorvidKeywords(keywords), blobIdClass(), &id,
                                     blobClass(), &blob, P_KorvidUtilities::unsignedSize, &offset))
        return nullptr;
    return P_KorvidCall([&] {
        const Korvid::Blob& bytes = P_KorvidBlobBytes(blob);
        storage(self).writeBlob(blobIdOf(id), bytes.data(), bytes.size(), offset);
        Py_RETURN_NONE;
    });
}

PyObject* freezeBlob(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* id = nullptr;
    if (!P_KorvidBlobGettingMethods::parseBlobId(args, kwargs, id))
        return nullptr;
    return P_KorvidCall([&] { return P_KorvidBool(storage(self).freezeBlob(blobIdOf(id))); });
}

PyMethodDef methods[] = {
    P_KORVID_DATABASE_LIFECYCLE_ROWS(Storage),
    P_KORVID_DATABASE_TRANSACTION_ROWS(Storage),
    {"data_version", dataVersion, METH_NOARGS,
     "data_version($self)\n--\n\nReturn the counter the storage changes whenever another connection commits to "
     "the same database: an unchanged value means nothing was committed elsewhere since the last read."},
    P_KORVID_DATABASE_METADATA_ROWS(Storage),
    P_KORVID_DATABASE_DEFINITIONS_ROW(Storage),
    P_KORVID_DATABASE_EXTEND_ROW(Storage, kOtherKeyword, "other"),
    P_KORVID_DATABASE_HEXDIGEST_ROW(Storage),
    P_KORVID_BLOB_GETTING_ROWS(Storage),
    {"create_blob", P_KORVID_KEYWORDS(createBlob), METH_VARARGS | METH_KEYWORDS,
     "create_blob($self, blob_id, blob_layout, blob)\n--\n\nStore blob under blob_id and blob_layout, the id taken "
     "as given; return True when it was not stored yet."},
    {"blob_stream_create", P_KORVID_KEYWORDS(blobStreamCreate), METH_VARARGS | METH_KEYWORDS,
     "blob_stream_create($self, blob_layout, size)\n--\n\nOpen a stream for a blob of size bytes laid out by "
     "blob_layout; return the ValueUUId that names it."},
    {"blob_stream_write", P_KORVID_KEYWORDS(blobStreamWrite), METH_VARARGS | METH_KEYWORDS,
     "blob_stream_write($self, stream_id, blob, offset)\n--\n\nWrite the bytes of blob into the stream at offset."},
    {"blob_stream_close", P_KORVID_KEYWORDS(blobStreamClose), METH_VARARGS | METH_KEYWORDS,
     "blob_stream_close($self, stream_id, blob_id)\n--\n\nClose the stream, storing what it collected as the frozen "
     "blob blob_id."},
    {"blob_stream_delete", P_KORVID_KEYWORDS(blobStreamDelete), METH_VARARGS | METH_KEYWORDS,
     "blob_stream_delete($self, stream_id)\n--\n\nDrop the stream and what it collected."},
    {"create_zero_blob", P_KORVID_KEYWORDS(createZeroBlob), METH_VARARGS | METH_KEYWORDS,
     "create_zero_blob($self, blob_id, blob_layout, size)\n--\n\nReserve size zeroed bytes under blob_id and "
     "blob_layout, to be filled with write_blob and sealed with freeze_blob; return True when it was created."},
    {"write_blob", P_KORVID_KEYWORDS(writeBlob), METH_VARARGS | METH_KEYWORDS,
     "write_blob($self, blob_id, blob, offset)\n--\n\nWrite the bytes of blob into the reserved blob blob_id at "
     "offset."},
    {"freeze_blob", P_KORVID_KEYWORDS(freezeBlob), METH_VARARGS | METH_KEYWORDS,
     "freeze_blob($self, blob_id)\n--\n\nSeal blob_id against further writes; return True when a blob has the id."},
    P_KORVID_DATABASE_RANGE_ROWS(Storage),
    P_KORVID_DATABASE_DOCUMENT_ROWS(Storage),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Abstracts the persistence layer behind a CRUD like database.\n\n"
                                  "The storage of a flat document database, operation by operation: the\n"
                                  "same methods work over an SQLite file, a database in memory and a remote\n"
                                  "one. Get it from Database.databasing() or DatabaseSQLite.databasing();\n"
                                  "every view of one database shares its transaction and its state.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Databasing_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.Databasing", sizeof(P_KorvidShared<Storage>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace

bool P_Korvid_Databasing_Register(PyObject* module) {
    if (!P_KorvidRegister(module, &spec, nullptr, P_Korvid_Databasing_TypeObject))
        return false;
    const char* names[] = {"TRANSACTION_DEFERRED", "TRANSACTION_IMMEDIATE", "TRANSACTION_EXCLUSIVE"};
    for (int number = 0; number < 3; ++number)
        P_KorvidSetConstant(P_Korvid_Databasing_TypeObject, names[number],
                            P_Korvid::stringToPython(P_KorvidDatabaseMethods::kModeNames[number]));
    return true;
}

#include "P_KorvidDatabaseMethods.h"

#include "Korvid_BlobStream.h"
#include "Korvid_Database.h"
#include "Korvid_Error.h"

P_KORVID_SHARED_FAMILY(Database, Korvid::Database)

namespace {

using Facade = Korvid::Database;

Facade& facade(PyObject* self) { return *P_KorvidHolder<Facade>(self); }

PyTypeObject* layoutClass() { return P_KorvidClass(P_Korvid_BlobLayout_TypeObject); }
PyTypeObject* blobClass() { return P_KorvidClass(P_Korvid_ValueBlob_TypeObject); }
PyTypeObject* streamClass() { return P_KorvidClass(P_Korvid_BlobStream_TypeObject); }

PyObject* wrapDatabase(std::shared_ptr<Facade>&& database) { return P_Korvid_Database_New(std::move(database)); }

PyObject* inMemory(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool(facade(self).inMemory()); });
}

PyObject* createBlob(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_layout", "blob", nullptr};
    PyObject *layout = nullptr, *blob = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords), layoutClass(), &layout,
                                     blobClass(), &blob))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::wrapBlobId(facade(self).createBlob(P_KorvidBlobs::layoutOf(layout), P_KorvidBlobBytes(blob)));
    });
}

// One stream for the whole buffer, filled by one append straight from the
// buffer's memory. Every runtime failure is a KorvidError here, whatever its
// code, and the view is released before it is raised.
PyObject* createBlobFromBuffer(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"buffer", nullptr};
    Py_buffer view{};
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "y*", P_KorvidKeywords(keywords), &view))
        return nullptr;
    if (view.ndim > 1) {
        const int dimensions = view.ndim;
        const Py_ssize_t length = view.len;
        PyBuffer_Release(&view);
        PyErr_Format(PyExc_ValueError,
                     "create_blob_from_buffer requires a contiguous buffer of one dimension, got %d dimensions "
                     "of %zd bytes",
                     dimensions, length);
        return nullptr;
    }
    Korvid::BlobId id;
    std::string failure;
    bool failed = false;
    try {
        Facade& database = facade(self);
        const auto size = static_cast<uint64_t>(view.len);
        auto stream = database.blobStreamCreate(Korvid::BlobLayout(Korvid::BlobLayout::DataType::UChar, 1), size);
        database.blobStreamAppend(stream, static_cast<const uint8_t*>(view.buf), size);
        id = database.blobStreamClose(stream);
    } catch (const Korvid::Error& error) {
        failed = true;
        failure = error.what();
    } catch (const std::exception& error) {
        failed = true;
        failure = std::string("exception ") + error.what();
    } catch (...) {
        failed = true;
        failure = "unknown exception";
    }
    PyBuffer_Release(&view);
    if (failed) {
        PyErr_SetString(P_Korvid_KorvidError_TypeObject, failure.c_str());
        return nullptr;
    }
    return P_KorvidCall([&] { return P_Korvid::wrapBlobId(id); });
}

PyObject* blobStreamCreate(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_layout", "size", nullptr};
    PyObject* layout = nullptr;
    uint64_t size = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O&", P_KorvidKeywords(keywords), layoutClass(), &layout,
                                     P_KorvidUtilities::unsignedSize, &size))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid_BlobStream_New(facade(self).blobStreamCreate(P_KorvidBlobs::layoutOf(layout), size));
    });
}

const std::shared_ptr<Korvid::BlobStream>& streamOf(PyObject* stream) {
    return P_KorvidHolder<Korvid::BlobStream>(stream);
}

PyObject* blobStreamAppend(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_stream", "blob", nullptr};
    PyObject *stream = nullptr, *blob = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords), streamClass(), &stream,
                                     blobClass(), &blob))
        return nullptr;
    return P_KorvidCall([&] {
        const Korvid::Blob& bytes = P_KorvidBlobBytes(blob);
        facade(self).blobStreamAppend(streamOf(stream), bytes.data(), bytes.size());
        Py_RETURN_NONE;
    });
}

PyObject* blobStreamClose(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_stream", nullptr};
    PyObject* stream = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords), streamClass(), &stream))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::wrapBlobId(facade(self).blobStreamClose(streamOf(stream))); });
}

PyObject* databasing(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_Databasing_New(facade(self).databasing()); });
}

PyMethodDef methods[] = {
    P_KORVID_DATABASE_FACTORY_ROWS(Facade, wrapDatabase),
    P_KORVID_DATABASE_LIFECYCLE_ROWS(Facade),
    {"in_memory", inMemory, METH_NOARGS, "in_memory($self)\n--\n\nReturn whether the database lives in memory."},
    P_KORVID_DATABASE_METADATA_ROWS(Facade),
    P_KORVID_DATABASE_EXTEND_ROW(Facade, kDefinitionsKeyword, "definitions"),
    P_KORVID_DATABASE_HEXDIGEST_ROW(Facade),
    P_KORVID_BLOB_GETTING_ROWS(Facade),
    {"create_blob", P_KORVID_KEYWORDS(createBlob), METH_VARARGS | METH_KEYWORDS,
     "create_blob($self, blob_layout, blob)\n--\n\nStore blob under blob_layout and return the ValueBlobId computed "
     "from the layout and the bytes. Needs an open transaction."},
    {"create_blob_from_buffer", P_KORVID_KEYWORDS(createBlobFromBuffer), METH_VARARGS | METH_KEYWORDS,
     "create_blob_from_buffer($self, buffer)\n--\n\nStore the bytes of buffer (bytes, bytearray, memoryview or any "
     "C-contiguous buffer) as a blob of layout uchar-1, without copying them first, and return its ValueBlobId, "
     "the one create_blob gives for the same bytes. Needs an open transaction."},
    {"blob_stream_create", P_KORVID_KEYWORDS(blobStreamCreate), METH_VARARGS | METH_KEYWORDS,
     "blob_stream_create($self, blob_layout, size)\n--\n\nOpen a stream for a blob of size bytes laid out by "
     "blob_layout and return its BlobStream. Needs an open transaction."},
    {"blob_stream_append", P_KORVID_KEYWORDS(blobStreamAppend), METH_VARARGS | METH_KEYWORDS,
     "blob_stream_append($self, blob_stream, blob)\n--\n\nAppend the bytes of blob after those already written. "
     "On failure the stream is deleted."},
    {"blob_stream_close", P_KORVID_KEYWORDS(blobStreamClose), METH_VARARGS | METH_KEYWORDS,
     "blob_stream_close($self, blob_stream)\n--\n\nClose the stream and return the ValueBlobId of everything "
     "appended, under which the blob stays stored. On failure the stream is deleted."},
    P_KORVID_DATABASE_RANGE_ROWS(Facade),
    P_KORVID_DATABASE_TRANSACTION_ROWS(Facade),
    P_KORVID_DATABASE_DEFINITIONS_ROW(Facade),
    P_KORVID_DATABASE_DOCUMENT_ROWS(Facade),
    {"databasing", databasing, METH_NOARGS,
     "databasing($self)\n--\n\nReturn the Databasing behind the facade, sharing its state."},
    {"attachment_getting",
     P_KorvidDatabaseMethods::viewAs<Facade, Korvid::AttachmentGetting, P_Korvid_AttachmentGetting_New>, METH_NOARGS,
     "attachment_getting($self)\n--\n\nReturn the database as an AttachmentGetting, sharing its state."},
    {"blob_getting", P_KorvidDatabaseMethods::viewAs<Facade, Korvid::BlobGetting, P_Korvid_BlobGetting_New>,
     METH_NOARGS,
     "blob_getting($self)\n--\n\nReturn the database as a BlobGetting, sharing its state."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A Database is a CRUD like transactional database.\n\n"
                                  "It stores documents, addressed by an attachment and a key, blobs and\n"
                                  "the definitions every stored value is typed by. Make one with the\n"
                                  "static methods create_in_memory(), create(file_path) or\n"
                                  "open(file_path, readonly=False).\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Database_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.Database", sizeof(P_KorvidShared<Facade>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace

P_KORVID_REGISTER(Database, spec, nullptr)

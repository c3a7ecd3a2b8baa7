#include "P_KorvidBlobRecords.h"

#include "Korvid_BlobStream.h"

P_KORVID_SHARED_FAMILY(BlobStream, Korvid::BlobStream)

namespace {
namespace KORVID_UNITY_ID {

using Stream = Korvid::BlobStream;

PyObject* isClosed(PyObject* self, PyObject*) { return P_KorvidBool(P_KorvidHolder<Stream>(self)->isClosed()); }

PyMethodDef methods[] = {
    {"is_closed", isClosed, METH_NOARGS, "is_closed($self)\n--\n\nReturn whether the stream was closed."},
    {"remaining", P_KorvidBlobRecords::unsignedOf<Stream, &Stream::remaining>, METH_NOARGS,
     "remaining($self)\n--\n\nReturn the bytes still expected."},
    {"offset", P_KorvidBlobRecords::unsignedOf<Stream, &Stream::offset>, METH_NOARGS,
     "offset($self)\n--\n\nReturn the bytes appended so far."},
    {"blob_id", P_KorvidBlobRecords::blobIdOf<Stream>, METH_NOARGS,
     "blob_id($self)\n--\n\nReturn the ValueBlobId of everything appended; an open stream raises KorvidError."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Copies a huge blob (> 2GB) to a database.\n\n"
                                  "The state of one blob streamed into a database in pieces.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_BlobStream_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_RECORD_SPEC(BlobStream)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(BlobStream, KORVID_UNITY_ID::spec, nullptr)

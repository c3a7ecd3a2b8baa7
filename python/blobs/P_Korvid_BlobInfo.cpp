/*
 * Lets Python read what a store recorded about a blob, without offering its bytes. The id, layout
 * and size come from the getter templates shared with BlobData; the chunk flag and row id are read
 * here straight from the held Korvid::BlobInfo. There is no setter and no Python constructor.
 */
#include "P_KorvidBlobRecords.h"

#include "Korvid_BlobInfo.h"

P_KORVID_SHARED_FAMILY(BlobInfo, Korvid::BlobInfo)

namespace {
namespace KORVID_UNITY_ID {

using Info = Korvid::BlobInfo;

PyObject* chunked(PyObject* self, PyObject*) { return P_KorvidBool(P_KorvidHolder<Info>(self)->chunked()); }

// Converted as a signed 64-bit number, unlike the size, which goes through the unsigned getter.
PyObject* rowId(PyObject* self, PyObject*) { return PyLong_FromLongLong(P_KorvidHolder<Info>(self)->rowId()); }

// The member function &Info::size is a template argument, so the compiler makes a plain C function
// for the row, as PyMethodDef requires.
PyMethodDef methods[] = {
    {"blob_id", P_KorvidBlobRecords::blobIdOf<Info>, METH_NOARGS, "blob_id($self)\n--\n\nReturn the ValueBlobId."},
    {"blob_layout", P_KorvidBlobRecords::blobLayoutOf<Info>, METH_NOARGS,
     "blob_layout($self)\n--\n\nReturn a copy of the BlobLayout."},
    {"size", P_KorvidBlobRecords::unsignedOf<Info, &Info::size>, METH_NOARGS,
     "size($self)\n--\n\nReturn the size of the blob in bytes."},
    {"chunked", chunked, METH_NOARGS,
     "chunked($self)\n--\n\nReturn whether the store keeps the blob in chunks (blobs over 2 GB)."},
    {"row_id", rowId, METH_NOARGS, "row_id($self)\n--\n\nReturn the row id of the blob in its store."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("What a store knows about one blob without reading it: its id, layout,\n"
                                  "size, row id and whether it is kept in chunks.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_BlobInfo_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_RECORD_SPEC(BlobInfo)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(BlobInfo, KORVID_UNITY_ID::spec, nullptr)

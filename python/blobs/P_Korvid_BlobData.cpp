/*
 * Gives Python the id, layout, size and bytes of one Korvid::BlobData held by shared pointer. Id,
 * layout and size go through getter templates that BlobInfo uses too, while blob() is written out
 * here because it has to duplicate the bytes. Nothing here changes the record, and no constructor
 * is offered to Python.
 */
#include "P_KorvidBlobRecords.h"

#include "Korvid_BlobData.h"

P_KORVID_SHARED_FAMILY(BlobData, Korvid::BlobData)

namespace {
namespace KORVID_UNITY_ID {

using Data = Korvid::BlobData;

// Every call copies: the record keeps its bytes.
PyObject* blob(PyObject* self, PyObject*) {
    // Korvid::Blob(...) makes a temporary from the record's blob, and that temporary is what gets
    // wrapped. Two calls give two separate ValueBlob objects, each costing a full copy.
    return P_KorvidCall([self] { return P_Korvid::wrapBlob(Korvid::Blob(P_KorvidHolder<Data>(self)->blob())); });
}

PyMethodDef methods[] = {
    {"blob_id", P_KorvidBlobRecords::blobIdOf<Data>, METH_NOARGS, "blob_id($self)\n--\n\nReturn the ValueBlobId."},
    {"blob_layout", P_KorvidBlobRecords::blobLayoutOf<Data>, METH_NOARGS,
     "blob_layout($self)\n--\n\nReturn a copy of the BlobLayout."},
    {"blob", blob, METH_NOARGS, "blob($self)\n--\n\nReturn a new ValueBlob holding a copy of the bytes."},
    {"size", P_KorvidBlobRecords::unsignedOf<Data, &Data::size>, METH_NOARGS,
     "size($self)\n--\n\nReturn the number of bytes."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The bytes of one blob with its id and layout, as one database hands\n"
                                  "blobs to another.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_BlobData_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_RECORD_SPEC(BlobData)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(BlobData, KORVID_UNITY_ID::spec, nullptr)

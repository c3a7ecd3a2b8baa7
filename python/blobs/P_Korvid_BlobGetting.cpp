// The Python class korvid.BlobGetting: retrieves blobs from a persistence layer.
#include "P_KorvidBlobGettingMethods.h"
#include "P_KorvidBlobRecords.h"

#include "Korvid_BlobGetting.h"

P_KORVID_SHARED_FAMILY(BlobGetting, Korvid::BlobGetting)

namespace P_KorvidBlobGettingMethods {

// Stands outside the unnamed namespace, so it has external linkage and other source files can call
// it. On false a Python exception is already set and the caller just returns null. On true, id is
// a reference borrowed from the arguments, valid only as long as they are.
bool parseBlobId(PyObject* args, PyObject* kwargs, PyObject*& id) {
    static const char* keywords[] = {"blob_id", nullptr};
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                       P_KorvidClass(P_KORVID_CLASS(ValueBlobId)), &id) != 0;
}

} // namespace P_KorvidBlobGettingMethods

namespace {
namespace KORVID_UNITY_ID {

// The macro takes the C++ class as its argument and supplies the method rows. The null row must
// stay last, since Python reads the table up to it.
PyMethodDef methods[] = {
    P_KORVID_BLOB_GETTING_ROWS(Korvid::BlobGetting),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Retrieves blobs from a persistence layer.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_BlobGetting_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_RECORD_SPEC(BlobGetting)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(BlobGetting, KORVID_UNITY_ID::spec, nullptr)

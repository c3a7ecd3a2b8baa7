// The Python class korvid.DatabaseTransferInfo: the documents and blobs one transfer moved.
#include "P_KorvidDatabases.h"

#include "Korvid_DatabaseTransferInfo.h"

namespace {
namespace KORVID_UNITY_ID {

// The two counts live in the object: no holder.
struct TransferInfo {
    PyObject_HEAD
    int64_t documents;
    int64_t blobs;
};

PyObject* documents(PyObject* self, void*) {
    return PyLong_FromLongLong(reinterpret_cast<TransferInfo*>(self)->documents);
}

PyObject* blobs(PyObject* self, void*) { return PyLong_FromLongLong(reinterpret_cast<TransferInfo*>(self)->blobs); }

PyObject* repr(PyObject* self) {
    const auto* info = reinterpret_cast<TransferInfo*>(self);
    return PyUnicode_FromFormat("DatabaseTransferInfo(documents=%zd, blobs=%zd)",
                                static_cast<Py_ssize_t>(info->documents), static_cast<Py_ssize_t>(info->blobs));
}

PyGetSetDef getset[] = {
    {"documents", documents, nullptr, "Number of documents copied.", nullptr},
    {"blobs", blobs, nullptr, "Number of blobs copied.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("What one database transfer (a copy, a conversion or a flattening) moved:\n"
                                  "the number of documents and the number of blobs.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidDeallocBare)},
    {Py_tp_repr, reinterpret_cast<void*>(repr)},
    {Py_tp_getset, getset},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.DatabaseTransferInfo", sizeof(TransferInfo), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace


PyObject* P_Korvid_DatabaseTransferInfo_New(int64_t documents, int64_t blobs) {
    PyObject* object = P_KorvidAllocate(P_KORVID_CLASS(DatabaseTransferInfo), "korvid.DatabaseTransferInfo");
    if (object == nullptr)
        return nullptr;
    auto* info = reinterpret_cast<KORVID_UNITY_ID::TransferInfo*>(object);
    info->documents = documents;
    info->blobs = blobs;
    return object;
}

PyObject* P_Korvid_DatabaseTransferInfo_New(const Korvid::DatabaseTransferInfo& info) {
    return P_Korvid_DatabaseTransferInfo_New(static_cast<int64_t>(info.documents), static_cast<int64_t>(info.blobs));
}

int P_Korvid_DatabaseTransferInfo_Check(PyObject* object) {
    return P_KorvidCheck(object, P_KORVID_CLASS(DatabaseTransferInfo));
}

P_KORVID_REGISTER(DatabaseTransferInfo, KORVID_UNITY_ID::spec, nullptr)

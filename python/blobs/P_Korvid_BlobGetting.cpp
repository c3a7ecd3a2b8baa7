#include "P_KorvidBlobRecords.h"

#include "P_KorvidChecks.h"
#include "P_KorvidFamilies.h"

#include "Korvid_BlobGetting.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_ValueBlobId.h"

P_KORVID_SHARED_FAMILY(BlobGetting, Korvid::BlobGetting)

namespace {

Korvid::BlobGetting& getting(PyObject* self) { return *P_KorvidHolder<Korvid::BlobGetting>(self); }

const Korvid::BlobId& idOf(PyObject* id) { return Korvid::ValueBlobId::cast(P_KorvidHolder<Korvid::Value>(id))->blobId(); }

PyObject* wrapInfo(const std::shared_ptr<Korvid::BlobInfo>& info) {
    return P_Korvid_BlobInfo_New(std::shared_ptr<Korvid::BlobInfo>(info));
}

PyObject* blobStatistics(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_BlobStatistics_New(getting(self).blobStatistics()); });
}

PyObject* blobIds(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapBlobIdSet(getting(self).blobIds()); });
}

// Parses the one ValueBlobId argument of blob_info and blob.
bool parseId(PyObject* args, PyObject* kwargs, PyObject*& id) {
    static const char* keywords[] = {"blob_id", nullptr};
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                       P_KorvidClass(P_Korvid_ValueBlobId_TypeObject), &id) != 0;
}

PyObject* blobInfo(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* id = nullptr;
    if (!parseId(args, kwargs, id))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        auto info = getting(self).blobInfo(idOf(id));
        if (info == nullptr)
            Py_RETURN_NONE;
        return P_Korvid_BlobInfo_New(std::move(info));
    });
}

PyObject* blobInfos(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_ids", nullptr};
    PyObject* ids = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &ids))
        return nullptr;
    return P_KorvidCall(
        [&] { return P_Korvid::listToPython(getting(self).blobInfos(P_Korvid::checkBlobIdSet(ids)), wrapInfo); });
}

PyObject* blob(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* id = nullptr;
    if (!parseId(args, kwargs, id))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        auto bytes = getting(self).blob(idOf(id));
        if (!bytes)
            Py_RETURN_NONE;
        return P_Korvid::wrapBlob(std::move(*bytes));
    });
}

PyMethodDef methods[] = {
    {"blob_statistics", blobStatistics, METH_NOARGS,
     "blob_statistics($self)\n--\n\nReturn the BlobStatistics of the store."},
    {"blob_ids", blobIds, METH_NOARGS, "blob_ids($self)\n--\n\nReturn a set of the ValueBlobId of every stored blob."},
    {"blob_info", P_KORVID_KEYWORDS(blobInfo), METH_VARARGS | METH_KEYWORDS,
     "blob_info($self, blob_id)\n--\n\nReturn the BlobInfo of blob_id, or None when the store holds no such blob."},
    {"blob_infos", P_KORVID_KEYWORDS(blobInfos), METH_VARARGS | METH_KEYWORDS,
     "blob_infos($self, blob_ids)\n--\n\nReturn a list of the BlobInfo of the ids the store holds among blob_ids (a "
     "set<blob_id> or any iterable of ValueBlobId or 40-digit hexadecimal texts)."},
    {"blob", P_KORVID_KEYWORDS(blob), METH_VARARGS | METH_KEYWORDS,
     "blob($self, blob_id)\n--\n\nReturn a new ValueBlob of the bytes of blob_id, or None when the store holds no "
     "such blob."},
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

} // namespace

P_KORVID_REGISTER(BlobGetting, spec, nullptr)

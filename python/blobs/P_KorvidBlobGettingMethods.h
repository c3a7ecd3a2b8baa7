#pragma once
// The blob reading methods (blob_statistics, blob_ids, blob_info,
// blob_infos, blob) of every class over a store of blobs: korvid.BlobGetting
// and the database classes. Each is a template over the runtime class the
// object holds, since those share the operations but not a base.

#include "P_KorvidBlobs.h"

#include "P_KorvidChecks.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_ValueBlobId.h"

namespace P_KorvidBlobGettingMethods {

inline const Korvid::BlobId& blobIdOf(PyObject* id) {
    return Korvid::ValueBlobId::cast(P_KorvidHolder<Korvid::Value>(id))->blobId();
}

// Parses the one ValueBlobId argument named blob_id.
bool parseBlobId(PyObject* args, PyObject* kwargs, PyObject*& id);

template <class Store>
Store& storeOf(PyObject* self) {
    return *P_KorvidHolder<Store>(self);
}

template <class Store>
PyObject* blobStatistics(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_BlobStatistics_New(storeOf<Store>(self).blobStatistics()); });
}

template <class Store>
PyObject* blobIds(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapBlobIdSet(storeOf<Store>(self).blobIds()); });
}

template <class Store>
PyObject* blobInfo(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* id = nullptr;
    if (!parseBlobId(args, kwargs, id))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        auto info = storeOf<Store>(self).blobInfo(blobIdOf(id));
        if (info == nullptr)
            Py_RETURN_NONE;
        return P_Korvid_BlobInfo_New(std::move(info));
    });
}

template <class Store>
PyObject* blobInfos(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_ids", nullptr};
    PyObject* ids = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &ids))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::listToPython(storeOf<Store>(self).blobInfos(P_Korvid::checkBlobIdSet(ids)),
                                      [](const std::shared_ptr<Korvid::BlobInfo>& info) {
                                          return P_Korvid_BlobInfo_New(std::shared_ptr<Korvid::BlobInfo>(info));
                                      });
    });
}

template <class Store>
PyObject* blob(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* id = nullptr;
    if (!parseBlobId(args, kwargs, id))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        auto bytes = storeOf<Store>(self).blob(blobIdOf(id));
        if (!bytes)
            Py_RETURN_NONE;
        return P_Korvid::wrapBlob(std::move(*bytes));
    });
}

} // namespace P_KorvidBlobGettingMethods

// One row per method; the five in this order in every method table that has
// them all in a block (the commit facade lists blob before blob_info).
#define P_KORVID_BLOB_STATISTICS_ROW(Store)                                                        \
    {"blob_statistics", P_KorvidBlobGettingMethods::blobStatistics<Store>, METH_NOARGS,            \
     "blob_statistics($self)\n--\n\nReturn the BlobStatistics of the stored blobs."}
#define P_KORVID_BLOB_IDS_ROW(Store)                                                               \
    {"blob_ids", P_KorvidBlobGettingMethods::blobIds<Store>, METH_NOARGS,                          \
     "blob_ids($self)\n--\n\nReturn a set of the ValueBlobId of every stored blob."}
#define P_KORVID_BLOB_INFO_ROW(Store)                                                              \
    {"blob_info", P_KORVID_KEYWORDS(P_KorvidBlobGettingMethods::blobInfo<Store>), METH_VARARGS | METH_KEYWORDS, \
     "blob_info($self, blob_id)\n--\n\nReturn the BlobInfo of blob_id (its layout, size and chunking), or None "  \
     "when no such blob is stored."}
#define P_KORVID_BLOB_INFOS_ROW(Store)                                                             \
    {"blob_infos", P_KORVID_KEYWORDS(P_KorvidBlobGettingMethods::blobInfos<Store>), METH_VARARGS | METH_KEYWORDS, \
     "blob_infos($self, blob_ids)\n--\n\nReturn a list of the BlobInfo of the stored blobs among blob_ids (a "     \
     "set<blob_id> or any iterable of ValueBlobId or 40-digit hexadecimal texts), in id order; unknown ids are "   \
     "left out."}
#define P_KORVID_BLOB_ROW(Store)                                                                   \
    {"blob", P_KORVID_KEYWORDS(P_KorvidBlobGettingMethods::blob<Store>), METH_VARARGS | METH_KEYWORDS, \
     "blob($self, blob_id)\n--\n\nReturn a new ValueBlob of the bytes of blob_id, or None when no such blob is "   \
     "stored."}
#define P_KORVID_BLOB_GETTING_ROWS(Store)                                                          \
    P_KORVID_BLOB_STATISTICS_ROW(Store), P_KORVID_BLOB_IDS_ROW(Store), P_KORVID_BLOB_INFO_ROW(Store),          \
        P_KORVID_BLOB_INFOS_ROW(Store), P_KORVID_BLOB_ROW(Store)

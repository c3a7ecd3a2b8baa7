#pragma once
// The getters of the blob store records: each reads one field of the held
// runtime record and converts it.

#include "P_KorvidBlobs.h"

#include "P_KorvidWrap.h"

namespace P_KorvidBlobRecords {

template <class Record, uint64_t (Record::*field)() const>
PyObject* unsignedOf(PyObject* self, PyObject*) {
    return PyLong_FromUnsignedLongLong((P_KorvidHolder<Record>(self).get()->*field)());
}

template <class Record>
PyObject* blobIdOf(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapBlobId(P_KorvidHolder<Record>(self)->blobId()); });
}

template <class Record>
PyObject* blobLayoutOf(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_BlobLayout_New(P_KorvidHolder<Record>(self)->blobLayout()); });
}

#define P_KORVID_RECORD_SPEC(Name)                                                                 \
    PyType_Spec spec = {"korvid." #Name, sizeof(P_KorvidShared<Korvid::Name>), 0,                  \
                        Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace P_KorvidBlobRecords

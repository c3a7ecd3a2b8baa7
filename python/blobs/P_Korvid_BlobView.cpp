// The Python class korvid.BlobView: a blob read element by element as values.
#include "P_KorvidBlobs.h"

#include "P_KorvidFamilies.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_BlobEncoderLayout.h"
#include "Korvid_BlobView.h"
#include "Korvid_Value.h"
#include "Korvid_ValueBlob.h"

P_KORVID_SHARED_FAMILY(BlobView, Korvid::BlobView)

namespace {
namespace KORVID_UNITY_ID {

Korvid::BlobView& view(PyObject* self) { return *P_KorvidHolder<Korvid::BlobView>(self); }

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_layout", "blob", nullptr};
    PyObject *layout = nullptr, *blob = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(BlobLayout)), &layout,
                                     P_KorvidClass(P_KORVID_CLASS(ValueBlob)), &blob))
        return nullptr;
    return P_KorvidCall([&] {
        return P_KorvidConstructShared<Korvid::BlobView>(
            type, Korvid::BlobView::make(P_KorvidBlobs::layoutOf(layout), P_KorvidBlobs::blobOf(blob)));
    });
}

PyObject* encoderLayout(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        return P_Korvid_BlobEncoderLayout_New(std::shared_ptr<Korvid::BlobEncoderLayout>(view(self).encoderLayout()));
    });
}

PyObject* blobLayout(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_BlobLayout_New(view(self).blobLayout()); });
}

PyObject* blob(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBlobs::wrapValueBlob(view(self).blob()); });
}

PyObject* count(PyObject* self, PyObject*) { return PyLong_FromUnsignedLongLong(view(self).count()); }

PyObject* dataCount(PyObject* self, PyObject*) { return PyLong_FromUnsignedLongLong(view(self).dataCount()); }

Py_ssize_t length(PyObject* self) { return static_cast<Py_ssize_t>(view(self).count()); }

PyObject* item(PyObject* self, Py_ssize_t index) {
    if (index < 0) {
        PyErr_SetString(PyExc_IndexError, "BlobView index out of range");
        return nullptr;
    }
    return P_KorvidCall(
        [&] { return P_Korvid::valueToPythonEncoded(view(self).at(static_cast<uint64_t>(index))); });
}

PyMethodDef methods[] = {
    {"encoder_layout", encoderLayout, METH_NOARGS,
     "encoder_layout($self)\n--\n\nReturn the BlobEncoderLayout of the view."},
    {"blob_layout", blobLayout, METH_NOARGS, "blob_layout($self)\n--\n\nReturn a copy of the BlobLayout."},
    {"blob", blob, METH_NOARGS, "blob($self)\n--\n\nReturn the ValueBlob the view reads, shared, not copied."},
    {"count", count, METH_NOARGS, "count($self)\n--\n\nReturn the number of elements."},
    {"data_count", dataCount, METH_NOARGS,
     "data_count($self)\n--\n\nReturn the number of scalars: elements times components."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("BlobView(blob_layout, blob)\n--\n\nReads a blob element by element as values: a "
                                  "number for one component,\na ValueVec otherwise.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_BlobView_Dealloc)},
    {Py_sq_length, reinterpret_cast<void*>(length)},
    {Py_sq_item, reinterpret_cast<void*>(item)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.BlobView", sizeof(P_KorvidShared<Korvid::BlobView>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(BlobView, KORVID_UNITY_ID::spec, nullptr)

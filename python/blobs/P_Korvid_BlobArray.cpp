// The Python class korvid.BlobArray: a blob read as a flat array of its layout's data type.
#include "P_KorvidBlobs.h"

#include "P_KorvidFamilies.h"
#include "P_KorvidUtilities.h"

#include "Korvid_BlobView.h"
#include "Korvid_ValueBlob.h"

P_KORVID_SHARED_FAMILY(BlobArray, Korvid::BlobView)

namespace {
namespace KORVID_UNITY_ID {

// Dereferences the shared pointer stored in the Python object. The reference stays good only while
// self is alive, so callers use it within one call and do not keep it.
Korvid::BlobView& view(PyObject* self) { return *P_KorvidHolder<Korvid::BlobView>(self); }

PyObject* fromBlob(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_layout", "blob", nullptr};
    PyObject *layout = nullptr, *blob = nullptr;
    // The O! codes check both classes before layoutOf() and blobOf() read the objects. Any other
    // type leaves with TypeError already set. The parsed references are borrowed from args and
    // kwargs.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(BlobLayout)), &layout,
                                     P_KorvidClass(P_KORVID_CLASS(ValueBlob)), &blob))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid_BlobArray_New(
            Korvid::BlobView::make(P_KorvidBlobs::layoutOf(layout), P_KorvidBlobs::blobOf(blob)));
    });
}

PyObject* blobLayout(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_BlobLayout_New(view(self).blobLayout()); });
}

PyObject* blob(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBlobs::wrapValueBlob(view(self).blob()); });
}

// Copies the shared pointer, not the view: the new BlobView object and this array then hold the
// same Korvid::BlobView, which lives until the last holder lets go.
PyObject* blobView(PyObject* self, PyObject*) {
    return P_KorvidCall(
        [self] { return P_Korvid_BlobView_New(std::shared_ptr<Korvid::BlobView>(P_KorvidHolder<Korvid::BlobView>(self))); });
}

// Counts single components, not elements. Two float-3 elements give a length of 6, which is the
// bound that item() checks.
Py_ssize_t length(PyObject* self) { return static_cast<Py_ssize_t>(view(self).dataCount()); }

PyObject* item(PyObject* self, Py_ssize_t index) {
    const auto& held = view(self);
    // Python adds the length to a negative index once before it calls this slot. With 6 values,
    // a[-1] arrives as 5 and a[-7] as -1, which is refused. The type has no iterator slot, so a
    // for loop also ends on this IndexError.
    if (index < 0 || static_cast<uint64_t>(index) >= held.dataCount()) {
        PyErr_SetString(PyExc_IndexError, "BlobArray index out of range");
        return nullptr;
    }
    const auto dataType = held.blobLayout().dataType;
    // The stride is the size of one component: for float data, index 5 starts at byte 5 * 4 = 20,
    // whatever the number of components.
    return P_KorvidBlobs::readScalar(
        dataType, held.blob()->blob().data() + static_cast<uint64_t>(index) * Korvid::BlobLayout::sizeOf(dataType));
}

// The blob's bytes never change or move: nothing to count.
int getBuffer(PyObject* self, Py_buffer* record, int flags) {
    if (record == nullptr) {
        PyErr_SetString(PyExc_ValueError, "NULL view in getbuffer");
        return -1;
    }
    // Refused before the record is filled, so a consumer that asks for write access never gets a
    // pointer to the shared bytes.
    if ((flags & PyBUF_WRITABLE) == PyBUF_WRITABLE) {
        PyErr_SetString(PyExc_BufferError, "a BlobArray reads a blob: its bytes are read-only");
        return -1;
    }
    const auto& held = view(self);
    const auto& bytes = held.blob()->blob();
    // The const_cast is there because Py_buffer carries a non-const pointer. The flag true marks
    // the export read-only, where BlobArrayBuilder passes false.
    P_KorvidBlobs::fillBuffer(record, self, const_cast<uint8_t*>(bytes.data()), static_cast<Py_ssize_t>(bytes.size()),
                              held.blobLayout().dataType, true, flags);
    return 0;
}

PyMethodDef methods[] = {
    {"from_blob", P_KORVID_KEYWORDS(fromBlob), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "from_blob($module, blob_layout, blob)\n--\n\nReturn a BlobArray over the bytes of blob, shared, not copied."},
    {"blob_layout", blobLayout, METH_NOARGS, "blob_layout($self)\n--\n\nReturn a copy of the BlobLayout."},
    {"blob", blob, METH_NOARGS, "blob($self)\n--\n\nReturn the ValueBlob the array reads, shared."},
    {"blob_view", blobView, METH_NOARGS, "blob_view($self)\n--\n\nReturn a BlobView over the same bytes."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Reads a blob as a flat array of blob_layout.data_type.\n\n"
                                  "One index answers one component; the buffer protocol hands out the\n"
                                  "blob's bytes, read-only.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_BlobArray_Dealloc)},
    {Py_sq_length, reinterpret_cast<void*>(length)},
    {Py_sq_item, reinterpret_cast<void*>(item)},
    {Py_bf_getbuffer, reinterpret_cast<void*>(getBuffer)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// There is no Py_tp_new slot and instantiation is disallowed, so BlobArray() raises TypeError and
// from_blob() is the constructor offered to Python. The size must be that of the holder struct
// that view() reads.
PyType_Spec spec = {"korvid.BlobArray", sizeof(P_KorvidShared<Korvid::BlobView>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(BlobArray, KORVID_UNITY_ID::spec, nullptr)

#include "P_KorvidBlobs.h"

#include "P_KorvidWrap.h"

#include "Korvid_BlobPackRegion.h"
#include "Korvid_ValueBlob.h"

P_KORVID_SHARED_FAMILY(BlobPackRegion, Korvid::BlobPackRegion)

namespace {
namespace KORVID_UNITY_ID {

const Korvid::BlobPackRegion& region(PyObject* self) { return *P_KorvidHolder<Korvid::BlobPackRegion>(self); }

PyObject* name(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(region(self).name()); });
}

PyObject* blobLayout(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_BlobLayout_New(region(self).blobLayout()); });
}

template <uint64_t (Korvid::BlobPackRegion::*field)() const>
PyObject* number(PyObject* self, PyObject*) {
    return PyLong_FromUnsignedLongLong((region(self).*field)());
}

PyObject* blob(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBlobs::wrapValueBlob(region(self).blob()); });
}

Py_ssize_t length(PyObject* self) { return static_cast<Py_ssize_t>(region(self).dataCount()); }

PyObject* item(PyObject* self, Py_ssize_t index) {
    const auto& held = region(self);
    if (index < 0 || static_cast<uint64_t>(index) >= held.dataCount()) {
        PyErr_SetString(PyExc_IndexError, "BlobPackRegion index out of range");
        return nullptr;
    }
    const auto dataType = held.blobLayout().dataType;
    return P_KorvidBlobs::readScalar(dataType, held.blob()->blob().data() + held.offset() +
                                                   static_cast<uint64_t>(index) * Korvid::BlobLayout::sizeOf(dataType));
}

int getBuffer(PyObject* self, Py_buffer* record, int flags) {
    if (record == nullptr) {
        PyErr_SetString(PyExc_ValueError, "NULL view in getbuffer");
        return -1;
    }
    if ((flags & PyBUF_WRITABLE) == PyBUF_WRITABLE) {
        PyErr_SetString(PyExc_BufferError, "a BlobPackRegion reads a blob: its bytes are read-only");
        return -1;
    }
    const auto& held = region(self);
    P_KorvidBlobs::fillBuffer(record, self, const_cast<uint8_t*>(held.blob()->blob().data()) + held.offset(),
                              static_cast<Py_ssize_t>(held.byteCount()), held.blobLayout().dataType, true, flags);
    return 0;
}

using Region = Korvid::BlobPackRegion;

PyMethodDef methods[] = {
    {"name", name, METH_NOARGS, "name($self)\n--\n\nReturn the name the region was registered under."},
    {"blob_layout", blobLayout, METH_NOARGS, "blob_layout($self)\n--\n\nReturn a copy of the BlobLayout."},
    {"count", number<&Region::count>, METH_NOARGS, "count($self)\n--\n\nReturn the number of elements."},
    {"data_count", number<&Region::dataCount>, METH_NOARGS,
     "data_count($self)\n--\n\nReturn the number of scalars: elements times components."},
    {"offset", number<&Region::offset>, METH_NOARGS,
     "offset($self)\n--\n\nReturn where the region starts in the pack blob, in bytes."},
    {"byte_count", number<&Region::byteCount>, METH_NOARGS,
     "byte_count($self)\n--\n\nReturn the size of the region in bytes."},
    {"blob", blob, METH_NOARGS, "blob($self)\n--\n\nReturn the whole pack's ValueBlob, shared."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One region of a BlobPack: its scalars by index, and its bytes, read-only,\n"
                                  "through the buffer protocol.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_BlobPackRegion_Dealloc)},
    {Py_sq_length, reinterpret_cast<void*>(length)},
    {Py_sq_item, reinterpret_cast<void*>(item)},
    {Py_bf_getbuffer, reinterpret_cast<void*>(getBuffer)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.BlobPackRegion", sizeof(P_KorvidShared<Korvid::BlobPackRegion>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(BlobPackRegion, KORVID_UNITY_ID::spec, nullptr)

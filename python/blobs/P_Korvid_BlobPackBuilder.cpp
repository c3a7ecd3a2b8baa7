// The Python class korvid.BlobPackBuilder: lays a descriptor's regions out in one pack, then builds it.
#include "P_KorvidBuilders.h"

#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_BlobPackBuilder.h"
#include "Korvid_BlobPackDescriptor.h"
#include "Korvid_ValueBlob.h"

P_KORVID_BUILDER_FAMILY(BlobPackBuilder, Korvid::BlobPackBuilder)

namespace {
namespace KORVID_UNITY_ID {

using Builder = Korvid::BlobPackBuilder;

Builder& builder(PyObject* self) { return *P_KorvidHolder<Builder>(self); }

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"descriptor", nullptr};
    PyObject* descriptor = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(BlobPackDescriptor)), &descriptor))
        return nullptr;
    return P_KorvidCall([&] {
        return P_KorvidBuilders::construct<Builder>(
            type, Builder::make(P_KorvidHolder<Korvid::BlobPackDescriptor>(descriptor)));
    });
}

PyObject* byteCount(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"name", nullptr};
    const char* name = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|s", P_KorvidKeywords(keywords), &name))
        return nullptr;
    return P_KorvidCall([&] {
        auto& held = builder(self);
        return PyLong_FromUnsignedLongLong(name == nullptr ? held.byteCount() : held.check(name).byteCount);
    });
}

PyObject* isBuilt(PyObject* self, PyObject*) { return P_KorvidBool(builder(self).isBuilt()); }

PyObject* copy(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"name", "buffer", nullptr};
    const char* name = nullptr;
    PyObject* buffer = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "sO", P_KorvidKeywords(keywords), &name, &buffer))
        return nullptr;
    return P_KorvidCall([&] {
        P_KorvidBlobs::BorrowedBuffer bytes(buffer);
        builder(self).copy(name, bytes.data(), bytes.size());
        Py_RETURN_NONE;
    });
}

PyObject* build(PyObject* self, PyObject*) {
    const Py_ssize_t live = P_KorvidBlobs::exportsOf<Builder>(self);
    if (live > 0) {
        PyErr_Format(PyExc_BufferError, "cannot build while %zd region buffer(s) of this builder are live", live);
        return nullptr;
    }
    return P_KorvidCall([self] { return P_KorvidBlobs::wrapValueBlob(builder(self).build()); });
}

Py_ssize_t length(PyObject* self) { return static_cast<Py_ssize_t>(builder(self).regions().size()); }

int contains(PyObject* self, PyObject* key) {
    if (!PyUnicode_Check(key))
        return 0;
    return P_KorvidCallInt([&] { return builder(self).query(P_KorvidUtf8(key)) != nullptr ? 1 : 0; });
}

PyObject* names(PyObject* self) {
    return P_KorvidCall([self] {
        std::vector<std::string> names;
        for (const auto& region : builder(self).regions())
            names.push_back(region.name);
        return P_KorvidBlobs::nameIterator(names);
    });
}

// A writable memoryview of the region alone: a view of the whole builder
// (one counted export), sliced to the region's bytes and cast to its data
// type. Every view derived from it shares that one export.
PyObject* subscript(PyObject* self, PyObject* key) {
    if (!PyUnicode_Check(key)) {
        PyErr_Format(PyExc_TypeError, "key must be str, not %s", Py_TYPE(key)->tp_name);
        return nullptr;
    }
    return P_KorvidCall([&]() -> PyObject* {
        auto& held = builder(self);
        const auto& region = held.check(P_KorvidUtf8(key));
        held.checkNotBuilt("mp_subscript");
        PyObject* whole = PyMemoryView_FromObject(self);
        if (whole == nullptr)
            return nullptr;
        PyObject* slice = nullptr;
        PyObject* start = PyLong_FromUnsignedLongLong(region.offset);
        PyObject* stop = PyLong_FromUnsignedLongLong(region.offset + region.byteCount);
        PyObject* range = (start && stop) ? PySlice_New(start, stop, nullptr) : nullptr;
        Py_XDECREF(start);
        Py_XDECREF(stop);
        if (range != nullptr) {
            slice = PyObject_GetItem(whole, range);
            Py_DECREF(range);
        }
        Py_DECREF(whole);
        if (slice == nullptr)
            return nullptr;
        PyObject* cast = PyObject_CallMethod(slice, "cast", "s",
                                             P_Korvid::bufferFormat(static_cast<int>(region.blobLayout.dataType)));
        Py_DECREF(slice);
        return cast;
    });
}

int getBuffer(PyObject* self, Py_buffer* record, int flags) {
    auto& held = builder(self);
    if (!P_KorvidBlobs::mayExport(record, held.isBuilt()))
        return -1;
    if (PyBuffer_FillInfo(record, self, held.data(),
                          static_cast<Py_ssize_t>(held.byteCount()), 0, flags) != 0)
        return -1;
    ++P_KorvidBlobs::exportsOf<Builder>(self);
    return 0;
}

PyMethodDef methods[] = {
    {"byte_count", P_KORVID_KEYWORDS(byteCount), METH_VARARGS | METH_KEYWORDS,
     "byte_count($self, name=None)\n--\n\nReturn the bytes of the whole pack (0 once built), or of the region name."},
    {"is_built", isBuilt, METH_NOARGS, "is_built($self)\n--\n\nReturn whether build() handed the bytes over."},
    {"copy", P_KORVID_KEYWORDS(copy), METH_VARARGS | METH_KEYWORDS,
     "copy($self, name, buffer)\n--\n\nCopy the bytes of buffer (any C-contiguous buffer of exactly the region's "
     "byte count) into the region name."},
    {"build", build, METH_NOARGS,
     "build($self)\n--\n\nHand the pack's bytes over to a new ValueBlob, once; refused while a buffer of the builder "
     "is alive."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("BlobPackBuilder(descriptor)\n--\n\nLays the regions of a descriptor out in one "
                                  "zero-filled pack. builder[name]\nis a writable memoryview of one region; build() "
                                  "seals the pack into a\nValueBlob.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_BlobPackBuilder_Dealloc)},
    {Py_sq_length, reinterpret_cast<void*>(length)},
    {Py_mp_length, reinterpret_cast<void*>(length)},
    {Py_sq_contains, reinterpret_cast<void*>(contains)},
    {Py_mp_subscript, reinterpret_cast<void*>(subscript)},
    {Py_tp_iter, reinterpret_cast<void*>(names)},
    {Py_bf_getbuffer, reinterpret_cast<void*>(getBuffer)},
    {Py_bf_releasebuffer, reinterpret_cast<void*>(P_KorvidBuilders::releaseBuffer<Builder>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.BlobPackBuilder", sizeof(P_KorvidBuilder<Builder>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(BlobPackBuilder, KORVID_UNITY_ID::spec, nullptr)

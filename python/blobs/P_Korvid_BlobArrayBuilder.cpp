// The Python class korvid.BlobArrayBuilder: the zero-filled bytes of a typed array, built into a blob.
#include "P_KorvidBuilders.h"

#include "P_KorvidFamilies.h"
#include "P_KorvidUtilities.h"

#include "Korvid_BlobArrayBuilder.h"
#include "Korvid_ValueBlob.h"

P_KORVID_BUILDER_FAMILY(BlobArrayBuilder, Korvid::BlobArrayBuilder)

namespace {
namespace KORVID_UNITY_ID {

using Builder = Korvid::BlobArrayBuilder;

// Gives the builder behind self. The Python object keeps it alive, so the reference must not
// outlast the call.
Builder& builder(PyObject* self) { return *P_KorvidHolder<Builder>(self); }

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_layout", "count", nullptr};
    PyObject* layout = nullptr;
    uint64_t count = 0;
    // O& passes the address of count to unsignedSize, so the converter writes the number itself.
    // The variable must stay a uint64_t to match what is passed by address.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O&", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(BlobLayout)), &layout,
                                     P_KorvidUtilities::unsignedSize, &count))
        return nullptr;
    return P_KorvidCall([&] {
        return P_KorvidBuilders::construct<Builder>(type, Builder::make(P_KorvidBlobs::layoutOf(layout), count));
    });
}

PyObject* blobLayout(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_BlobLayout_New(builder(self).blobLayout()); });
}

// Counts elements, while length() counts components. For a float-3 layout and a count of 2,
// count() is 2, len() is 6 and byte_count() is 24.
PyObject* count(PyObject* self, PyObject*) { return PyLong_FromUnsignedLongLong(builder(self).count()); }

PyObject* byteCount(PyObject* self, PyObject*) { return PyLong_FromUnsignedLongLong(builder(self).byteCount()); }

PyObject* isBuilt(PyObject* self, PyObject*) { return P_KorvidBool(builder(self).isBuilt()); }

PyObject* copy(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"buffer", nullptr};
    PyObject* buffer = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &buffer))
        return nullptr;
    return P_KorvidCall([&] {
        // The borrowed buffer is a local of the lambda, so it stays alive during the copy and is
        // destroyed afterwards, also when copy() throws.
        P_KorvidBlobs::BorrowedBuffer bytes(buffer);
        builder(self).copy(bytes.data(), bytes.size());
        Py_RETURN_NONE;
    });
}

PyObject* build(PyObject* self, PyObject*) {
    // Each successful getBuffer() raises this counter. A live memoryview still points at the
    // builder's bytes, so they must not be handed over under it: with one memoryview open, build()
    // raises BufferError and the builder stays unbuilt. Once the view is released, build() can be
    // called again.
    const Py_ssize_t live = P_KorvidBlobs::exportsOf<Builder>(self);
    if (live > 0) {
        PyErr_Format(PyExc_BufferError, "cannot build while %zd buffer export(s) of this builder are live", live);
        return nullptr;
    }
    return P_KorvidCall([self] { return P_KorvidBlobs::wrapValueBlob(builder(self).build()); });
}

Py_ssize_t length(PyObject* self) { return static_cast<Py_ssize_t>(builder(self).dataCount()); }

PyObject* item(PyObject* self, Py_ssize_t index) {
    // The return type is spelled out because the lambda returns both nullptr and a PyObject*, from
    // which C++ cannot deduce one type.
    return P_KorvidCall([&]() -> PyObject* {
        auto& held = builder(self);
        // Comes before data() is read, since build() gives the bytes away. An index read after
        // build() is therefore reported as such, even if the index is also out of range.
        held.checkNotBuilt("sq_item");
        // Python has already added the length to a negative index, so one that is still negative
        // lies before the start. The IndexError also ends a plain for loop, as the type has no
        // iterator slot.
        if (index < 0 || static_cast<uint64_t>(index) >= held.dataCount()) {
            PyErr_SetString(PyExc_IndexError, "BlobArrayBuilder index out of range");
            return nullptr;
        }
        const auto dataType = held.blobLayout().dataType;
        return P_KorvidBlobs::readScalar(
            dataType, held.data() + static_cast<uint64_t>(index) * Korvid::BlobLayout::sizeOf(dataType));
    });
}

int assignItem(PyObject* self, Py_ssize_t index, PyObject* value) {
    // This slot answers with an int, not an object: 0 for success, -1 with a Python exception set.
    return P_KorvidCallInt([&] {
        auto& held = builder(self);
        held.checkNotBuilt("sq_ass_item");
        // Python uses this same slot for del b[0] and then passes a null value, so it must be
        // caught before writeScalar() gets it.
        if (value == nullptr) {
            PyErr_SetString(PyExc_TypeError, "object doesn't support item deletion");
            return -1;
        }
        if (index < 0 || static_cast<uint64_t>(index) >= held.dataCount()) {
            PyErr_SetString(PyExc_IndexError, "BlobArrayBuilder index out of range");
            return -1;
        }
        const auto dataType = held.blobLayout().dataType;
        // Overwrites one component in place. For ushort data, index 3 writes the two bytes from
        // offset 6 and leaves its neighbours alone.
        P_KorvidBlobs::writeScalar(dataType,
                                   held.data() + static_cast<uint64_t>(index) * Korvid::BlobLayout::sizeOf(dataType),
                                   value);
        return 0;
    });
}

int getBuffer(PyObject* self, Py_buffer* record, int flags) {
    auto& held = builder(self);
    // Passes on whether the builder is built, so that a builder whose bytes were handed over
    // exports nothing. A refusal returns before the counter is touched.
    if (!P_KorvidBlobs::mayExport(record, held.isBuilt()))
        return -1;
    P_KorvidBlobs::fillBuffer(record, self, held.data(), static_cast<Py_ssize_t>(held.byteCount()),
                              held.blobLayout().dataType, false, flags);
    // Counted last, so only a request that got a filled record holds back build(). Each count
    // needs its matching call of the release slot.
    ++P_KorvidBlobs::exportsOf<Builder>(self);
    return 0;
}

PyMethodDef methods[] = {
    {"blob_layout", blobLayout, METH_NOARGS, "blob_layout($self)\n--\n\nReturn a copy of the BlobLayout."},
    {"count", count, METH_NOARGS, "count($self)\n--\n\nReturn the number of elements, fixed at construction."},
    {"byte_count", byteCount, METH_NOARGS, "byte_count($self)\n--\n\nReturn the number of bytes of the array."},
    {"is_built", isBuilt, METH_NOARGS, "is_built($self)\n--\n\nReturn whether build() handed the bytes over."},
    {"copy", P_KORVID_KEYWORDS(copy), METH_VARARGS | METH_KEYWORDS,
     "copy($self, buffer)\n--\n\nCopy the bytes of buffer (any C-contiguous buffer of exactly byte_count() bytes) "
     "over the whole array."},
    {"build", build, METH_NOARGS,
     "build($self)\n--\n\nHand the bytes over to a new ValueBlob, once; refused while a buffer of the builder is "
     "alive."},
    {nullptr, nullptr, 0, nullptr},
};

// Py_bf_getbuffer and Py_bf_releasebuffer belong together: without the release slot the export
// counter would never come down, and one memoryview would block build() for good.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("BlobArrayBuilder(blob_layout, count)\n--\n\nOwns the zero-filled bytes of a "
                                  "typed array of count elements: fill\nthem through the buffer protocol, by index "
                                  "or with copy(), then build()\nseals them into a ValueBlob.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_BlobArrayBuilder_Dealloc)},
    {Py_sq_length, reinterpret_cast<void*>(length)},
    {Py_sq_item, reinterpret_cast<void*>(item)},
    {Py_sq_ass_item, reinterpret_cast<void*>(assignItem)},
    {Py_bf_getbuffer, reinterpret_cast<void*>(getBuffer)},
    {Py_bf_releasebuffer, reinterpret_cast<void*>(P_KorvidBuilders::releaseBuffer<Builder>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The size is that of P_KorvidBuilder, not of the P_KorvidShared that plain holders use, because
// exportsOf() finds its counter through the same object. Without Py_TPFLAGS_BASETYPE, Python code
// cannot subclass it.
PyType_Spec spec = {"korvid.BlobArrayBuilder", sizeof(P_KorvidBuilder<Builder>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(BlobArrayBuilder, KORVID_UNITY_ID::spec, nullptr)

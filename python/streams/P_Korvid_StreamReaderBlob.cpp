// The Python class korvid.StreamReaderBlob: reads bytes from a blob.
#include "P_KorvidStreams.h"

#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_StreamReaderBlob.h"
#include "Korvid_ValueBlob.h"

// Each object holds the native reader and the ValueBlob it reads, because the reader works on the
// blob's bytes in place.
P_KORVID_SOURCED_FAMILY(StreamReaderBlob, Korvid::StreamReaderBlob)

namespace {
namespace KORVID_UNITY_ID {

// The source reads the blob value's bytes in place; the object keeps the
// value alive.
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob", nullptr};
    PyObject* blob = nullptr;
    // A non-blob argument fails here with TypeError, before anything is allocated, so this early
    // return has nothing to release.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidStreams::valueClass(P_KORVID_CLASS(ValueBlob)), &blob))
        return nullptr;
    // tp_alloc returns zero-filled memory and sets the reference count to one; the holder fields
    // stay empty until P_KorvidFillSourced runs.
    PyObject* object = type->tp_alloc(type, 0);
    if (object == nullptr)
        return nullptr;
    PyObject* made = P_KorvidCall([&] {
        std::shared_ptr<Korvid::ValueBlob> value = P_KorvidStreams::blobOf(blob);
        // The reader must be built before value is moved on the next line, since it is made from
        // value->blob().
        auto source = Korvid::StreamReaderBlob::make(value->blob());
        P_KorvidFillSourced(object, std::move(source), std::move(value));
        return object;
    });
    // The lambda can only return object, so a null result means that P_KorvidCall reported a
    // failure. The half-made object is then released here, or it would leak.
    if (made == nullptr)
        Py_DECREF(object);
    // On success made is object itself, and its single reference passes to the caller.
    return made;
}

PyObject* blob(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The stored source is widened to the base class Value, which shares ownership, so the
        // returned blob refers to the same value and no bytes are copied.
        std::shared_ptr<Korvid::Value> value = P_KorvidSource<Korvid::StreamReaderBlob>(self);
        return P_Korvid::wrapValue(value);
    });
}

PyObject* offset(PyObject* self, PyObject*) {
    return P_KorvidCall(
        [self] { return P_Korvid::sizeToPython(P_KorvidHolder<Korvid::StreamReaderBlob>(self)->offset()); });
}

PyObject* streamRawReading(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The interface is this same native reader seen through its base class, so bytes consumed
        // through it also show up in offset() here.
        std::shared_ptr<Korvid::StreamRawReading> source = P_KorvidHolder<Korvid::StreamReaderBlob>(self);
        // The returned object gets its own share of the blob, so it stays usable after this reader
        // is collected.
        std::shared_ptr<Korvid::ValueBlob> value = P_KorvidSource<Korvid::StreamReaderBlob>(self);
        return P_Korvid_StreamRawReading_New(std::move(source), std::move(value));
    });
}

PyMethodDef* methods() {
    using P_KorvidStreams::doc;
    return P_KorvidStreams::finish({
        {"blob", blob, METH_NOARGS, doc("blob($self)", "Return the blob being read.")},
        {"offset", offset, METH_NOARGS, doc("offset($self)", "Return how many bytes have been read so far.")},
        {"stream_raw_reading", streamRawReading, METH_NOARGS,
         doc("stream_raw_reading($self)", "Return the StreamRawReading interface.")},
    });
}

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("StreamReaderBlob(blob)\n--\n\nReads data from a blob.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamReaderBlob_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.StreamReaderBlob", sizeof(P_KorvidSourced<Korvid::StreamReaderBlob>), 0,
                    Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamReaderBlob_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamReaderBlob));
}

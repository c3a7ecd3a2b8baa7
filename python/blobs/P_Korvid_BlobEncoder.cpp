// The Python class korvid.BlobEncoder: builds a blob element by element from Python values.
#include "P_KorvidBlobs.h"

#include "P_KorvidChecks.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_BlobEncoder.h"
#include "Korvid_BlobEncoderLayout.h"
#include "Korvid_Type.h"
#include "Korvid_ValueBlob.h"

P_KORVID_SHARED_FAMILY(BlobEncoder, Korvid::BlobEncoder)

namespace {
namespace KORVID_UNITY_ID {

// Returns a mutable reference, as write() and endEncoding() change the encoder's state. It is good
// only while self is alive.
Korvid::BlobEncoder& encoder(PyObject* self) { return *P_KorvidHolder<Korvid::BlobEncoder>(self); }

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_layout", nullptr};
    PyObject* layout = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords), P_KORVID_CLASS(BlobLayout),
                                     &layout))
        return nullptr;
    return P_KorvidCall([&] {
        // The type that Python passes in goes on to the helper together with the new encoder, so
        // the allocation is made for that type.
        return P_KorvidConstructShared<Korvid::BlobEncoder>(
            type, Korvid::BlobEncoder::make(P_KorvidBlobs::layoutOf(layout)));
    });
}

PyObject* encoderLayout(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // Builds a second shared pointer to the same layout object, so the encoder keeps its own
        // and the Python object may outlive the encoder.
        return P_Korvid_BlobEncoderLayout_New(std::shared_ptr<Korvid::BlobEncoderLayout>(encoder(self).encoderLayout()));
    });
}

PyObject* blobLayout(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_BlobLayout_New(encoder(self).blobLayout()); });
}

PyObject* write(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", nullptr};
    PyObject* value = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &value))
        return nullptr;
    return P_KorvidCall([&] {
        auto& held = encoder(self);
        // The value is converted against the type of a whole element, not of one component: a
        // float-3 layout asks for three numbers per call, a float-1 layout for a single one. The
        // conversion is an argument of write(), so it finishes first, and a value that it rejects
        // never reaches the encoder.
        held.write(P_Korvid::checkValue(value, held.encoderLayout()->type()));
        Py_RETURN_NONE;
    });
}

PyObject* endEncoding(PyObject* self, PyObject*) {
    // Changes the encoder as well as returning the blob: it is the last step after the write()
    // calls, not a way to look at the bytes so far.
    return P_KorvidCall([self] { return P_KorvidBlobs::wrapValueBlob(encoder(self).endEncoding()); });
}

PyMethodDef methods[] = {
    {"encoder_layout", encoderLayout, METH_NOARGS,
     "encoder_layout($self)\n--\n\nReturn the BlobEncoderLayout of the encoder."},
    {"blob_layout", blobLayout, METH_NOARGS, "blob_layout($self)\n--\n\nReturn a copy of the BlobLayout."},
    {"write", P_KORVID_KEYWORDS(write), METH_VARARGS | METH_KEYWORDS,
     "write($self, value)\n--\n\nAppend one element: a number for one component, a sequence of as many numbers as "
     "there are components otherwise."},
    {"end_encoding", endEncoding, METH_NOARGS,
     "end_encoding($self)\n--\n\nEnd the encoder and return a ValueBlob of every element written."},
    {nullptr, nullptr, 0, nullptr},
};

// Encoding runs in one order: construct with a layout, call write() once per element, then
// end_encoding() once. The slots offer no length, index or buffer access to what has been written.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("BlobEncoder(blob_layout)\n--\n\nBuilds a blob element by element from Python "
                                  "values.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_BlobEncoder_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Py_TPFLAGS_DEFAULT leaves the type constructible through Py_tp_new but, without
// Py_TPFLAGS_BASETYPE, closed to Python subclasses.
PyType_Spec spec = {"korvid.BlobEncoder", sizeof(P_KorvidShared<Korvid::BlobEncoder>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(BlobEncoder, KORVID_UNITY_ID::spec, nullptr)

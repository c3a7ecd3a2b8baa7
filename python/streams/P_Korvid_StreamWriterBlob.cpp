// The Python class korvid.StreamWriterBlob: writes bytes to a blob.
#include "P_KorvidStreamEnds.h"

#include "Korvid_StreamWriterBlob.h"

P_KORVID_SHARED_FAMILY(StreamWriterBlob, Korvid::StreamWriterBlob)

namespace {
namespace KORVID_UNITY_ID {

using T = Korvid::StreamWriterBlob;

// Whatever arguments come are ignored.
PyObject* construct(PyTypeObject* type, PyObject*, PyObject*) {
    return P_KorvidCall([type] { return P_KorvidConstructShared<T>(type, T::make()); });
}

// A copy of the bytes so far: the sink goes on writing its own.
PyObject* blob(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapBlob(Korvid::Blob(P_KorvidHolder<T>(self)->blob())); });
}

PyMethodDef* methods() {
    using P_KorvidStreams::doc;
    return P_KorvidStreams::finish({
        {"blob", blob, METH_NOARGS, doc("blob($self)", "Return the blob written so far.")},
        P_KorvidStreams::rawWritingMethod(P_KorvidStreams::rawWritingOf<T>),
    });
}

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("StreamWriterBlob()\n--\n\nWrites data to a blob.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamWriterBlob_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.StreamWriterBlob", sizeof(P_KorvidShared<T>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamWriterBlob_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamWriterBlob));
}

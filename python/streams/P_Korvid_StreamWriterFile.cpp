// The Python class korvid.StreamWriterFile: writes bytes to a file.
#include "P_KorvidStreamEnds.h"

#include "Korvid_StreamWriterFile.h"

// Supplies the P_Korvid_StreamWriterFile_Dealloc that the slots below name, so it has to come
// before them.
P_KORVID_SHARED_FAMILY(StreamWriterFile, Korvid::StreamWriterFile)

namespace {
namespace KORVID_UNITY_ID {

using T = Korvid::StreamWriterFile;

PyMethodDef* methods() {
    using P_KorvidStreams::doc;
    // Only the raw writing row takes data. METH_NOARGS makes Python itself reject arguments to
    // offset and close.
    return P_KorvidStreams::finish({
        {"offset", P_KorvidStreams::offsetOf<T>, METH_NOARGS, doc("offset($self)", "Return how many bytes have been written to the file.")},
        {"close", P_KorvidStreams::closeOf<T>, METH_NOARGS, doc("close($self)", "Close the file.")},
        P_KorvidStreams::rawWritingMethod(P_KorvidStreams::rawWritingOf<T>),
    });
}

// Py_tp_methods is null here and the array is not const: registerWith receives it together with
// the methods function, which returns the table.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("StreamWriterFile(path)\n--\n\nWrites data to a file.")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidStreams::constructAtPath<T>)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamWriterFile_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

// Without Py_TPFLAGS_BASETYPE, Python code cannot derive from this class.
PyType_Spec spec = {"korvid.StreamWriterFile", sizeof(P_KorvidShared<T>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamWriterFile_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamWriterFile));
}

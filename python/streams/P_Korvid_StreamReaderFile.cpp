// The Python class korvid.StreamReaderFile: reads bytes from a file.
#include "P_KorvidStreamEnds.h"

#include "Korvid_StreamReaderFile.h"

// The shared layout has no source field: the reader is built from a path, so there is no
// Python-side value whose bytes must be kept alive.
P_KORVID_SHARED_FAMILY(StreamReaderFile, Korvid::StreamReaderFile)

namespace {
namespace KORVID_UNITY_ID {

using T = Korvid::StreamReaderFile;

PyMethodDef* methods() {
    using P_KorvidStreams::doc;
    // The rows point at templates instantiated for T, so this class needs no wrapper functions of
    // its own. Unlike the shared memory reader, it offers close but neither size nor rewind.
    return P_KorvidStreams::finish({
        {"offset", P_KorvidStreams::offsetOf<T>, METH_NOARGS, doc("offset($self)", "Return the current position in the file, in bytes.")},
        {"close", P_KorvidStreams::closeOf<T>, METH_NOARGS, doc("close($self)", "Close the file.")},
        P_KorvidStreams::rawReadingMethod(P_KorvidStreams::rawReadingOf<T>),
    });
}

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("StreamReaderFile(path)\n--\n\nReads data from a file.")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidStreams::constructAtPath<T>)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamReaderFile_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

// The layout named here has to match the family macro above, since both describe the same instance
// memory.
PyType_Spec spec = {"korvid.StreamReaderFile", sizeof(P_KorvidShared<T>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamReaderFile_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamReaderFile));
}

// The Python class korvid.StreamReaderSharedMemory: reads bytes from a shared memory region.
#include "P_KorvidStreamEnds.h"

#include "Korvid_StreamReaderSharedMemory.h"

P_KORVID_SHARED_FAMILY(StreamReaderSharedMemory, Korvid::StreamReaderSharedMemory)

namespace {
namespace KORVID_UNITY_ID {

using T = Korvid::StreamReaderSharedMemory;

// This is the one wrapper written by hand for this class; the other rows use templates shared with
// similar stream ends. It reports the size of the region, not the number of bytes left.
PyObject* size(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::sizeToPython(P_KorvidHolder<T>(self)->size()); });
}

PyMethodDef* methods() {
    using P_KorvidStreams::doc;
    // A region can be read again from the start, hence rewind; there is no close row, so Python
    // code has no explicit way to end the reader early.
    return P_KorvidStreams::finish({
        {"offset", P_KorvidStreams::offsetOf<T>, METH_NOARGS, doc("offset($self)", "Return the current position in the region, in bytes.")},
        {"size", size, METH_NOARGS, doc("size($self)", "Return the size of the shared region, in bytes.")},
        {"rewind", P_KorvidStreams::rewindOf<T>, METH_NOARGS, doc("rewind($self)", "Rewind the stream.")},
        P_KorvidStreams::rawReadingMethod(P_KorvidStreams::rawReadingOf<T>),
    });
}

// Construction goes through constructOverSharedMemory, which takes a shared memory object where
// the file reader takes a path.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("StreamReaderSharedMemory(shared_memory)\n--\n\nReads data from a shared memory region.")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidStreams::constructOverSharedMemory<T>)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamReaderSharedMemory_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.StreamReaderSharedMemory", sizeof(P_KorvidShared<T>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamReaderSharedMemory_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamReaderSharedMemory));
}

// The Python class korvid.StreamWriterSharedMemory: writes bytes to a shared memory region.
#include "P_KorvidStreamEnds.h"

#include "Korvid_StreamWriterSharedMemory.h"

P_KORVID_SHARED_FAMILY(StreamWriterSharedMemory, Korvid::StreamWriterSharedMemory)

namespace {
namespace KORVID_UNITY_ID {

using T = Korvid::StreamWriterSharedMemory;

PyMethodDef* methods() {
    using P_KorvidStreams::doc;
    // Where the file writer has close, this class has rewind; both handlers are templates
    // instantiated for T.
    return P_KorvidStreams::finish({
        {"offset", P_KorvidStreams::offsetOf<T>, METH_NOARGS, doc("offset($self)", "Return how many bytes have been written into the region.")},
        {"rewind", P_KorvidStreams::rewindOf<T>, METH_NOARGS, doc("rewind($self)", "Rewind the stream.")},
        P_KorvidStreams::rawWritingMethod(P_KorvidStreams::rawWritingOf<T>),
    });
}

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("StreamWriterSharedMemory(shared_memory)\n--\n\nWrites data to a shared memory region.")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidStreams::constructOverSharedMemory<T>)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamWriterSharedMemory_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

// The basic size must cover the whole P_KorvidShared<T>, because the holder that leads to the C++
// writer lies inside it. The item size of 0 means that instances do not vary in length.
PyType_Spec spec = {"korvid.StreamWriterSharedMemory", sizeof(P_KorvidShared<T>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamWriterSharedMemory_Register(PyObject* module) {
    // The spec already points to the same slots array, so a change made through the slots argument
    // is also seen through the spec.
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamWriterSharedMemory));
}

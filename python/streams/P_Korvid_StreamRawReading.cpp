// The Python class korvid.StreamRawReading: the byte-level read interface and its size.
#include "P_KorvidStreams.h"

#include "P_KorvidWrap.h"

#include "Korvid_StreamRawReading.h"

// StreamReaderBlob creates these objects from its native reader together with the ValueBlob being
// read, so the layout needs room for that source as well as the interface pointer.
P_KORVID_SOURCED_FAMILY(StreamRawReading, Korvid::StreamRawReading)

namespace {
namespace KORVID_UNITY_ID {

// This is the length of the whole stream and not what is left to read; the native object behind
// the interface answers the call.
PyObject* size(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::sizeToPython(P_KorvidHolder<Korvid::StreamRawReading>(self)->size()); });
}

PyMethodDef* methods() {
    return P_KorvidStreams::finish({
        {"size", size, METH_NOARGS,
         P_KorvidStreams::doc("size($self)", "Return the total number of bytes in the stream.")},
    });
}

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The byte-level read interface: a stream of bytes and its size.\n\n"
                                  "The typed reads live one level up, on StreamReading.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamRawReading_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

// There is no Py_tp_new slot and instantiation is disallowed, so Python code gets one only from a
// method such as stream_raw_reading on a reader.
PyType_Spec spec = {"korvid.StreamRawReading", sizeof(P_KorvidSourced<Korvid::StreamRawReading>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamRawReading_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamRawReading));
}

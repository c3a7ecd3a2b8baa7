// The Python class korvid.StreamBinaryWriter: writes values in a fixed, portable byte order.
#include "P_KorvidStreamCodecs.h"

#include "Korvid_StreamBinaryWriter.h"

P_KORVID_SHARED_FAMILY(StreamBinaryWriter, Korvid::StreamBinaryWriter)

namespace {
namespace KORVID_UNITY_ID {

// The whole table comes from the template that the raw and token writers also use, so a method
// added there reaches all three classes.
PyMethodDef* methods() { return P_KorvidStreams::codecWriterMethods<Korvid::StreamBinaryWriter>(); }

// Py_tp_methods is null here because the table is built at run time by methods(); registerWith is
// handed both this array and that function.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("StreamBinaryWriter(stream_raw_writing)\n--\n\n"
                                  "Writes values in a fixed byte order, portable across machines.\n\nSwaps on big-endian hosts so a stream written anywhere reads anywhere. The\ndefault for stored and transmitted data.")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidStreams::newCodecWriter<Korvid::StreamBinaryWriter>)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamBinaryWriter_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

// CPython reserves this many bytes per instance, so the size has to be that of the holder struct.
// Without Py_TPFLAGS_BASETYPE, Python code cannot subclass the type.
PyType_Spec spec = {"korvid.StreamBinaryWriter", sizeof(P_KorvidShared<Korvid::StreamBinaryWriter>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamBinaryWriter_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamBinaryWriter));
}

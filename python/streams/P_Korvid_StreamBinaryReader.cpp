// The Python class korvid.StreamBinaryReader: reads values in a fixed, portable byte order.
#include "P_KorvidStreamCodecs.h"

#include "Korvid_StreamBinaryReader.h"

// Defines the check, dealloc and new functions; the dealloc is named in the slots below.
P_KORVID_CODEC_READER_FAMILY(StreamBinaryReader, Korvid::StreamBinaryReader)

namespace {
namespace KORVID_UNITY_ID {

PyMethodDef* methods() {
    return P_KorvidStreams::codecReaderMethods<Korvid::StreamBinaryReader>({{"read_float", "Read and return a Python float."}, {"read_uuid", "Read and return uuid."}});
}

// Not const, because registerWith stores the method table in the null Py_tp_methods entry.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("StreamBinaryReader(stream_raw_reading)\n--\n\n"
                                  "Reads values in a fixed byte order, portable across machines.\n\nSwaps on big-endian hosts so a stream written anywhere reads anywhere. The\ndefault for stored and transmitted data.")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidStreams::newCodecReader<Korvid::StreamBinaryReader>)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamBinaryReader_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

// The instance size must be that of P_KorvidSourced, since dealloc reads both holders. Without
// Py_TPFLAGS_BASETYPE, Python code cannot subclass the type.
PyType_Spec spec = {"korvid.StreamBinaryReader", sizeof(P_KorvidSourced<Korvid::StreamBinaryReader>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamBinaryReader_Register(PyObject* module) {
    // methods is passed uncalled, so the table is built only if its slot is still empty.
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamBinaryReader));
}

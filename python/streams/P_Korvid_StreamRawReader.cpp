// The Python class korvid.StreamRawReader: reads values in the machine's own byte order.
#include "P_KorvidStreamCodecs.h"

#include "Korvid_StreamRawReader.h"

// The reader family pairs with the P_KorvidSourced layout used in spec, which has room for a
// source beside the native reader. The matching writer uses the shared layout instead.
P_KORVID_CODEC_READER_FAMILY(StreamRawReader, Korvid::StreamRawReader)

namespace {
namespace KORVID_UNITY_ID {

// The empty list means that no read method gets its own doc text here; StreamTokenBinaryReader
// passes name and text pairs in the same place.
PyMethodDef* methods() {
    return P_KorvidStreams::codecReaderMethods<Korvid::StreamRawReader>({});
}

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("StreamRawReader(stream_raw_reading)\n--\n\n"
                                  "Reads values in the machine's own byte order.\n\nThe fastest codec, and the least portable: a stream written on one\nendianness cannot be read on the other. Use it for memory and same-machine\ntransfers.")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidStreams::newCodecReader<Korvid::StreamRawReader>)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamRawReader_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

// The size must name the same layout that the constructor and Dealloc work on, or they would touch
// memory beyond the instance.
PyType_Spec spec = {"korvid.StreamRawReader", sizeof(P_KorvidSourced<Korvid::StreamRawReader>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamRawReader_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamRawReader));
}

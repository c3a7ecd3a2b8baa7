// The Python class korvid.StreamTokenBinaryReader: reads a portable stream with a type token per value.
#include "P_KorvidStreamCodecs.h"

#include "Korvid_StreamTokenBinaryReader.h"

// As with the other codec readers, the object has room for a source beside the native reader, so
// the size in spec must be that of P_KorvidSourced.
P_KORVID_CODEC_READER_FAMILY(StreamTokenBinaryReader, Korvid::StreamTokenBinaryReader)

namespace {
namespace KORVID_UNITY_ID {

PyMethodDef* methods() {
    // The two pairs give read_float and read_doubles their own doc text, keyed by method name. The
    // reads come from the shared template; the token check lies in the native reader type passed
    // to it.
    return P_KorvidStreams::codecReaderMethods<Korvid::StreamTokenBinaryReader>({{"read_float", "Read aan return a float."},
                                                             {"read_doubles", "Read an array of double and return a vec<double, size>."}});
}

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("StreamTokenBinaryReader(stream_raw_reading)\n--\n\n"
                                  "Reads a portable binary stream that carries a type token per value.\n\nEach read checks the token before decoding, so a mismatched or corrupted\nstream fails at the offending value instead of returning nonsense. Larger\nand slower than StreamBinary.")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidStreams::newCodecReader<Korvid::StreamTokenBinaryReader>)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamTokenBinaryReader_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

// The type can be constructed from Python through newCodecReader, but it cannot be subclassed
// because Py_TPFLAGS_BASETYPE is not set.
PyType_Spec spec = {"korvid.StreamTokenBinaryReader", sizeof(P_KorvidSourced<Korvid::StreamTokenBinaryReader>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamTokenBinaryReader_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamTokenBinaryReader));
}

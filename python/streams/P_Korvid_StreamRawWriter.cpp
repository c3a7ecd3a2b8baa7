// The Python class korvid.StreamRawWriter: writes values in the machine's own byte order.
#include "P_KorvidStreamCodecs.h"

#include "Korvid_StreamRawWriter.h"

P_KORVID_SHARED_FAMILY(StreamRawWriter, Korvid::StreamRawWriter)

namespace {
namespace KORVID_UNITY_ID {

// Only the template argument tells this table apart from those of the binary and token writers, so
// the three classes keep the same Python interface.
PyMethodDef* methods() { return P_KorvidStreams::codecWriterMethods<Korvid::StreamRawWriter>(); }

// The text up to the "--" line is the signature that CPython strips from __doc__ and shows as
// __text_signature__, so that layout has to be kept.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("StreamRawWriter(stream_raw_writing)\n--\n\n"
                                  "Writes values in the machine's own byte order.\n\nThe fastest codec, and the least portable: a stream written on one\nendianness cannot be read on the other. Use it for memory and same-machine\ntransfers.")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidStreams::newCodecWriter<Korvid::StreamRawWriter>)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamRawWriter_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

// Py_TPFLAGS_DEFAULT together with the Py_tp_new slot is what lets Python code construct this
// class directly.
PyType_Spec spec = {"korvid.StreamRawWriter", sizeof(P_KorvidShared<Korvid::StreamRawWriter>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamRawWriter_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamRawWriter));
}

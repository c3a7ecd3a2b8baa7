// The Python class korvid.StreamTokenBinaryWriter: writes a portable stream with a type token per value.
#include "P_KorvidStreamCodecs.h"

#include "Korvid_StreamTokenBinaryWriter.h"

P_KORVID_SHARED_FAMILY(StreamTokenBinaryWriter, Korvid::StreamTokenBinaryWriter)

namespace {
namespace KORVID_UNITY_ID {

// Nothing about tokens appears in this table: Python code calls the same write methods as on the
// other codec writers, and the native type decides what goes into the stream.
PyMethodDef* methods() { return P_KorvidStreams::codecWriterMethods<Korvid::StreamTokenBinaryWriter>(); }

// The tp_methods entry is null until the type is registered, since methods() builds the table only
// at run time. The all-zero entry must stay last, as it ends the list for CPython.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("StreamTokenBinaryWriter(stream_raw_writing)\n--\n\n"
                                  "Writes a portable binary stream with a type token per value.\n\nThe token lets a reader check each value before decoding it, at the cost\nof size and speed. Its reader is StreamTokenBinaryReader.\n")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidStreams::newCodecWriter<Korvid::StreamTokenBinaryWriter>)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamTokenBinaryWriter_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

// A writer uses the shared layout, without the source field that its matching reader has.
PyType_Spec spec = {"korvid.StreamTokenBinaryWriter", sizeof(P_KorvidShared<Korvid::StreamTokenBinaryWriter>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamTokenBinaryWriter_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamTokenBinaryWriter));
}

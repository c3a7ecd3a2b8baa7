// The Python class korvid.StreamReading: the typed read interface.
#include "P_KorvidStreamReads.h"

// The sourced layout lets an object made by StreamDecoding.stream_reading() carry the decoded
// blob, so the bytes remain valid after the decoder's Python object is gone.
P_KORVID_SOURCED_FAMILY(StreamReading, Korvid::StreamReading)

namespace {
namespace KORVID_UNITY_ID {

using Reads = P_KorvidStreams::Reads<Korvid::StreamReading>;

PyMethodDef* methods() {
    P_KorvidStreams::Table table;
    // The empty list leaves each read with its standard doc text, whereas StreamDecoding passes
    // its own for read_string. Both tables come from the same Reads template, so a typed read
    // added there appears in both classes.
    Reads::addReads(table, {});
    table.push_back(Reads::remainingMethod());
    return P_KorvidStreams::finish(std::move(table));
}

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The typed read interface.\n\n"
                                  "read_bool, read_string, read_uuid and the rest read typed values over the bytes\n"
                                  "a StreamRawReading supplies.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamReading_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.StreamReading", sizeof(P_KorvidSourced<Korvid::StreamReading>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamReading_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamReading));
}

// The Python class korvid.StreamWriting: the typed write interface.
#include "P_KorvidStreamWrites.h"

P_KORVID_SHARED_FAMILY(StreamWriting, Korvid::StreamWriting)

namespace {
namespace KORVID_UNITY_ID {

PyMethodDef* methods() {
    // The rows come from the Writes template instead of a literal list as in the writer classes.
    // The table is moved into finish, so nothing may use it after that call.
    P_KorvidStreams::Table table;
    P_KorvidStreams::Writes<Korvid::StreamWriting>::addWrites(table);
    return P_KorvidStreams::finish(std::move(table));
}

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The typed write interface.\n\n"
                                  "write_bool, write_string, write_uuid and the rest write typed values onto the\n"
                                  "bytes a StreamRawWriting accepts.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamWriting_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

// With this flag Python raises TypeError when the class is called, which is why the slots list no
// Py_tp_new. Instances have to be made from C++.
PyType_Spec spec = {"korvid.StreamWriting", sizeof(P_KorvidShared<Korvid::StreamWriting>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamWriting_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamWriting));
}

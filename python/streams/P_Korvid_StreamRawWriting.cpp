/*
 * Exposes a native byte sink to Python as an opaque handle. It has no methods and cannot be
 * constructed from Python, so a script can only hold it and pass it on, for example to the
 * constructor of a codec writer.
 */
#include "P_KorvidStreams.h"

#include "Korvid_StreamRawWriting.h"

P_KORVID_SHARED_FAMILY(StreamRawWriting, Korvid::StreamRawWriting)

namespace {
namespace KORVID_UNITY_ID {

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The byte-level write interface: bytes out, nothing typed.\n\n"
                                  "The typed writes live one level up, on StreamWriting.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamRawWriting_Dealloc)},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.StreamRawWriting", sizeof(P_KorvidShared<Korvid::StreamRawWriting>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(StreamRawWriting, KORVID_UNITY_ID::spec, nullptr)

// The Python class korvid.StreamEncoding: writes typed values into a blob.
#include "P_KorvidStreamCodecs.h"

#include "P_KorvidWrap.h"

#include "Korvid_StreamEncoding.h"

P_KORVID_SHARED_FAMILY(StreamEncoding, Korvid::StreamEncoding)

namespace {
namespace KORVID_UNITY_ID {

// Both the flag query and endEncoding() go through this accessor; it returns a non-const reference
// because ending the stream changes the encoder.
Korvid::StreamEncoding& encoding(PyObject* self) { return *P_KorvidHolder<Korvid::StreamEncoding>(self); }

PyObject* isEnded(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::boolToPython(encoding(self).isEnded()); });
}

// Ending hands the finished blob to Python and, as the method's doc says, sets the flag that
// is_ended() reports, so call it once after the last write.
PyObject* endEncoding(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapBlob(encoding(self).endEncoding()); });
}

PyMethodDef* methods() {
    using P_KorvidStreams::doc;
    P_KorvidStreams::Table table{
        {"is_ended", isEnded, METH_NOARGS, doc("is_ended($self)", "Return True if the stream is ended.")},
    };
    // addWrites appends the typed writes to the table in place, which is why the table is a local
    // variable and not passed to finish() as a literal.
    P_KorvidStreams::Writes<Korvid::StreamEncoding>::addWrites(table);
    table.push_back({"end_encoding", endEncoding, METH_NOARGS,
                     doc("end_encoding($self)", "Return the blob and set the flag ended to True.")});
    // The template instance already has the plain two-argument signature of a METH_NOARGS
    // function, so it needs no cast.
    table.push_back({"stream_writing", P_KorvidStreams::streamWritingOf<Korvid::StreamEncoding>, METH_NOARGS,
                     doc("stream_writing($self)", "Return a StreamWriting interface.")});
    return P_KorvidStreams::finish(std::move(table));
}

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Writes typed values into a blob.\n\n"
                                  "One of the three objects a codec instantiates, with StreamDecoding to read the\n"
                                  "values back and StreamSizing to predict their size first.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamEncoding_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

// The shared layout is enough here: create_encoder takes no blob from the caller, so there is no
// source to keep alive, unlike with StreamDecoding.
PyType_Spec spec = {"korvid.StreamEncoding", sizeof(P_KorvidShared<Korvid::StreamEncoding>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamEncoding_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamEncoding));
}

// The Python class korvid.StreamCodecInstancing: makes the encoder, decoder and sizer of a codec.
#include "P_KorvidStreams.h"

#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_ValueBlob.h"

P_KORVID_SHARED_FAMILY(StreamCodecInstancing, Korvid::StreamCodecInstancing)

namespace {
namespace KORVID_UNITY_ID {

// The reference is borrowed from the holder inside self, so it is good only while self is alive;
// each caller uses it within a single call.
const Korvid::StreamCodecInstancing& codec(PyObject* self) {
    return *P_KorvidHolder<Korvid::StreamCodecInstancing>(self);
}

PyObject* name(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(codec(self).name()); });
}

PyObject* createEncoder(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_StreamEncoding_New(codec(self).createEncoder()); });
}

// The decoder reads the blob in place; the new object keeps it alive.
PyObject* createDecoder(PyObject* self, PyObject* args, PyObject* kwargs) {
    // CPython's parser needs the null entry to find the end of the keyword list.
    static const char* keywords[] = {"blob", nullptr};
    PyObject* blob = nullptr;
    // The "O!" format raises TypeError for anything that is not a ValueBlob, so blobOf below sees
    // only objects of that class. The pointer stored in blob is borrowed and needs no Py_DECREF.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidStreams::valueClass(P_KORVID_CLASS(ValueBlob)), &blob))
        return nullptr;
    return P_KorvidCall([&] {
        std::shared_ptr<Korvid::ValueBlob> value = P_KorvidStreams::blobOf(blob);
        // The decoder is made in its own statement because argument evaluation order is
        // unspecified: inside the call below, value could already be moved from when value->blob()
        // is read.
        auto decoder = codec(self).createDecoder(value->blob());
        // Handing over value along with the decoder ties the lifetime of the bytes to the new
        // Python object, even if the caller drops the blob at once.
        return P_Korvid_StreamDecoding_New(std::move(decoder), std::move(value));
    });
}

PyObject* createSizer(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_StreamSizing_New(codec(self).createSizer()); });
}

// The repr is the bare codec name, the same text that name() returns, with no class name or
// brackets around it.
PyObject* repr(PyObject* self) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(codec(self).name()); });
}

PyMethodDef* methods() {
    using P_KorvidStreams::doc;
    // createDecoder takes a third argument, kwargs, so it is cast to PyCFunction by way of a plain
    // function pointer; the METH_KEYWORDS flag is what makes CPython call it with all three.
    return P_KorvidStreams::finish({
        {"name", name, METH_NOARGS,
         doc("name($self)", "Return the codec name written into the stream: StreamRaw, StreamBinary or "
                            "StreamTokenBinary.")},
        {"create_encoder", createEncoder, METH_NOARGS,
         doc("create_encoder($self)", "Return a StreamEncoding writing a fresh blob with this codec.")},
        {"create_decoder", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(createDecoder)),
         METH_VARARGS | METH_KEYWORDS,
         doc("create_decoder($self, blob)", "Return a StreamDecoding reading blob with this codec.")},
        {"create_sizer", createSizer, METH_NOARGS,
         doc("create_sizer($self)", "Return a StreamSizing measuring what this codec would write.")},
    });
}

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Creates the encoder, the decoder and the sizer of one codec.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamCodecInstancing_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(repr)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

// With instantiation disallowed, calling the class from Python raises TypeError.
PyType_Spec spec = {"korvid.StreamCodecInstancing", sizeof(P_KorvidShared<Korvid::StreamCodecInstancing>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamCodecInstancing_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamCodecInstancing));
}

// The Python class korvid.StreamDecoding: reads typed values back from a blob.
#include "P_KorvidStreamReads.h"

#include "Korvid_StreamDecoding.h"
#include "Korvid_ValueBlob.h"

// The sourced family stores two things per object: the native decoder and the ValueBlob whose
// bytes it reads in place. Using the shared family here would leave nothing to keep those bytes
// alive.
P_KORVID_SOURCED_FAMILY(StreamDecoding, Korvid::StreamDecoding)

namespace {
namespace KORVID_UNITY_ID {

using Reads = P_KorvidStreams::Reads<Korvid::StreamDecoding>;

// The reference is not const because rewind() changes the decoder's position.
Korvid::StreamDecoding& decoding(PyObject* self) { return *P_KorvidHolder<Korvid::StreamDecoding>(self); }

PyObject* offset(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::sizeToPython(decoding(self).offset()); });
}

PyObject* hasMore(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::boolToPython(decoding(self).hasMore()); });
}

// The very blob given to create_decoder, in a new object.
PyObject* blob(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // Converting to a pointer to the base class Value shares ownership with the stored source,
        // so the bytes are not copied. Each call makes another wrapper, so compare blobs by value
        // and not by Python identity.
        std::shared_ptr<Korvid::Value> source = P_KorvidSource<Korvid::StreamDecoding>(self);
        return P_Korvid::wrapValue(source);
    });
}

PyObject* rewind(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The position belongs to the native decoder, so this also rewinds any StreamReading
        // obtained from stream_reading().
        decoding(self).rewind();
        Py_RETURN_NONE;
    });
}

PyObject* streamReading(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // This is the decoder itself seen through its base interface, not a second reader: a value
        // read through either Python object moves the position of both.
        std::shared_ptr<Korvid::StreamReading> reading = P_KorvidHolder<Korvid::StreamDecoding>(self);
        // The source goes along too, so the StreamReading can outlive this Python object without
        // losing the bytes.
        std::shared_ptr<Korvid::ValueBlob> source = P_KorvidSource<Korvid::StreamDecoding>(self);
        return P_Korvid_StreamReading_New(std::move(reading), std::move(source));
    });
}

PyMethodDef* methods() {
    using P_KorvidStreams::doc;
    P_KorvidStreams::Table table{
        {"offset", offset, METH_NOARGS, doc("offset($self)", "Read the offset in the stream.")},
        {"has_more", hasMore, METH_NOARGS, doc("has_more($self)", "Return True if there is something to read.")},
        Reads::remainingMethod(),
        {"blob", blob, METH_NOARGS, doc("blob($self)", "Return the blob being decoded.")},
    };
    // The pair supplies the doc text for read_string alone; the typed reads themselves come from
    // the template shared with StreamReading.
    Reads::addReads(table, {{"read_string", "Read a return a Python str."}});
    table.push_back({"rewind", rewind, METH_NOARGS, doc("rewind($self)", "Rewind the stream.")});
    table.push_back({"stream_reading", streamReading, METH_NOARGS,
                     doc("stream_reading($self)", "Return the StreamReading interface.")});
    return P_KorvidStreams::finish(std::move(table));
}

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Reads typed values back from a blob.\n\n"
                                  "It tracks its own position (offset, remaining, has_more), so that a blob can be\n"
                                  "consumed value by value: the reading half of what StreamEncoding wrote.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamDecoding_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.StreamDecoding", sizeof(P_KorvidSourced<Korvid::StreamDecoding>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamDecoding_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamDecoding));
}

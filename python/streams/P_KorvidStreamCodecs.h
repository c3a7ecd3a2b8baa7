#pragma once
// The codec readers and writers: one binding each, instantiated for the
// binary, raw and token-binary runtime classes. A reader carries the blob its
// byte source reads in place; a writer only its runtime writer.

#include "P_KorvidStreamReads.h"
#include "P_KorvidStreamWrites.h"

#include "Korvid_StreamRawReading.h"
#include "Korvid_StreamRawWriting.h"

namespace P_KorvidStreams {

template <class R>
PyObject* newCodecReader(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"stream_raw_reading", nullptr};
    PyObject* raw = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(StreamRawReading)), &raw))
        return nullptr;
    PyObject* object = type->tp_alloc(type, 0);
    if (object == nullptr)
        return nullptr;
    PyObject* made = P_KorvidCall([&] {
        std::shared_ptr<Korvid::StreamRawReading> source = P_KorvidHolder<Korvid::StreamRawReading>(raw);
        std::shared_ptr<Korvid::ValueBlob> blob = P_KorvidSource<Korvid::StreamRawReading>(raw);
        P_KorvidFillSourced<R>(object, R::make(std::move(source)), std::move(blob));
        return object;
    });
    if (made == nullptr)
        Py_DECREF(object);
    return made;
}

template <class R>
PyObject* codecReaderStreamReading(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        std::shared_ptr<Korvid::StreamReading> reading = P_KorvidHolder<R>(self);
        std::shared_ptr<Korvid::ValueBlob> blob = P_KorvidSource<R>(self);
        return P_Korvid_StreamReading_New(std::move(reading), std::move(blob));
    });
}

// The reads (worded as the class words them), remaining, stream_reading.
template <class R>
PyMethodDef* codecReaderMethods(Sentences own) {
    Table table;
    Reads<R>::addReads(table, own);
    table.push_back(Reads<R>::remainingMethod());
    table.push_back({"stream_reading", codecReaderStreamReading<R>, METH_NOARGS,
                     doc("stream_reading($self)", "Return the StreamReading interface.")});
    return finish(std::move(table));
}

template <class W>
PyObject* newCodecWriter(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"stream_raw_writing", nullptr};
    PyObject* raw = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(StreamRawWriting)), &raw))
        return nullptr;
    return P_KorvidCall([&] {
        std::shared_ptr<Korvid::StreamRawWriting> sink = P_KorvidHolder<Korvid::StreamRawWriting>(raw);
        return P_KorvidConstructShared<W>(type, W::make(std::move(sink)));
    });
}

// The StreamWriting of a writer: the same runtime writer, a new object.
template <class W>
PyObject* streamWritingOf(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        std::shared_ptr<Korvid::StreamWriting> writing = P_KorvidHolder<W>(self);
        return P_Korvid_StreamWriting_New(std::move(writing));
    });
}

template <class W>
PyMethodDef* codecWriterMethods() {
    Table table;
    Writes<W>::addWrites(table);
    table.push_back({"stream_writing", streamWritingOf<W>, METH_NOARGS,
                     doc("stream_writing($self)", "Return the StreamWriting interface.")});
    return finish(std::move(table));
}

} // namespace P_KorvidStreams

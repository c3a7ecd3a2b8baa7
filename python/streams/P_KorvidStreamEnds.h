#pragma once
// What the byte sources and sinks over files and shared memory share: their
// constructors and the methods several of them carry.

#include "P_KorvidStreams.h"
#include "P_KorvidWrap.h"

#include "Korvid_SharedMemory.h"
#include "Korvid_StreamRawReading.h"
#include "Korvid_StreamRawWriting.h"

#include <filesystem>

namespace P_KorvidStreams {

// T::make on the path given as a str.
template <class T>
PyObject* constructAtPath(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"path", nullptr};
    const char* path = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &path))
        return nullptr;
    return P_KorvidCall([&] { return P_KorvidConstructShared<T>(type, T::make(std::filesystem::path(path))); });
}

// T::make sharing the region of a korvid.SharedMemory.
template <class T>
PyObject* constructOverSharedMemory(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"shared_memory", nullptr};
    PyObject* memory = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(SharedMemory)), &memory))
        return nullptr;
    return P_KorvidCall([&] {
        std::shared_ptr<Korvid::SharedMemory> region = P_KorvidHolder<Korvid::SharedMemory>(memory);
        return P_KorvidConstructShared<T>(type, T::make(std::move(region)));
    });
}

template <class T>
PyObject* offsetOf(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::sizeToPython(P_KorvidHolder<T>(self)->offset()); });
}

template <class T>
PyObject* rewindOf(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        P_KorvidHolder<T>(self)->rewind();
        Py_RETURN_NONE;
    });
}

template <class T>
PyObject* closeOf(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        P_KorvidHolder<T>(self)->close();
        Py_RETURN_NONE;
    });
}

// The handle of a source that owns what it reads: no blob to carry.
template <class T>
PyObject* rawReadingOf(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        std::shared_ptr<Korvid::StreamRawReading> source = P_KorvidHolder<T>(self);
        return P_Korvid_StreamRawReading_New(std::move(source), nullptr);
    });
}

template <class T>
PyObject* rawWritingOf(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        std::shared_ptr<Korvid::StreamRawWriting> sink = P_KorvidHolder<T>(self);
        return P_Korvid_StreamRawWriting_New(std::move(sink));
    });
}

inline PyMethodDef rawReadingMethod(PyCFunction function) {
    return {"stream_raw_reading", function, METH_NOARGS,
            doc("stream_raw_reading($self)", "Return the StreamRawReading interface.")};
}
inline PyMethodDef rawWritingMethod(PyCFunction function) {
    return {"stream_raw_writing", function, METH_NOARGS,
            doc("stream_raw_writing($self)", "Return the StreamRawWriting interface.")};
}

} // namespace P_KorvidStreams

#pragma once
// What the stream bindings share: the objects that carry the blob their
// bytes come from, the family functions of the stream classes, and the
// helpers under the typed read and write families (P_KorvidStreamReads.h,
// P_KorvidStreamWrites.h).

#include "P_Korvid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {
class SharedMemory;
class StreamCodecInstancing;
class StreamDecoding;
class StreamEncoding;
class StreamRawReading;
class StreamRawWriting;
class StreamReading;
class StreamSizing;
class StreamWriting;
class Type;
class ValueBlob;
} // namespace Korvid

// An object whose runtime part may read a blob's bytes in place: the second
// holder keeps that blob alive (empty when the bytes are not a blob's).
// The first member lies where P_KorvidShared puts its holder.
template <class T>
struct P_KorvidSourced {
    PyObject_HEAD
    std::shared_ptr<T>* holder;
    std::shared_ptr<Korvid::ValueBlob>* source;
};

template <class T>
const std::shared_ptr<Korvid::ValueBlob>& P_KorvidSource(PyObject* self) {
    return *reinterpret_cast<P_KorvidSourced<T>*>(self)->source;
}

template <class T>
void P_KorvidFillSourced(PyObject* object, std::shared_ptr<T>&& pointer, std::shared_ptr<Korvid::ValueBlob>&& blob) {
    auto* sourced = reinterpret_cast<P_KorvidSourced<T>*>(object);
    sourced->holder = nullptr;
    sourced->source = nullptr;
    sourced->holder = new std::shared_ptr<T>(std::move(pointer));
    sourced->source = new std::shared_ptr<Korvid::ValueBlob>(std::move(blob));
}

template <class T>
PyObject* P_KorvidNewSourced(PyTypeObject* stored, const char* name, std::shared_ptr<T>&& pointer,
                             std::shared_ptr<Korvid::ValueBlob>&& blob) {
    PyObject* object = P_KorvidAllocate(stored, name);
    if (object == nullptr) {
        pointer.reset();
        blob.reset();
        return nullptr;
    }
    try {
        P_KorvidFillSourced(object, std::move(pointer), std::move(blob));
    } catch (...) {
        Py_DECREF(object);
        P_KorvidRaiseCurrentException();
        return nullptr;
    }
    return object;
}

// The runtime part first, then the blob; a holder never made is skipped.
template <class T>
void P_KorvidDeallocSourced(PyObject* self) {
    auto* object = reinterpret_cast<P_KorvidSourced<T>*>(self);
    delete object->holder;
    object->holder = nullptr;
    delete object->source;
    object->source = nullptr;
    P_KorvidDeallocBare(self);
}

#define P_KORVID_SOURCED_BASE(Name, Runtime)                                                       \
    int P_Korvid_##Name##_Check(PyObject* object) {                                                \
        return P_KorvidCheck(object, P_KORVID_CLASS(Name));                                \
    }                                                                                              \
    void P_Korvid_##Name##_Dealloc(PyObject* self) { P_KorvidDeallocSourced<Runtime>(self); }
#define P_KORVID_SOURCED_FAMILY(Name, Runtime)                                                     \
    P_KORVID_SOURCED_BASE(Name, Runtime)                                                           \
    PyObject* P_Korvid_##Name##_New(std::shared_ptr<Runtime>&& pointer,                            \
                                    std::shared_ptr<Korvid::ValueBlob>&& blob) {                   \
        return P_KorvidNewSourced<Runtime>(P_KORVID_CLASS(Name), "korvid." #Name,          \
                                           std::move(pointer), std::move(blob));                   \
    }
// A codec reader made from a runtime reader alone carries no blob.
#define P_KORVID_CODEC_READER_FAMILY(Name, Runtime)                                                \
    P_KORVID_SOURCED_BASE(Name, Runtime)                                                           \
    PyObject* P_Korvid_##Name##_New(std::shared_ptr<Runtime>&& pointer) {                          \
        return P_KorvidNewSourced<Runtime>(P_KORVID_CLASS(Name), "korvid." #Name,          \
                                           std::move(pointer), nullptr);                           \
    }

// The classes the stream bindings make for one another.
#define P_KORVID_DECLARE_STREAM(Name)                                                              \
    bool P_Korvid_##Name##_Register(PyObject* module);                                             \
    int P_Korvid_##Name##_Check(PyObject* object);
P_KORVID_DECLARE_STREAM(StreamReading)
P_KORVID_DECLARE_STREAM(StreamDecoding)
P_KORVID_DECLARE_STREAM(StreamWriting)
P_KORVID_DECLARE_STREAM(StreamEncoding)
P_KORVID_DECLARE_STREAM(StreamCodecInstancing)
P_KORVID_DECLARE_STREAM(StreamSizing)
P_KORVID_DECLARE_STREAM(StreamRawReading)
P_KORVID_DECLARE_STREAM(StreamRawWriting)
P_KORVID_DECLARE_STREAM(StreamBinaryReader)
P_KORVID_DECLARE_STREAM(StreamRawReader)
P_KORVID_DECLARE_STREAM(StreamTokenBinaryReader)
P_KORVID_DECLARE_STREAM(StreamBinaryWriter)
P_KORVID_DECLARE_STREAM(StreamRawWriter)
P_KORVID_DECLARE_STREAM(StreamTokenBinaryWriter)
P_KORVID_DECLARE_STREAM(StreamReaderBlob)
P_KORVID_DECLARE_STREAM(StreamReaderFile)
P_KORVID_DECLARE_STREAM(StreamReaderSharedMemory)
P_KORVID_DECLARE_STREAM(StreamWriterBlob)
P_KORVID_DECLARE_STREAM(StreamWriterFile)
P_KORVID_DECLARE_STREAM(StreamWriterSharedMemory)
#undef P_KORVID_DECLARE_STREAM

PyObject* P_Korvid_StreamReading_New(std::shared_ptr<Korvid::StreamReading>&& reading,
                                     std::shared_ptr<Korvid::ValueBlob>&& blob);
PyObject* P_Korvid_StreamDecoding_New(std::shared_ptr<Korvid::StreamDecoding>&& decoding,
                                      std::shared_ptr<Korvid::ValueBlob>&& blob);
PyObject* P_Korvid_StreamWriting_New(std::shared_ptr<Korvid::StreamWriting>&& writing);
PyObject* P_Korvid_StreamEncoding_New(std::shared_ptr<Korvid::StreamEncoding>&& encoding);
PyObject* P_Korvid_StreamCodecInstancing_New(std::shared_ptr<Korvid::StreamCodecInstancing>&& codec);
PyObject* P_Korvid_StreamSizing_New(std::shared_ptr<Korvid::StreamSizing>&& sizing);
PyObject* P_Korvid_StreamRawReading_New(std::shared_ptr<Korvid::StreamRawReading>&& source,
                                        std::shared_ptr<Korvid::ValueBlob>&& blob);
PyObject* P_Korvid_StreamRawWriting_New(std::shared_ptr<Korvid::StreamRawWriting>&& sink);

// The class of the shared-memory argument (its own binding file stores it).

namespace P_KorvidStreams {

// A method table of static storage, built once when its type is registered.
using Table = std::vector<PyMethodDef>;
// A text kept for the life of the process (method names and docstrings).
const char* keep(std::string text);
// "name($self...)\n--\n\nsentence", kept.
const char* doc(const std::string& signature, const std::string& sentence);
// The table's end marker, then its data (kept for the life of the process).
PyMethodDef* finish(Table table);
// Registers the spec; its slots (the spec's own) get the table built once.
bool registerWith(PyObject* module, PyType_Spec& spec, PyType_Slot* table, PyMethodDef* (*methods)(),
                  PyTypeObject*& store);

// The arguments of a fast call as the keyword parser sees them: a tuple and
// a dictionary, so that every refusal is the interpreter's own.
bool parse(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames, const char* format,
           const char* const* keywords, ...);

// The value class an "O!" argument needs (the stand-in class while none is
// registered), and the runtime value of an object that passed it.
PyTypeObject* valueClass(PyTypeObject* stored);
std::shared_ptr<Korvid::ValueBlob> blobOf(PyObject* object);

// The vec read: vec<element, size> filled by one array read of the reading.
// A size the reading cannot hold allocates no more than it could, and the
// read ends in the stream's own premature-end error.
PyObject* readVecValue(const std::shared_ptr<Korvid::StreamReading>& reading, const std::shared_ptr<Korvid::Type>& element,
                       const char* name, uint64_t size);
// The vec write: value checked against vec<element, size>, written by one
// array write.
void writeVecValue(const std::shared_ptr<Korvid::StreamWriting>& writing, const std::shared_ptr<Korvid::Type>& element,
                   const char* name, PyObject* value, int size);

} // namespace P_KorvidStreams

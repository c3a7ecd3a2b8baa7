#pragma once
// The typed read family, written once: the sixteen single reads, the ten vec
// reads and remaining, for any class that holds a runtime reading R (the
// interface, a decoding, or a codec reader of its own class) as its first
// holder. Each binding file takes the methods it lists into its own table.

#include "P_KorvidStreams.h"
#include "P_KorvidWrap.h"

#include "Korvid_StreamReading.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt32.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUInt8.h"

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

namespace P_KorvidStreams {

PyObject* blobIdToPython(const Korvid::BlobId& id);
PyObject* commitIdToPython(const Korvid::CommitId& id);
PyObject* blobToPython(Korvid::Blob&& blob);

// The sentences a class words its own way, by method name.
using Sentences = std::initializer_list<std::pair<const char*, const char*>>;
std::string sentenceOf(const char* name, const char* standard, Sentences own);

template <class R>
struct Reads {
    static R& reading(PyObject* self) { return *P_KorvidHolder<R>(self); }

// A codec reader calls its own class directly, the interfaces dispatch.
#define P_KORVID_SINGLE_READ(method, Op, convert)                                                  \
    static auto call##Op(R& r) {                                                                   \
        if constexpr (std::is_abstract_v<R>)                                                       \
            return r.Op();                                                                         \
        else                                                                                       \
            return r.R::Op();                                                                      \
    }                                                                                              \
    static PyObject* method(PyObject* self, PyObject*) {                                           \
        return P_KorvidCall([self] { return convert(call##Op(reading(self))); });                 \
    }
    P_KORVID_SINGLE_READ(read_bool, readBool, P_Korvid::boolToPython)
    P_KORVID_SINGLE_READ(read_uint8, readUInt8, P_Korvid::uint8ToPython)
    P_KORVID_SINGLE_READ(read_uint16, readUInt16, P_Korvid::uint16ToPython)
    P_KORVID_SINGLE_READ(read_uint32, readUInt32, P_Korvid::uint32ToPython)
    P_KORVID_SINGLE_READ(read_uint64, readUInt64, P_Korvid::uint64ToPython)
    P_KORVID_SINGLE_READ(read_int8, readInt8, P_Korvid::int8ToPython)
    P_KORVID_SINGLE_READ(read_int16, readInt16, P_Korvid::int16ToPython)
    P_KORVID_SINGLE_READ(read_int32, readInt32, P_Korvid::int32ToPython)
    P_KORVID_SINGLE_READ(read_int64, readInt64, P_Korvid::int64ToPython)
    P_KORVID_SINGLE_READ(read_float, readFloat, P_Korvid::floatToPython)
    P_KORVID_SINGLE_READ(read_double, readDouble, P_Korvid::doubleToPython)
    P_KORVID_SINGLE_READ(read_blob_id, readBlobId, blobIdToPython)
    P_KORVID_SINGLE_READ(read_commit_id, readCommitId, commitIdToPython)
    P_KORVID_SINGLE_READ(read_uuid, readUUId, P_Korvid::wrapUUId)
    P_KORVID_SINGLE_READ(read_string, readString, P_Korvid::stringToPython)
    P_KORVID_SINGLE_READ(read_blob, readBlob, blobToPython)
#undef P_KORVID_SINGLE_READ

    template <class Element>
    static PyObject* vec(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                         const char* name) {
        unsigned long long size = 0;
        if (nargs == 1 && kwnames == nullptr && PyLong_Check(args[0])) {
            // Outside 0 ... 2^64 - 1 (negatives too): OverflowError.
        size = PyLong_AsUnsignedLongLong(args[0]);
        if (size == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr)
            return nullptr;
        } else {
            static const char* keywords[] = {"size", nullptr};
            if (!parse(args, nargs, kwnames, "O&", keywords, P_KorvidUInt64Converter, &size))
                return nullptr;
        }
        return P_KorvidCall([&] {
            std::shared_ptr<Korvid::StreamReading> shared = P_KorvidHolder<R>(self);
            return readVecValue(shared, Element::instance(), name, size);
        });
    }
#define P_KORVID_VEC_READ(method, Element)                                                         \
    static PyObject* method(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) { \
        return vec<Korvid::Element>(self, args, nargs, kwnames, #method);                          \
    }
    P_KORVID_VEC_READ(read_uint8s, TypeUInt8)
    P_KORVID_VEC_READ(read_uint16s, TypeUInt16)
    P_KORVID_VEC_READ(read_uint32s, TypeUInt32)
    P_KORVID_VEC_READ(read_uint64s, TypeUInt64)
    P_KORVID_VEC_READ(read_int8s, TypeInt8)
    P_KORVID_VEC_READ(read_int16s, TypeInt16)
    P_KORVID_VEC_READ(read_int32s, TypeInt32)
    P_KORVID_VEC_READ(read_int64s, TypeInt64)
    P_KORVID_VEC_READ(read_floats, TypeFloat)
    P_KORVID_VEC_READ(read_doubles, TypeDouble)
#undef P_KORVID_VEC_READ

    static PyObject* remaining(PyObject* self, PyObject*) {
        return P_KorvidCall([self] {
            if constexpr (std::is_abstract_v<R>)
                return P_Korvid::sizeToPython(reading(self).remaining());
            else
                return P_Korvid::sizeToPython(reading(self).R::remaining());
        });
    }

    // The sixteen single reads, then the ten vec reads, in table order.
    static void addReads(Table& table, Sentences own) {
        struct Single {
            const char* name;
            PyCFunction function;
            const char* sentence;
        };
        const Single singles[] = {
            {"read_bool", read_bool, "Read and return a Python bool."},
            {"read_uint8", read_uint8, "Read and return a Python int."},
            {"read_uint16", read_uint16, "Read and return a Python int."},
            {"read_uint32", read_uint32, "Read and return a Python int."},
            {"read_uint64", read_uint64, "Read and return a Python int."},
            {"read_int8", read_int8, "Read and return a Python int."},
            {"read_int16", read_int16, "Read and return a Python int."},
            {"read_int32", read_int32, "Read and return a Python int."},
            {"read_int64", read_int64, "Read and return a Python int."},
            {"read_float", read_float, "Read aan return a Python float."},
            {"read_double", read_double, "Read and return a Python float."},
            {"read_blob_id", read_blob_id, "Read and return a blob_id."},
            {"read_commit_id", read_commit_id, "Read and return a commit_id."},
            {"read_uuid", read_uuid, "Read and return an uuid."},
            {"read_string", read_string, "Read and return a Python str."},
            {"read_blob", read_blob, "Read and return a blob."},
        };
        for (const Single& single : singles)
            table.push_back({single.name, single.function, METH_NOARGS,
                             doc(std::string(single.name) + "($self)", sentenceOf(single.name, single.sentence, own))});
        struct Vec {
            const char* name;
            _PyCFunctionFastWithKeywords function;
            const char* element;
        };
        const Vec vecs[] = {
            {"read_uint8s", read_uint8s, "uint8"},   {"read_uint16s", read_uint16s, "uint16"},
            {"read_uint32s", read_uint32s, "uint32"}, {"read_uint64s", read_uint64s, "uint64"},
            {"read_int8s", read_int8s, "int8"},      {"read_int16s", read_int16s, "int16"},
            {"read_int32s", read_int32s, "int32"},   {"read_int64s", read_int64s, "int64"},
            {"read_floats", read_floats, "float"},   {"read_doubles", read_doubles, "doubles"},
        };
        for (const Vec& vec : vecs) {
            const std::string element = vec.element;
            const std::string shown = element == "doubles" ? "double" : element;
            const std::string standard = "Read an array of " + element + " and return a vec<" + shown + ", size>.";
            table.push_back({vec.name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(vec.function)),
                             METH_FASTCALL | METH_KEYWORDS,
                             doc(std::string(vec.name) + "($self, size)", sentenceOf(vec.name, standard.c_str(), own))});
        }
    }

    static PyMethodDef remainingMethod() {
        return {"remaining", remaining, METH_NOARGS,
                doc("remaining($self)", "Return the number of bytes left to read.")};
    }
};

} // namespace P_KorvidStreams

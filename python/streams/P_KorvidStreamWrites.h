/*
 * Turns Python method calls into typed stream writes. Writes is instantiated for one runtime
 * writer class, and addWrites appends table entries that point at its static functions. Each
 * function takes its arguments straight from the fast call when their shape is simple and through
 * parse otherwise, then does its write inside P_KorvidCall. Numbers try quick before their
 * checker, identifiers and blobs pass their payload on as it is, and a sequence goes to
 * writeVecValue together with its size. No state is kept here: a write works from self and its
 * arguments alone.
 */
#pragma once
// The typed write family, written once: the sixteen single writes and the
// ten vec writes, for any class that holds a runtime writing W (the
// interface, an encoding, or a codec writer of its own class) as its holder.

#include "P_KorvidChecks.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidStreams.h"

#include "Korvid_StreamWriting.h"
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
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueUUId.h"

#include <climits>
#include <limits>
#include <string>
#include <type_traits>

namespace P_KorvidStreams {

// The plain Python numbers that convert without the typed decoder: an exact
// int inside the kind's range, an exact float. Anything else (value objects,
// subclasses, out-of-range numbers) is left to the checker, whose result or
// refusal is the only one.
template <class T>
bool quick(PyObject* object, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        // Compared by address with the two singletons, so the ints 1 and 0 do not pass as bools
        // here and go to the checker.
        if (object != Py_True && object != Py_False)
            return false;
        out = object == Py_True;
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        // An int such as 3 fails this test and reaches the checker, as does an instance of a float
        // subclass.
        if (!PyFloat_CheckExact(object))
            return false;
        const double number = PyFloat_AS_DOUBLE(object);
        if constexpr (std::is_same_v<T, float>) {
            // The range is tested before the cast because narrowing a double outside float's range
            // is undefined. 1e39 is above the float maximum of about 3.4e38 and returns false, and
            // so does an infinity. A NaN compares false both ways, so it passes and is converted.
            constexpr double largest = static_cast<double>(std::numeric_limits<float>::max());
            if (number < -largest || number > largest)
                return false;
        }
        out = static_cast<T>(number);
        return true;
    } else {
        // True and False are instances of an int subclass, so the exact check sends them to the
        // checker instead of writing them as 1 and 0.
        if (!PyLong_CheckExact(object))
            return false;
        int overflow = 0;
        // long long is the common carrier for the eight integer kinds. The upper half of uint64
        // does not fit in it: 2^63 sets overflow and takes the checker's path although it is
        // within range for the kind.
        const long long number = PyLong_AsLongLongAndOverflow(object, &overflow);
        // -1 is both a valid number and the error result, so it counts as a failure only when an
        // exception is set as well.
        if (overflow != 0 || (number == -1 && PyErr_Occurred() != nullptr)) {
            // A false result means "not decided here", so no exception may stay pending when the
            // checker starts.
            PyErr_Clear();
            return false;
        }
        if constexpr (std::is_signed_v<T>) {
            if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
                return false;
        } else {
            // The sign is tested first: cast to unsigned, -1 would become 2^64-1, which is exactly
            // the uint64 maximum and would pass the second test. For uint8, 300 passes the sign
            // test and fails against 255.
            if (number < 0 || static_cast<unsigned long long>(number) > std::numeric_limits<T>::max())
                return false;
        }
        out = static_cast<T>(number);
        return true;
    }
}

// The checker is a template argument, so each kind gets its own function with the plain
// one-argument form that P_KORVID_SCALAR_WRITE expects. It runs only after quick has declined, and
// its result is returned unchanged.
template <class T, T (*check)(PyObject*)>
T convert(PyObject* object) {
    T out{};
    if (quick(object, out))
        return out;
    return check(object);
}

// The one argument "value" of a single write; false with the parser's error.
inline bool oneValue(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames, PyObject** value) {
    // One positional argument and no keywords needs no tuple or dictionary. Every other shape,
    // including value=..., goes to parse, which also words the error for a wrong count. The
    // pointer handed back is borrowed and stays valid while the caller's argument array holds the
    // object.
    if (nargs == 1 && kwnames == nullptr) {
        *value = args[0];
        return true;
    }
    static const char* keywords[] = {"value", nullptr};
    return parse(args, nargs, kwnames, "O", keywords, value);
}

// The same for an argument that must be an instance of the class.
inline bool oneInstance(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames, PyTypeObject* type,
                        PyObject** value) {
    // The type test is part of the fast condition, so an object of the wrong class falls through
    // to parse, where "O!" refuses it with the interpreter's TypeError. Instances of subclasses
    // are accepted on both paths.
    if (nargs == 1 && kwnames == nullptr && PyObject_TypeCheck(args[0], type)) {
        *value = args[0];
        return true;
    }
    static const char* keywords[] = {"value", nullptr};
    return parse(args, nargs, kwnames, "O!", keywords, type, value);
}

// The cast is unchecked, so the caller must already know the object's class. The held writes below
// get that from oneInstance before they come here.
template <class V>
const V& heldAs(PyObject* object) {
    return static_cast<const V&>(*P_KorvidHolder<Korvid::Value>(object));
}

// A set of static functions with the signature of a fast call with keywords, so their addresses
// can go into a method table. W decides how they call the writer: an abstract W needs virtual
// dispatch, while for a concrete W the qualified W::Op names the function at compile time and
// skips the virtual lookup.
template <class W>
struct Writes {
    // The reference owns nothing; it is meant for use within one call, while self keeps the writer
    // alive.
    static W& writing(PyObject* self) { return *P_KorvidHolder<W>(self); }

// A codec writer calls its own class directly, the interfaces dispatch.
#define P_KORVID_CALL_WRITE(Op, argument)                                                          \
    do {                                                                                           \
        if constexpr (std::is_abstract_v<W>)                                                       \
            writing(self).Op(argument);                                                            \
        else                                                                                       \
            writing(self).W::Op(argument);                                                         \
    } while (false)
// Argument errors return before P_KorvidCall, with the parser's exception already set. Inside it
// the conversion is finished before the writer is called, so a value that is refused leaves the
// stream untouched. Py_RETURN_NONE returns from the lambda, and P_KorvidCall's result becomes the
// method's.
#define P_KORVID_SCALAR_WRITE(method, Op, check)                                                   \
    static PyObject* method(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) { \
        PyObject* value = nullptr;                                                                 \
        if (!oneValue(args, nargs, kwnames, &value))                                               \
            return nullptr;                                                                        \
        return P_KorvidCall([&] {                                                                  \
            const auto converted = check(value);                                                   \
            P_KORVID_CALL_WRITE(Op, converted);                                                    \
            Py_RETURN_NONE;                                                                        \
        });                                                                                        \
    }
    // The parentheses around convert<...> keep its comma from splitting the macro argument in two.
    // Strings have no quick form, so write_string names its checker directly.
    P_KORVID_SCALAR_WRITE(write_bool, writeBool, (convert<bool, P_Korvid::checkBool>))
    P_KORVID_SCALAR_WRITE(write_uint8, writeUInt8, (convert<uint8_t, P_Korvid::checkUInt8>))
    P_KORVID_SCALAR_WRITE(write_uint16, writeUInt16, (convert<uint16_t, P_Korvid::checkUInt16>))
    P_KORVID_SCALAR_WRITE(write_uint32, writeUInt32, (convert<uint32_t, P_Korvid::checkUInt32>))
    P_KORVID_SCALAR_WRITE(write_uint64, writeUInt64, (convert<uint64_t, P_Korvid::checkUInt64>))
    P_KORVID_SCALAR_WRITE(write_int8, writeInt8, (convert<int8_t, P_Korvid::checkInt8>))
    P_KORVID_SCALAR_WRITE(write_int16, writeInt16, (convert<int16_t, P_Korvid::checkInt16>))
    P_KORVID_SCALAR_WRITE(write_int32, writeInt32, (convert<int32_t, P_Korvid::checkInt32>))
    P_KORVID_SCALAR_WRITE(write_int64, writeInt64, (convert<int64_t, P_Korvid::checkInt64>))
    P_KORVID_SCALAR_WRITE(write_float, writeFloat, (convert<float, P_Korvid::checkFloat>))
    P_KORVID_SCALAR_WRITE(write_double, writeDouble, (convert<double, P_Korvid::checkDouble>))
    P_KORVID_SCALAR_WRITE(write_string, writeString, P_Korvid::checkString)
#undef P_KORVID_SCALAR_WRITE

// Identifiers and blobs: the value object's payload, unchanged.
#define P_KORVID_HELD_WRITE(method, Op, Class, payload)                                            \
    static PyObject* method(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) { \
        PyObject* value = nullptr;                                                                 \
        if (!oneInstance(args, nargs, kwnames, valueClass(P_KORVID_CLASS(Class)), &value)) \
            return nullptr;                                                                        \
        return P_KorvidCall([&] {                                                                  \
            P_KORVID_CALL_WRITE(Op, heldAs<Korvid::Class>(value).payload());                       \
            Py_RETURN_NONE;                                                                        \
        });                                                                                        \
    }
    P_KORVID_HELD_WRITE(write_blob_id, writeBlobId, ValueBlobId, value)
    P_KORVID_HELD_WRITE(write_commit_id, writeCommitId, ValueCommitId, value)
    P_KORVID_HELD_WRITE(write_uuid, writeUUId, ValueUUId, value)
    P_KORVID_HELD_WRITE(write_blob, writeBlob, ValueBlob, blob)
#undef P_KORVID_HELD_WRITE
#undef P_KORVID_CALL_WRITE

    template <class Element>
    static PyObject* vec(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                         const char* name) {
        // While value is null the fast path has not accepted the arguments; this is the only flag
        // between the two paths.
        PyObject* value = nullptr;
        int size = 0;
        int overflow = 0;
        if (nargs == 2 && kwnames == nullptr && PyLong_Check(args[1])) {
            // A number too large for long sets overflow and raises nothing, so falling through to
            // the parser leaves no stale exception.
            const long number = PyLong_AsLongAndOverflow(args[1], &overflow);
            // long may be wider than int. There 2147483648 converts without overflow but is one
            // above INT_MAX, so it is left to the parser, whose "i" format raises OverflowError. A
            // negative size passes here and is refused later by writeVecValue.
            if (overflow == 0 && number >= INT_MIN && number <= INT_MAX) {
                value = args[0];
                size = static_cast<int>(number);
            }
        }
        if (value == nullptr) {
            static const char* keywords[] = {"value", "size", nullptr};
            if (!parse(args, nargs, kwnames, "Oi", keywords, &value, &size))
                return nullptr;
        }
        return P_KorvidCall([&] {
            // Converting to the StreamWriting interface lets one non-template helper serve every
            // W, and the shared pointer holds its own share of the writer until the write is done.
            std::shared_ptr<Korvid::StreamWriting> shared = P_KorvidHolder<W>(self);
            writeVecValue(shared, Element::instance(), name, value, size);
            Py_RETURN_NONE;
        });
    }
// #method turns the Python method name into a string literal, so write_int8s passes "write_int8s"
// down to the array calls as their name argument.
#define P_KORVID_VEC_WRITE(method, Element)                                                        \
    static PyObject* method(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) { \
        return vec<Korvid::Element>(self, args, nargs, kwnames, #method);                          \
    }
    P_KORVID_VEC_WRITE(write_uint8s, TypeUInt8)
    P_KORVID_VEC_WRITE(write_uint16s, TypeUInt16)
    P_KORVID_VEC_WRITE(write_uint32s, TypeUInt32)
    P_KORVID_VEC_WRITE(write_uint64s, TypeUInt64)
    P_KORVID_VEC_WRITE(write_int8s, TypeInt8)
    P_KORVID_VEC_WRITE(write_int16s, TypeInt16)
    P_KORVID_VEC_WRITE(write_int32s, TypeInt32)
    P_KORVID_VEC_WRITE(write_int64s, TypeInt64)
    P_KORVID_VEC_WRITE(write_floats, TypeFloat)
    P_KORVID_VEC_WRITE(write_doubles, TypeDouble)
#undef P_KORVID_VEC_WRITE

    // The sixteen single writes, then the ten vec writes, in table order.
    static void addWrites(Table& table) {
        using Fast = _PyCFunctionFastWithKeywords;
        // kind is the phrase put into the docstring, and further is an optional second paragraph,
        // null when there is none.
        struct Write {
            const char* name;
            Fast function;
            const char* kind;
            const char* further;
        };
        const Write singles[] = {
            {"write_bool", write_bool, "a bool", "Raise if value is not a bool \u2014 an int is not accepted."},
            {"write_uint8", write_uint8, "a uint8", "Raise if value is not an int, or is out of range for a uint8."},
            {"write_uint16", write_uint16, "a uint16", "Raise if value is not an int, or is out of range for a uint16."},
            {"write_uint32", write_uint32, "a uint32", "Raise if value is not an int, or is out of range for a uint32."},
            {"write_uint64", write_uint64, "a uint64", "Raise if value is not an int, or is out of range for a uint64."},
            {"write_int8", write_int8, "an int8", "Raise if value is not an int, or is out of range for an int8."},
            {"write_int16", write_int16, "an int16", "Raise if value is not an int, or is out of range for an int16."},
            {"write_int32", write_int32, "an int32", "Raise if value is not an int, or is out of range for an int32."},
            {"write_int64", write_int64, "an int64", "Raise if value is not an int, or is out of range for an int64."},
            {"write_float", write_float, "a float", "An int is accepted; raise if the value does not fit in 32 bits."},
            {"write_double", write_double, "a double", "An int is accepted and converted."},
            {"write_blob_id", write_blob_id, "a blob_id", nullptr},
            {"write_commit_id", write_commit_id, "a commit_id", nullptr},
            {"write_uuid", write_uuid, "a uuid", nullptr},
            {"write_string", write_string, "a string", "Raise if value is not a str."},
            {"write_blob", write_blob, "a blob", nullptr},
        };
        // Appends one entry to the caller's table. No end marker is added here, because finish
        // does that once all entries are in.
        auto add = [&](const char* name, Fast function, const std::string& signature, const std::string& summary,
                       const char* further) {
            std::string sentence = summary;
            if (further != nullptr)
                sentence += std::string("\n\n") + further;
            // The table field has the two-argument PyCFunction type, so the pointer is cast, and
            // the flags tell the interpreter to call it with the fast keyword signature. Flags and
            // real signature must agree. The name is a literal and can be stored as it is, but the
            // docstring is built from temporaries and must go through doc, which keeps a copy.
            table.push_back({name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function)),
                             METH_FASTCALL | METH_KEYWORDS, doc(signature, sentence)});
        };
        // For write_uint8 this gives the signature "write_uint8($self, value)" and the summary
        // "Write value as a uint8."
        for (const Write& write : singles)
            add(write.name, write.function, std::string(write.name) + "($self, value)",
                std::string("Write value as ") + write.kind + ".", write.further);
        // Here kind is the bare element name without an article, since it follows "a sequence of
        // size" in the summary.
        const Write vecs[] = {
            {"write_uint8s", write_uint8s, "uint8", "Raise if an element is not an int, or is out of range for a uint8."},
            {"write_uint16s", write_uint16s, "uint16",
             "Raise if an element is not an int, or is out of range for a uint16."},
            {"write_uint32s", write_uint32s, "uint32",
             "Raise if an element is not an int, or is out of range for a uint32."},
            {"write_uint64s", write_uint64s, "uint64",
             "Raise if an element is not an int, or is out of range for a uint64."},
            {"write_int8s", write_int8s, "int8", "Raise if an element is not an int, or is out of range for an int8."},
            {"write_int16s", write_int16s, "int16", "Raise if an element is not an int, or is out of range for an int16."},
            {"write_int32s", write_int32s, "int32", "Raise if an element is not an int, or is out of range for an int32."},
            {"write_int64s", write_int64s, "int64", "Raise if an element is not an int, or is out of range for an int64."},
            {"write_floats", write_floats, "float", "An int element is accepted; raise if a value does not fit in 32 bits."},
            {"write_doubles", write_doubles, "double", "An int element is accepted and converted."},
        };
        // The signature names value and size just as the keyword list in vec does; a renamed
        // argument has to change in both places.
        for (const Write& write : vecs)
            add(write.name, write.function, std::string(write.name) + "($self, value, size)",
                std::string("Write value, a sequence of size ") + write.kind + ".", write.further);
    }
};

} // namespace P_KorvidStreams

/*
 * Provides the function templates and table macros from which the Python hasher classes are put
 * together. The digest templates fetch the C++ hasher from the Python object and forward to it,
 * the row macros turn them into method table entries, and P_KORVID_HASHER assembles a complete
 * class. Bytes go in through update, in as many calls as needed, and come out through digest or
 * hexdigest, while reset starts over. The running state belongs to the runtime object, which
 * hashing() shares instead of copying.
 */
#pragma once
// The one shape of the five hasher classes and of korvid.Hashing: the
// digest methods they share, and the one-shot hash and hashing() view that
// only the hashers have.

#include "P_KorvidUtilities.h"

#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_Hashing.h"
#include "Korvid_ValueBlob.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace P_KorvidHashers {

// The cast is unchecked, so the caller must already know that blob is a ValueBlob; update and
// hashOnce make sure of it with the "O!" format. The temporary pointer is gone on return, so the
// reference relies on the Python object still holding the value.
inline const Korvid::Blob& bytesOf(PyObject* blob) {
    return std::static_pointer_cast<Korvid::ValueBlob>(P_KorvidHolder<Korvid::Value>(blob))->blob();
}

// The width of a SHA-3 text, or ValueError; the text must be one of the four.
std::optional<uint16_t> sha3Bits(const char* text);

template <class Runtime>
Korvid::Hashing& hashingOf(PyObject* self) {
    // The holder is read as Runtime first and only then seen as Korvid::Hashing. That lets one set
    // of methods serve classes that hold different runtime types.
    return *P_KorvidHolder<Runtime>(self);
}

template <class Runtime>
PyObject* update(PyObject* self, PyObject* args, PyObject* kwargs) {
    // A single required argument, named blob, followed by the null that ends the list.
    static const char* keywords[] = {"blob", nullptr};
    PyObject* blob = nullptr;
    // "O!" consumes two arguments, the expected class and then the target, in that order. Any
    // other object, bytes included, raises TypeError here, before bytesOf makes its unchecked
    // cast.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueBlob)), &blob))
        return nullptr;
    return P_KorvidCall([&] {
        const Korvid::Blob& bytes = bytesOf(blob);
        // Adds to the running state, so feeding "ab" and then "c" gives the same digest as feeding
        // "abc" once.
        hashingOf<Runtime>(self).update(bytes.data(), bytes.size());
        Py_RETURN_NONE;
    });
}

template <class Runtime>
PyObject* reset(PyObject* self, PyObject*) {
    // The state may be shared with a Hashing object made by hashing(), which is then reset as
    // well.
    return P_KorvidCall([self] {
        hashingOf<Runtime>(self).reset();
        Py_RETURN_NONE;
    });
}

template <class Runtime>
PyObject* name(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(hashingOf<Runtime>(self).name()); });
}

template <class Runtime>
PyObject* digestSize(PyObject* self, PyObject*) {
    // Counts bytes, not bits: a 256-bit digest gives 32.
    return P_KorvidCall([self] { return P_Korvid::uint64ToPython(hashingOf<Runtime>(self).digestSize()); });
}

template <class Runtime>
PyObject* blockSize(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::uint64ToPython(hashingOf<Runtime>(self).blockSize()); });
}

template <class Runtime>
PyObject* digest(PyObject* self, PyObject*) {
    // The result goes out as a ValueBlob, the class update accepts, so one digest can be fed
    // straight into another hasher.
    return P_KorvidCall([self] { return P_Korvid::wrapBlob(hashingOf<Runtime>(self).digest()); });
}

template <class Runtime>
PyObject* hexDigest(PyObject* self, PyObject*) {
    // Two characters stand for each digest byte, so a 32-byte digest becomes a text of 64
    // characters.
    return P_KorvidCall([self] { return P_Korvid::stringToPython(hashingOf<Runtime>(self).hexDigest()); });
}

template <class Runtime>
PyObject* hashing(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // Copies the shared pointer and not the hasher, converting it to the base type on the way.
        // Both Python objects then own one state: an update through either shows in the digest of
        // the other, and the state lives on until both are gone.
        std::shared_ptr<Korvid::Hashing> shared = P_KorvidHolder<Runtime>(self);
        return P_Korvid_Hashing_New(std::move(shared));
    });
}

// The one-shot digest of the hashers that take no width.
template <class Runtime>
PyObject* hashOnce(PyObject*, PyObject* args, PyObject* kwargs) {
    // The argument list is the same as for update, but the unnamed first parameter of the function
    // is no instance, because the method is static.
    static const char* keywords[] = {"blob", nullptr};
    PyObject* blob = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueBlob)), &blob))
        return nullptr;
    return P_KorvidCall([&] {
        const Korvid::Blob& bytes = bytesOf(blob);
        // Calls the static hash of the runtime class, so no running state is read or changed. The
        // result is text, like hexdigest and unlike digest.
        return P_Korvid::stringToPython(Runtime::hash(bytes.data(), bytes.size()));
    });
}

// The hashers that take no width ignore whatever their constructor is given.
template <class Runtime>
PyObject* construct(PyTypeObject* type, PyObject*, PyObject*) {
    // Runtime::make() is evaluated before the helper is entered, so the hasher already exists when
    // the Python object is set up around it.
    return P_KorvidCall([type] { return P_KorvidConstructShared<Runtime>(type, Runtime::make()); });
}

// The last row has no trailing comma, so the table using the macro adds one. Only update takes
// arguments, which is why it alone has the keyword wrapper and flags; flags that do not match a
// function's signature would make CPython call it wrongly.
#define P_KORVID_DIGEST_ROWS(Runtime)                                                              \
    {"update", P_KORVID_KEYWORDS(P_KorvidHashers::update<Runtime>), METH_VARARGS | METH_KEYWORDS,  \
     "update($self, blob)\n--\n\nFeed the bytes of blob (a ValueBlob) to the digest."},           \
    {"reset", P_KorvidHashers::reset<Runtime>, METH_NOARGS,                                        \
     "reset($self)\n--\n\nForget everything fed so far."},                                         \
    {"name", P_KorvidHashers::name<Runtime>, METH_NOARGS,                                          \
     "name($self)\n--\n\nReturn the name of the algorithm."},                                      \
    {"digest_size", P_KorvidHashers::digestSize<Runtime>, METH_NOARGS,                             \
     "digest_size($self)\n--\n\nReturn the size of the digest in bytes."},                         \
    {"block_size", P_KorvidHashers::blockSize<Runtime>, METH_NOARGS,                               \
     "block_size($self)\n--\n\nReturn the size of the algorithm's input block in bytes."},        \
    {"digest", P_KorvidHashers::digest<Runtime>, METH_NOARGS,                                      \
     "digest($self)\n--\n\nReturn the digest of everything fed so far as a ValueBlob; the state is kept."}, \
    {"hexdigest", P_KorvidHashers::hexDigest<Runtime>, METH_NOARGS,                                \
     "hexdigest($self)\n--\n\nReturn the digest of everything fed so far as lower-case hexadecimal digits."}

// A separate row so that a table can take the digest methods without it, as korvid.Hashing does.
#define P_KORVID_HASHING_ROW(Runtime)                                                              \
    {"hashing", P_KorvidHashers::hashing<Runtime>, METH_NOARGS,                                    \
     "hashing($self)\n--\n\nReturn a Hashing sharing this hasher's running state."}

// METH_STATIC allows the call on the class itself, with no hasher created first. It is kept apart
// from the digest rows because hashOnce passes no width, so a hasher that needs one cannot use it.
#define P_KORVID_HASH_ONCE_ROW(Runtime)                                                            \
    {"hash", P_KORVID_KEYWORDS(P_KorvidHashers::hashOnce<Runtime>), METH_VARARGS | METH_KEYWORDS | METH_STATIC, \
     "hash($module, blob)\n--\n\nReturn the hexadecimal digest of the bytes of blob."}

// A hasher class without a width: its family, methods, slots and spec.
#define P_KORVID_HASHER(Name, algorithm)                                                           \
    P_KORVID_SHARED_FAMILY(Name, Korvid::Name)                                                     \
    namespace {                                                                                    \
    namespace KORVID_UNITY_ID {                                                                    \
    PyMethodDef methods[] = {                                                                      \
        P_KORVID_DIGEST_ROWS(Korvid::Name),                                                        \
        P_KORVID_HASH_ONCE_ROW(Korvid::Name),                                                      \
        P_KORVID_HASHING_ROW(Korvid::Name),                                                        \
        {nullptr, nullptr, 0, nullptr},                                                            \
    };                                                                                             \
    PyType_Slot slots[] = {                                                                        \
        {Py_tp_doc, const_cast<char*>(#Name "()\n--\n\nHashes data with " algorithm ".")},         \
        {Py_tp_new, reinterpret_cast<void*>(P_KorvidHashers::construct<Korvid::Name>)},            \
        {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_##Name##_Dealloc)},                       \
        {Py_tp_methods, methods},                                                                  \
        {0, nullptr},                                                                              \
    };                                                                                             \
    PyType_Spec spec = {"korvid." #Name, sizeof(P_KorvidShared<Korvid::Name>), 0, Py_TPFLAGS_DEFAULT, slots}; \
    }                                                                                             \
    }                                                                                              \
    P_KORVID_REGISTER(Name, KORVID_UNITY_ID::spec, nullptr)

} // namespace P_KorvidHashers

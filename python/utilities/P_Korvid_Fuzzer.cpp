// The Python class korvid.Fuzzer: random values of the types of a definitions, from a seed.
#include "P_KorvidUtilities.h"

#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_BlobId.h"
#include "Korvid_Definitions.h"
#include "Korvid_Fuzzer.h"
#include "Korvid_ValueBlobId.h"

P_KORVID_SHARED_FAMILY(Fuzzer, Korvid::Fuzzer)

namespace {
namespace KORVID_UNITY_ID {

// Returns a non-const reference, because the setters and fuzz go through it as well as the
// getters.
Korvid::Fuzzer& fuzzer(PyObject* self) { return *P_KorvidHolder<Korvid::Fuzzer>(self); }

// Serves as tp_new, so all the arguments are handled here and the type needs no separate init
// step. Parsing and seed conversion come before the fuzzer is made, so a bad argument returns with
// nothing to undo.
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"definitions", "seed", nullptr};
    PyObject *definitions = nullptr, *seedObject = Py_None;
    // "O!" checks the class of definitions, which the holder read further down relies on. The seed
    // is taken as any object, since None and an int both have to pass.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!|O", P_KorvidKeywords(keywords),
                                     P_KorvidUtilities::definitionsConstClass(), &definitions, &seedObject))
        return nullptr;
    // An optional keeps "no seed" apart from a seed of 0, which is a valid seed and gets passed
    // on.
    std::optional<uint64_t> seed;
    if (seedObject != Py_None) {
        const unsigned long long value = PyLong_AsUnsignedLongLong(seedObject);
        // The conversion signals failure with the largest 64-bit value, which is also a legal
        // seed. 18446744073709551615 passes because no error is pending, while -1 gives the same
        // number with an OverflowError set and is refused.
        if (value == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr)
            return nullptr;
        seed = value;
    }
    return P_KorvidCall([&] {
        const auto& registry = P_KorvidHolder<Korvid::Definitions>(definitions);
        // Without a seed the one-argument make is used, which by the class's doc string draws from
        // the system's random device.
        return P_KorvidConstructShared<Korvid::Fuzzer>(
            type, seed ? Korvid::Fuzzer::make(registry, *seed) : Korvid::Fuzzer::make(registry));
    });
}

// One getter body serves every size. The member function is a template argument, so each row of
// the table gets a distinct function.
template <uint64_t (Korvid::Fuzzer::*size)() const>
PyObject* sizeOf(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::uint64ToPython((fuzzer(self).*size)()); });
}

// A negative size would ask the generator for about 2^64 elements.
template <void (Korvid::Fuzzer::*setSize)(uint64_t)>
PyObject* setSizeOf(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", nullptr};
    int value = 0;
    // The "i" format limits a size to the range of a C int. A larger number raises OverflowError
    // during parsing, before the sign test.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "i", P_KorvidKeywords(keywords), &value))
        return nullptr;
    if (value < 0) {
        PyErr_Format(PyExc_ValueError, "a size must not be negative, got %d.", value);
        return nullptr;
    }
    (fuzzer(self).*setSize)(static_cast<uint64_t>(value));
    Py_RETURN_NONE;
}

PyObject* blobId(PyObject* self, PyObject*) {
    return P_KorvidCall([self]() -> PyObject* {
        // The id is optional: None means that each generated blob_id is drawn.
        const auto& id = fuzzer(self).blobId();
        if (!id)
            Py_RETURN_NONE;
        return P_Korvid::wrapBlobId(*id);
    });
}

PyObject* setBlobId(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_id", nullptr};
    PyObject* id = nullptr;
    // The argument may be left out, which keeps id null and clears the fixed id. An explicit None
    // is refused with a TypeError, because "O!" demands a ValueBlobId instance.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueBlobId)), &id))
        return nullptr;
    return P_KorvidCall([&] {
        // Null can only mean an omitted argument here. Otherwise the object's holder is read as
        // the base Korvid::Value, then cast to ValueBlobId to reach the id it carries.
        if (id == nullptr)
            fuzzer(self).setBlobId(std::nullopt);
        else
            fuzzer(self).setBlobId(Korvid::ValueBlobId::cast(P_KorvidHolder<Korvid::Value>(id))->blobId());
        Py_RETURN_NONE;
    });
}

PyObject* seed(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::uint64ToPython(fuzzer(self).seed()); });
}

PyObject* fuzz(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    // Accepts any object at parsing and lets requireType decide whether it stands for a type. Null
    // ends the call before the generator is used, so a rejected argument draws nothing.
    auto type = P_Korvid::requireType(object);
    if (type == nullptr)
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::wrapValue(fuzzer(self).fuzzType(type)); });
}

PyObject* types(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapTypeList(fuzzer(self).types()); });
}

using F = Korvid::Fuzzer;

// Expands to two method rows, a getter and a setter. The snake_case names are turned into strings
// for Python and the camelCase ones name the C++ members: vector_size and vectorSize give
// "vector_size" bound to sizeOf<&F::vectorSize>. The text in what ends up in both doc strings, so
// it must read well after "Return the" and "Set the".
#define P_KORVID_FUZZER_SIZE(what, getter, setter, Getter, Setter)                                 \
    {#getter, sizeOf<&F::Getter>, METH_NOARGS, #getter "($self)\n--\n\nReturn the " what "."},    \
    {#setter, P_KORVID_KEYWORDS(setSizeOf<&F::Setter>), METH_VARARGS | METH_KEYWORDS,              \
     #setter "($self, value)\n--\n\nSet the " what " of the values generated from now on."}

// For sets and maps the size counts draws, not elements, so repeated draws can leave a container
// smaller than the number set.
PyMethodDef methods[] = {
    P_KORVID_FUZZER_SIZE("number of elements of a vector", vector_size, set_vector_size, vectorSize, setVectorSize),
    P_KORVID_FUZZER_SIZE("number of draws that fill a set", set_size, set_set_size, setSize, setSetSize),
    P_KORVID_FUZZER_SIZE("number of draws that fill a map", map_size, set_map_size, mapSize, setMapSize),
    P_KORVID_FUZZER_SIZE("number of elements of an xarray", xarray_size, set_xarray_size, xarraySize, setXArraySize),
    P_KORVID_FUZZER_SIZE("number of characters of a string", string_size, set_string_size, stringSize,
                         setStringSize),
    P_KORVID_FUZZER_SIZE("number of bytes of a blob", blob_size, set_blob_size, blobSize, setBlobSize),
    {"blob_id", blobId, METH_NOARGS,
     "blob_id($self)\n--\n\nReturn the ValueBlobId every generated blob_id value takes, or None when each is drawn."},
    {"set_blob_id", P_KORVID_KEYWORDS(setBlobId), METH_VARARGS | METH_KEYWORDS,
     "set_blob_id($self, blob_id=None)\n--\n\nMake every generated blob_id value equal blob_id (a ValueBlobId); "
     "without an argument, draw each again."},
    {"seed", seed, METH_NOARGS, "seed($self)\n--\n\nReturn the seed of the generator."},
    {"fuzz", P_KORVID_KEYWORDS(fuzz), METH_VARARGS | METH_KEYWORDS,
     "fuzz($self, type)\n--\n\nReturn a new random value of type, as a Value."},
    {"types", types, METH_NOARGS,
     "types($self)\n--\n\nReturn a new list of the types the fuzzer draws from, in its order."},
    {nullptr, nullptr, 0, nullptr},
};

#undef P_KORVID_FUZZER_SIZE

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Fuzzer(definitions, seed=None)\n--\n\nGenerates random values of the types "
                                  "definitions can express, from a\nseeded generator (the system's random device "
                                  "when seed is None).")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Fuzzer_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Unlike the function classes, this type can be instantiated from Python, through the construct
// slot above.
PyType_Spec spec = {"korvid.Fuzzer", sizeof(P_KorvidShared<Korvid::Fuzzer>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(Fuzzer, KORVID_UNITY_ID::spec, nullptr)

// What the stream bindings share: blob-carrying objects, the stream class families, read/write helpers.
#include "P_KorvidStreamReads.h"
#include "P_KorvidStreamWrites.h"

#include "P_KorvidChecks.h"
#include "P_KorvidFamilies.h"

#include "Korvid_NumericArray.h"
#include "Korvid_StreamErrors.h"
#include "Korvid_StreamWriting.h"
#include "Korvid_TypeVec.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVisit.h"

#include <cstdarg>
#include <deque>

namespace P_KorvidStreams {

namespace {

const std::string kComponent = "P_Korvid.P_KorvidStreams";

// Bytes of one element of a numeric kind in every layout.
uint64_t widthOf(const Korvid::Type& element) {
    // The visit turns the runtime type object into its static class. For a numeric type the
    // constrained overload wins over the plain auto one, and the width is the size of that kind's
    // payload. The fallback of 8 keeps the result nonzero, which matters because readVecValue
    // divides by it.
    return Korvid::visitType(element, Korvid::Overloaded{
        [](const Korvid::NumericType auto& numeric) -> uint64_t {
            using Kind = Korvid::ValueClass<Korvid::typeClassCode<std::remove_cvref_t<decltype(numeric)>>>;
            return sizeof(typename Kind::Payload);
        },
        [](const auto&) -> uint64_t { return 8; },
    });
}

// The components of an exact list or tuple of plain numbers, converted
// without a value per item; false as soon as one item needs the checker.
template <class T>
bool quickFill(PyObject* sequence, T* data) {
    // The unchecked item access is valid only for a list or tuple, and data must have room for
    // every item; quickArray ensures both. quick runs no Python code on the exact numbers it
    // accepts, so the list is not changed by the loop. After a false result data is partly filled
    // and must be dropped.
    PyObject** items = PySequence_Fast_ITEMS(sequence);
    const Py_ssize_t count = PySequence_Fast_GET_SIZE(sequence);
    for (Py_ssize_t i = 0; i < count; ++i)
        if (!quick(items[i], data[i]))
            return false;
    return true;
}

// A null result means that the quick form does not apply; it is not an error, and the caller goes
// on to the full check.
std::shared_ptr<Korvid::NumericArray> quickArray(const std::shared_ptr<Korvid::Type>& element, const char* name,
                                                 PyObject* value, int size) {
    // A wrong length is not reported here but left to the checker, like every other refusal. With
    // size 0 an empty list passes, the fill loop does nothing and an empty array is returned.
    if (!(PyList_CheckExact(value) || PyTuple_CheckExact(value)) || PySequence_Fast_GET_SIZE(value) != size)
        return nullptr;
    auto array = Korvid::NumericArray::make(element, static_cast<uint64_t>(size));
    bool filled = false;
    // Each case picks the data pointer of its own kind, and that pointer's type selects the
    // matching quick. For other element types filled stays false.
    Korvid::visitType(*element, Korvid::Overloaded{
        [&](const Korvid::TypeUInt8&) { filled = quickFill(value, array->dataUInt8(name)); },
        [&](const Korvid::TypeUInt16&) { filled = quickFill(value, array->dataUInt16(name)); },
        [&](const Korvid::TypeUInt32&) { filled = quickFill(value, array->dataUInt32(name)); },
        [&](const Korvid::TypeUInt64&) { filled = quickFill(value, array->dataUInt64(name)); },
        [&](const Korvid::TypeInt8&) { filled = quickFill(value, array->dataInt8(name)); },
        [&](const Korvid::TypeInt16&) { filled = quickFill(value, array->dataInt16(name)); },
        [&](const Korvid::TypeInt32&) { filled = quickFill(value, array->dataInt32(name)); },
        [&](const Korvid::TypeInt64&) { filled = quickFill(value, array->dataInt64(name)); },
        [&](const Korvid::TypeFloat&) { filled = quickFill(value, array->dataFloat(name)); },
        [&](const Korvid::TypeDouble&) { filled = quickFill(value, array->dataDouble(name)); },
        // Only numbers have the quick form.
        [](const auto&) {},
    });
    return filled ? array : nullptr;
}

} // namespace

// A deque never moves its elements on push_back, so earlier pointers stay valid. In a vector,
// growth would move short strings that store their characters inside the object, and their c_str()
// would dangle. The container is never deleted, so no destructor frees the texts at exit.
const char* keep(std::string text) {
    static auto* texts = new std::deque<std::string>();
    texts->push_back(std::move(text));
    return texts->back().c_str();
}

const char* doc(const std::string& signature, const std::string& sentence) {
    // CPython reads the part before "--" as the signature and shows only the rest as the
    // docstring, so the separator must be exactly this.
    return keep(signature + "\n--\n\n" + sentence);
}

// Kept for the life of the process, as the texts are: reachable to the end.
PyMethodDef* finish(Table table) {
    // The interpreter walks a method table until it meets a null name, so this entry must come
    // last and nothing may be appended afterwards.
    table.push_back({nullptr, nullptr, 0, nullptr});
    static auto* tables = new std::deque<Table>();
    tables->push_back(std::move(table));
    return tables->back().data();
}

bool registerWith(PyObject* module, PyType_Spec& spec, PyType_Slot* table, PyMethodDef* (*methods)(),
                  PyTypeObject*& store) {
    // The slots are filled before the spec is handed on for registration. Only an empty methods
    // slot is filled, so registering again reuses the first table. The loop relies on the slot
    // array ending in a zero slot.
    for (PyType_Slot* slot = table; slot->slot != 0; ++slot)
        if (slot->slot == Py_tp_methods && slot->pfunc == nullptr)
            slot->pfunc = methods();
    return P_KorvidRegister(module, &spec, nullptr, store);
}

std::string sentenceOf(const char* name, const char* standard, Sentences own) {
    // Names are compared by content, and the first match wins over the standard sentence.
    for (const auto& [method, sentence] : own)
        if (std::string(method) == name)
            return sentence;
    return standard;
}

bool parse(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames, const char* format,
           const char* const* keywords, ...) {
    P_KorvidRef tuple(PyTuple_New(nargs));
    if (!tuple)
        return false;
    // PyTuple_SET_ITEM takes over a reference while args are only borrowed, so each item gets a
    // new one first.
    for (Py_ssize_t i = 0; i < nargs; ++i)
        PyTuple_SET_ITEM(tuple.get(), i, Py_NewRef(args[i]));
    P_KorvidRef dict;
    // Without keywords the dictionary stays null, which the parser accepts as "none given".
    if (kwnames != nullptr && PyTuple_GET_SIZE(kwnames) > 0) {
        dict.reset(PyDict_New());
        if (!dict)
            return false;
        // In a fast call the keyword values follow the positional ones in the same array. With
        // nargs 1 and kwnames ("size",), the value of size is args[1].
        for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(kwnames); ++i)
            if (PyDict_SetItem(dict.get(), PyTuple_GET_ITEM(kwnames, i), args[nargs + i]) != 0)
                return false;
    }
    // The variadic arguments are the targets in the order of the format; an "O!" takes two, the
    // type and then the address. Objects stored through them are borrowed: they outlive the
    // temporary tuple and dictionary because the caller still holds args.
    va_list values;
    va_start(values, keywords);
    const int parsed =
        PyArg_VaParseTupleAndKeywords(tuple.get(), dict.get(), format, P_KorvidKeywords(keywords), values);
    va_end(values);
    return parsed != 0;
}

PyTypeObject* valueClass(PyTypeObject* stored) { return P_KorvidClass(stored); }

// The cast is unchecked, so the object must already have passed the blob class test. The result
// shares ownership and keeps the blob alive without the Python object.
std::shared_ptr<Korvid::ValueBlob> blobOf(PyObject* object) {
    return std::static_pointer_cast<Korvid::ValueBlob>(P_KorvidHolder<Korvid::Value>(object));
}

PyObject* blobIdToPython(const Korvid::BlobId& id) { return P_Korvid::wrapValue(Korvid::ValueBlobId::make(id)); }
PyObject* commitIdToPython(const Korvid::CommitId& id) {
    return P_Korvid::wrapValue(Korvid::ValueCommitId::make(id));
}
PyObject* blobToPython(Korvid::Blob&& blob) { return P_Korvid::wrapBlob(std::move(blob)); }

PyObject* readVecValue(const std::shared_ptr<Korvid::StreamReading>& reading,
                       const std::shared_ptr<Korvid::Type>& element, const char* name, uint64_t size) {
    // Whole elements only: with 10 bytes left and a width of 4, fits is 2. Comparing counts also
    // avoids size times width, which could wrap around for a huge size.
    const uint64_t fits = reading->remaining() / widthOf(*element);
    if (size > fits) {
        // One element more than the reading holds makes its array read fail
        // as it would for the size asked, without storage for that size.
        auto bounded = Korvid::NumericArray::make(element, fits + 1);
        bounded->read(name, *reading);
        // Reached only if the bounded read returns without throwing; an oversized request
        // therefore never yields a vec.
        throw Korvid::StreamErrors::prematureEnd(kComponent, name);
    }
    auto vec = Korvid::ValueVec::make(Korvid::TypeVec::make(element, size));
    vec->numericArray()->read(name, *reading);
    return P_Korvid::wrapValue(vec);
}

void writeVecValue(const std::shared_ptr<Korvid::StreamWriting>& writing,
                   const std::shared_ptr<Korvid::Type>& element, const char* name, PyObject* value, int size) {
    // Tested before size is cast to an unsigned count below, where -1 would become 2^64-1. The
    // function returns nothing, so the Python error has to leave as a C++ exception.
    if (size < 0) {
        PyErr_SetString(PyExc_ValueError, "the size must be greater than 1");
        P_KorvidThrowPythonError();
    }
    // Both paths convert all elements before the array is written, so a bad element in the middle
    // of a sequence leaves none of it in the stream.
    if (auto array = quickArray(element, name, value, size)) {
        array->write(name, *writing);
        return;
    }
    auto vec = P_Korvid::checkValueVec(value, Korvid::TypeVec::make(element, static_cast<uint64_t>(size)));
    vec->numericArray()->write(name, *writing);
}

} // namespace P_KorvidStreams

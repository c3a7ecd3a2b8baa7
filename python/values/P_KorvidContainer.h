#pragma once
// What the container value classes share: the family functions over a held
// std::shared_ptr<Korvid::Value> (the holder wrapValue makes, so every wrapper
// of a value reads alike), the members and slots of every value class, the
// "O!|O" constructor, the index texts and the iterator records. A class
// names its runtime value through a `Kind`:
//   using Runtime = Korvid::ValueVector;
// and, for the constructor, `TypeRuntime`, `typeKeyword`, `typeClass()`,
// `valueClass()`, `path`, `makeDefault`, `copyOf` and `decode`.

#include "P_Korvid.h"
#include "P_KorvidChecks.h"
#include "P_KorvidDecoder.h"
#include "P_KorvidDecoderShared.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_NameSpace.h"
#include "Korvid_Type.h"
#include "Korvid_Value.h"

#include <cstdint>
#include <memory>
#include <string>

extern PyTypeObject* P_Korvid_Value_TypeObject;
extern PyTypeObject* P_Korvid_TypeVec_TypeObject;
extern PyTypeObject* P_Korvid_TypeTuple_TypeObject;
extern PyTypeObject* P_Korvid_TypeVector_TypeObject;
extern PyTypeObject* P_Korvid_TypeXArray_TypeObject;
extern PyTypeObject* P_Korvid_TypeVariant_TypeObject;
extern PyTypeObject* P_Korvid_TypeStructure_TypeObject;

// The family of a value class: _New takes the runtime value of the class.
#define P_KORVID_CONTAINER_FAMILY(Name)                                                            \
    PyTypeObject* P_Korvid_##Name##_TypeObject = nullptr;                                          \
    PyObject* P_Korvid_##Name##_New(std::shared_ptr<Korvid::Name>&& pointer) {                     \
        return P_KorvidNewShared<Korvid::Value>(P_Korvid_##Name##_TypeObject, "korvid." #Name,     \
                                                std::shared_ptr<Korvid::Value>(std::move(pointer))); \
    }                                                                                              \
    int P_Korvid_##Name##_Check(PyObject* object) {                                                \
        return P_KorvidCheck(object, P_Korvid_##Name##_TypeObject);                                \
    }                                                                                              \
    void P_Korvid_##Name##_Dealloc(PyObject* self) { P_KorvidDeallocShared<Korvid::Value>(self); }

// The runtime value a value object holds, as its class.
template <class Runtime>
std::shared_ptr<Runtime> P_KorvidRuntime(PyObject* self) {
    return std::static_pointer_cast<Runtime>(P_KorvidHolder<Korvid::Value>(self));
}

// The same type: the same object, or the same code and runtime id.
bool P_KorvidSameType(const Korvid::Type& left, const Korvid::Type& right);

// TypeError "expect type %s for initial_value, got %s"; returns NULL.
PyObject* P_KorvidInitialValueMismatch(const Korvid::Type& expected, const Korvid::Type& given);

// IndexError with the text; returns NULL (or −1 through P_KorvidCallInt's
// marker when thrown).
[[noreturn]] void P_KorvidThrowIndexError(const char* text);
[[noreturn]] void P_KorvidThrow(PyObject* kind, const char* text);

// The keyword-only `encoded` flag ("|$p" or, positional allowed, "|p").
bool P_KorvidParseEncoded(PyObject* args, PyObject* kwargs, bool positional, int& encoded);

// The members and slots every value class has.
template <class Kind>
struct P_KorvidValueCommon {
    using Runtime = typename Kind::Runtime;
    static std::shared_ptr<Runtime> runtime(PyObject* self) { return P_KorvidRuntime<Runtime>(self); }

    static PyObject* typeCode(PyObject* self, PyObject*) {
        return P_KorvidCall(
            [&] { return P_Korvid::typeCodeToPython(static_cast<uint8_t>(runtime(self)->typeCode())); });
    }
    static PyObject* type(PyObject* self, PyObject*) {
        return P_KorvidCall([&] { return P_Korvid::wrapType(runtime(self)->type()); });
    }
    static PyObject* representation(PyObject* self, PyObject*) {
        return P_KorvidCall([&] { return P_Korvid::stringToPython(runtime(self)->representation()); });
    }
    static PyObject* description(PyObject* self, PyObject* args, PyObject* kwargs) {
        static const char* keywords[] = {"namespace", nullptr};
        PyObject* nameSpace = nullptr;
        if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|$O!", P_KorvidKeywords(keywords),
                                         P_KorvidClass(P_Korvid_NameSpace_TypeObject), &nameSpace))
            return nullptr;
        return P_KorvidCall([&] {
            auto value = runtime(self);
            return P_Korvid::stringToPython(nameSpace ? value->descriptionIn(P_KorvidValue<Korvid::NameSpace>(nameSpace))
                                                      : value->description());
        });
    }
    static PyObject* hash(PyObject* self, PyObject*) {
        return P_KorvidCall([&] { return P_Korvid::hashToPython(runtime(self)->hash()); });
    }
    static PyObject* copy(PyObject* self, PyObject*) {
        return P_KorvidCall([&] { return P_Korvid::wrapValue(Korvid::Value::copy(P_KorvidHolder<Korvid::Value>(self))); });
    }
    static PyObject* cast(PyObject*, PyObject* args, PyObject* kwargs) {
        static const char* keywords[] = {"value", nullptr};
        PyObject* object = nullptr;
        if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
            return nullptr;
        auto value = P_Korvid::requireValue(object);
        if (value == nullptr)
            return nullptr;
        return P_KorvidCall([&] { return Kind::wrap(Runtime::cast(value)); });
    }
    static Py_hash_t tpHash(PyObject* self) {
        return P_KorvidCallInt([&] { return P_Korvid::fixHash(runtime(self)->hash()); });
    }
    static PyObject* repr(PyObject* self) { return representation(self, nullptr); }
    static PyObject* richCompare(PyObject* self, PyObject* other, int op) {
        // The conversion of `other` may run Python code that drops self's
        // last wrapper; the value stays held for the call.
        std::shared_ptr<Korvid::Value> value = P_KorvidHolder<Korvid::Value>(self);
        return P_KorvidCall([&] { return P_Korvid::richCompareValue(value, other, op); });
    }
};

#define P_KORVID_FUNCTION(function) reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function))
#define P_KORVID_KEYWORDS_METHOD(name, function, doc) {name, P_KORVID_FUNCTION(function), METH_VARARGS | METH_KEYWORDS, doc}
#define P_KORVID_STATIC_KEYWORDS_METHOD(name, function, doc)                                        \
    {name, P_KORVID_FUNCTION(function), METH_VARARGS | METH_KEYWORDS | METH_STATIC, doc}

#define P_KORVID_ENCODED_DOC "\n\nencoded=False returns a Value rather than a native object."
#define P_KORVID_VALUE_DESCRIPTION_DOC                                                             \
    "description($self, *, namespace=None)\n--\n\nReturn the value written out, then its type, as "  \
    "<value>:<type>.\n\nnamespace qualifies the type name; representation() gives the value\nalone."

// The common method rows: type_code, type, representation, description,
// hash, copy and cast, with the class's own texts.
#define P_KORVID_VALUE_COMMON_ROWS(Common, representationDoc, descriptionDoc, castDoc)             \
    {"type_code", Common::typeCode, METH_NOARGS,                                                   \
     "type_code($self)\n--\n\nReturn the TypeCode saying which kind of value this is."},           \
        {"type", Common::type, METH_NOARGS, "type($self)\n--\n\nReturn the Type this value is an instance of."}, \
        {"representation", Common::representation, METH_NOARGS,                                   \
         "representation($self)\n--\n\n" representationDoc},                                       \
        P_KORVID_KEYWORDS_METHOD("description", Common::description, descriptionDoc),             \
        {"hash", Common::hash, METH_NOARGS, "hash($self)\n--\n\nReturn the hash value."},          \
        {"copy", Common::copy, METH_NOARGS, "copy($self)\n--\n\nReturn a deep copy."},             \
        P_KORVID_STATIC_KEYWORDS_METHOD("cast", Common::cast, "cast($self, value)\n--\n\n" castDoc)

#define P_KORVID_VALUE_COMMON_SLOTS(Name, Common)                                                  \
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_##Name##_Dealloc)},                           \
        {Py_tp_hash, reinterpret_cast<void*>(Common::tpHash)},                                     \
        {Py_tp_repr, reinterpret_cast<void*>(Common::repr)}

#define P_KORVID_VALUE_SPEC(Name, flags, slots)                                                    \
    PyType_Spec spec = {"korvid." #Name, sizeof(P_KorvidShared<Korvid::Value>), 0, flags, slots};

// The container shape of construction: (type_xxx, initial_value=None).
// An absent or None initial value gives Kind::makeDefault(type); a value of
// the class must have that very type and gives Kind::copyOf(it); anything
// else is decoded against the type under the class's path.
template <class Kind>
PyObject* P_KorvidNewContainer(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {Kind::typeKeyword, "initial_value", nullptr};
    PyObject* typeObject = nullptr;
    PyObject* initial = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!|O", P_KorvidKeywords(keywords), P_KorvidClass(Kind::typeClass()),
                                     &typeObject, &initial))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        auto type = Kind::TypeRuntime::cast(P_Korvid::unwrapType(typeObject));
        std::shared_ptr<typename Kind::Runtime> value;
        if (initial == nullptr || initial == Py_None) {
            value = Kind::makeDefault(type);
        } else if (auto held = P_KorvidHeldValue(initial, Kind::valueClass())) {
            if (!P_KorvidSameType(*type, *held->type()))
                return P_KorvidInitialValueMismatch(*type, *held->type());
            value = Kind::copyOf(Kind::Runtime::cast(held));
        } else {
            P_KorvidDecoder::Path path{Kind::path};
            value = Kind::Runtime::cast(Kind::decode(path, initial, type));
        }
        return P_KorvidConstructShared<Korvid::Value>(cls, std::move(value));
    });
}

// The record an iterator holds: the container it keeps alive and where it is.
template <class Container, class Position>
struct P_KorvidIterRecord {
    std::shared_ptr<Container> container;
    Position position;
};

// An iterator's iter slot: itself.
PyObject* P_KorvidIterSelf(PyObject* self);

#pragma once
// What the value classes share: the members type_code, type, representation,
// description, hash, copy and cast, the hash, repr and rich-comparison slots,
// the two shapes of constructor and the registration under korvid.Value with
// the class constants. Every value object holds a shared Korvid::Value; a
// class names its runtime class through a `Kind` with
//   using Runtime = ...;
//   static PyObject* wrap(std::shared_ptr<Korvid::Value>&&);   (its _New)

#include "P_Korvid.h"
#include "P_KorvidChecks.h"
#include "P_KorvidDecoder.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidTypeKind.h"
#include "P_KorvidWrap.h"

#include "Korvid_NameSpace.h"
#include "Korvid_Type.h"
#include "Korvid_Value.h"

#include <initializer_list>
#include <utility>

using P_KorvidValuePtr = std::shared_ptr<Korvid::Value>;

template <class Kind>
struct P_KorvidValueKind {
    using Runtime = typename Kind::Runtime;

    static const P_KorvidValuePtr& held(PyObject* self) { return P_KorvidHolder<Korvid::Value>(self); }
    static const Runtime& value(PyObject* self) { return static_cast<const Runtime&>(*held(self)); }
    static std::shared_ptr<Runtime> shared(PyObject* self) { return std::static_pointer_cast<Runtime>(held(self)); }

    static PyObject* typeCode(PyObject* self, PyObject*) {
        return P_KorvidCall(
            [&] { return P_Korvid::typeCodeToPython(static_cast<uint8_t>(held(self)->typeCode())); });
    }
    static PyObject* type(PyObject* self, PyObject*) {
        return P_KorvidCall([&] { return P_Korvid::wrapType(held(self)->type()); });
    }
    static PyObject* representation(PyObject* self, PyObject*) {
        return P_KorvidCall([&] { return P_Korvid::stringToPython(held(self)->representation()); });
    }
    static PyObject* description(PyObject* self, PyObject* args, PyObject* kwargs) {
        return P_KorvidTextInNameSpace(args, kwargs, false, [&](const Korvid::NameSpace* nameSpace) {
            const auto& value = held(self);
            return nameSpace ? value->descriptionIn(*nameSpace) : value->description();
        });
    }
    static PyObject* hash(PyObject* self, PyObject*) {
        return P_KorvidCall([&] { return P_Korvid::hashToPython(held(self)->hash()); });
    }
    static PyObject* copy(PyObject* self, PyObject*) {
        return P_KorvidCall([&] { return P_Korvid::wrapValue(Korvid::Value::copy(held(self))); });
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
        return P_KorvidCallInt([&] { return P_Korvid::fixHash(held(self)->hash()); });
    }
    static PyObject* repr(PyObject* self) { return representation(self, nullptr); }
    static PyObject* richCompare(PyObject* self, PyObject* other, int op) {
        return P_KorvidCall([&] {
            // The conversion of `other` may run Python code: keep self's value alive.
            const P_KorvidValuePtr value = held(self);
            return P_Korvid::richCompareValue(value, other, op);
        });
    }
};

// The docstrings shared by the classes.
#define P_KORVID_VALUE_DESCRIPTION_DOC                                                             \
    "description($self, *, namespace=None)\n--\n\nReturn the value written out, then its type, as "   \
    "<value>:<type>.\n\nnamespace qualifies the type name; representation() gives the value\nalone."
#define P_KORVID_VALUE_CAST_DOC(what) "cast($self, value)\n--\n\nReturn value as " what ", or raise if it is not one."

// Method-table rows: type_code, type, hash and copy, the same everywhere; then
// representation, description and cast with the class's own docstrings.
#define P_KORVID_VALUE_TYPE_ROWS(Kind)                                                             \
    {"type_code", P_KorvidValueKind<Kind>::typeCode, METH_NOARGS,                                  \
     "type_code($self)\n--\n\nReturn the TypeCode saying which kind of value this is."},           \
        {"type", P_KorvidValueKind<Kind>::type, METH_NOARGS,                                       \
         "type($self)\n--\n\nReturn the Type this value is an instance of."}
#define P_KORVID_VALUE_HASH_ROW(Kind)                                                              \
    {"hash", P_KorvidValueKind<Kind>::hash, METH_NOARGS, "hash($self)\n--\n\nReturn the hash value."}
#define P_KORVID_VALUE_COPY_ROW(Kind)                                                              \
    {"copy", P_KorvidValueKind<Kind>::copy, METH_NOARGS, "copy($self)\n--\n\nReturn a deep copy."}
#define P_KORVID_VALUE_COMMON_ROWS(Kind)                                                           \
    P_KORVID_VALUE_TYPE_ROWS(Kind), P_KORVID_VALUE_HASH_ROW(Kind), P_KORVID_VALUE_COPY_ROW(Kind)
#define P_KORVID_VALUE_REPRESENTATION_ROW(Kind, text)                                              \
    {"representation", P_KorvidValueKind<Kind>::representation, METH_NOARGS,                       \
     "representation($self)\n--\n\n" text}
#define P_KORVID_VALUE_DESCRIPTION_ROW(Kind, doc)                                                  \
    P_KORVID_TEXT_METHOD("description", P_KorvidValueKind<Kind>::description, doc)
#define P_KORVID_VALUE_CAST_ROW(Kind, what)                                                        \
    P_KORVID_STATIC_METHOD("cast", P_KorvidValueKind<Kind>::cast, P_KORVID_VALUE_CAST_DOC(what))
// The usual rows of a class whose description has the common docstring.
#define P_KORVID_VALUE_ROWS(Kind, representationText, castWhat)                                    \
    P_KORVID_VALUE_COMMON_ROWS(Kind), P_KORVID_VALUE_REPRESENTATION_ROW(Kind, representationText),  \
        P_KORVID_VALUE_DESCRIPTION_ROW(Kind, P_KORVID_VALUE_DESCRIPTION_DOC), P_KORVID_VALUE_CAST_ROW(Kind, castWhat)

// The slots of every value class: dealloc, hash, repr, rich comparison.
#define P_KORVID_VALUE_SLOTS(Name, Kind)                                                           \
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_##Name##_Dealloc)},                           \
        {Py_tp_hash, reinterpret_cast<void*>(P_KorvidValueKind<Kind>::tpHash)},                    \
        {Py_tp_repr, reinterpret_cast<void*>(P_KorvidValueKind<Kind>::repr)}, {                    \
        Py_tp_richcompare, reinterpret_cast<void*>(P_KorvidValueKind<Kind>::richCompare)           \
    }

// The family functions of a value class (holder of a shared Korvid::Value).
#define P_KORVID_VALUE_FAMILY(Name) P_KORVID_SHARED_FAMILY(Name, Korvid::Value)

// Creates the class under korvid.Value, adds it to the module and sets the
// class constants, each a new instance holding the runtime constant given.
// A runtime constant as the registration takes it.
template <auto constant>
P_KorvidValuePtr P_KorvidConstant() {
    return constant();
}
using P_KorvidValueConstants = std::initializer_list<std::pair<const char*, P_KorvidValuePtr (*)()>>;
bool P_KorvidRegisterValue(PyObject* module, PyType_Spec* spec, PyTypeObject*& store,
                           P_KorvidValueConstants constants = {});
#define P_KORVID_REGISTER_VALUE(Name, Spec, ...)                                                   \
    bool P_Korvid_##Name##_Register(PyObject* module) {                                            \
        return P_KorvidRegisterValue(module, &Spec, P_KORVID_CLASS(Name), {__VA_ARGS__});  \
    }

// Scalar shape of constructor, "|O" with `initial_value`: absent or None gives
// Kind::defaultValue(), anything else Kind::decode under the path Kind::root.
template <class Kind>
PyObject* P_KorvidNewScalar(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"initial_value", nullptr};
    PyObject* initial = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O", P_KorvidKeywords(keywords), &initial))
        return nullptr;
    return P_KorvidCall([&] {
        P_KorvidValuePtr value;
        if (initial == nullptr || initial == Py_None) {
            value = Kind::defaultValue();
        } else {
            P_KorvidDecoder::Path path{Kind::root};
            value = Kind::decode(path, initial);
        }
        return P_KorvidConstructShared<Korvid::Value>(type, std::move(value));
    });
}

// Whether a runtime type is the very type given: the same object, or the same
// code and runtime id.
bool P_KorvidSameType(const Korvid::Type& expected, const Korvid::Type& actual);

// Declared and container shape, "O!|O" with Kind::keywords (the type's
// keyword, then `initial_value`): the type object must be of class
// Kind::typeClass(). Absent or None gives Kind::defaultOf(type); a value of
// the class itself must have that very type (else TypeError) and gives
// Kind::fromOwn(value, type); anything else is Kind::decode(path, object,
// type) under the path Kind::root.
template <class Kind>
PyObject* P_KorvidNewOfType(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    PyObject *typeObject = nullptr, *initial = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!|O", P_KorvidKeywords(Kind::keywords),
                                     P_KorvidClass(Kind::typeClass()), &typeObject, &initial))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        const auto& type = P_KorvidHolder<typename Kind::TypeRuntime>(typeObject);
        P_KorvidValuePtr value;
        if (initial == nullptr || initial == Py_None) {
            value = Kind::defaultOf(type);
        } else {
            const int own = P_KorvidCheck(initial, Kind::ownClass());
            if (own < 0)
                return nullptr;
            if (own == 1) {
                const auto& given = P_KorvidHolder<Korvid::Value>(initial);
                const auto givenType = given->type();
                if (!P_KorvidSameType(*type, *givenType)) {
                    PyErr_Format(PyExc_TypeError, "expect type %s for initial_value, got %s",
                                 type->representation().c_str(), givenType->representation().c_str());
                    return nullptr;
                }
                value = Kind::fromOwn(given, type);
            } else {
                P_KorvidDecoder::Path path{Kind::root};
                value = Kind::decode(path, initial, type);
            }
        }
        return P_KorvidConstructShared<Korvid::Value>(cls, std::move(value));
    });
}

// try_parse of the scalar classes: "s" with `string`; None when `parse`
// gives nothing, else a new object of the class holding `make` of it.
template <class Kind, auto parse>
PyObject* P_KorvidTryParse(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"string", nullptr};
    const char* text = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &text))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        auto parsed = parse(std::string(text));
        if (!parsed)
            Py_RETURN_NONE;
        return Kind::wrap(Kind::Runtime::make(*parsed));
    });
}
#define P_KORVID_TRY_PARSE_ROW(Kind, parse, doc)                                                   \
    P_KORVID_STATIC_METHOD("try_parse", (P_KorvidTryParse<Kind, parse>), doc)

#pragma once
// What the container value classes add to the value-class template: the
// Kind rows of the constructor of a container kind, the raisers of the
// binding's own errors, the `encoded` flag and the iterator records.

#include "P_KorvidDecoderShared.h"
#include "P_KorvidValueKind.h"

#include <cstdint>
#include <memory>
#include <string>

// Sets the Python error and leaves through the translation (NULL or −1).
[[noreturn]] void P_KorvidThrow(PyObject* kind, const char* text);
[[noreturn]] inline void P_KorvidThrowIndexError(const char* text) { P_KorvidThrow(PyExc_IndexError, text); }

// The `encoded` flag alone: keyword-only ("|$p") or, positional allowed, "|p".
bool P_KorvidParseEncoded(PyObject* args, PyObject* kwargs, bool positional, int& encoded);

// The Kind of a container class for P_KorvidNewOfType: the runtime class
// and its type class, the keyword of the type argument, the constructor's
// decoding path and the class's own decoder. A container never shares a
// given value of its class: it holds `Runtime::copy` of it.
template <class R, class T, P_KorvidClassSlot valueClass, P_KorvidClassSlot typeObject>
struct P_KorvidContainerKind {
    using Runtime = R;
    using TypeRuntime = T;
    static PyTypeObject* typeClass() { return P_KorvidClassAt(typeObject); }
    static PyTypeObject* ownClass() { return P_KorvidClassAt(valueClass); }
    static P_KorvidValuePtr fromOwn(const P_KorvidValuePtr& given, const std::shared_ptr<T>&) {
        return Runtime::cast(given)->copy();
    }
    static P_KorvidValuePtr defaultOf(const std::shared_ptr<T>& type) { return Korvid::Value::create(type); }
};

// The record an iterator holds: the container it keeps alive and where it is.
template <class Container, class Position>
struct P_KorvidIterRecord {
    std::shared_ptr<Container> container;
    Position position;
};

// An iterator's iter slot: itself.
PyObject* P_KorvidIterSelf(PyObject* self);

#define P_KORVID_ENCODED_DOC "\n\nencoded=False returns a Value rather than a native object."
// The leading rows of the classes whose method table lists type_code, type,
// representation, description and hash first (the common description).
#define P_KORVID_VALUE_TEXT_ROWS(Kind, representationText)                                         \
    P_KORVID_VALUE_TYPE_ROWS(Kind), P_KORVID_VALUE_REPRESENTATION_ROW(Kind, representationText),   \
        P_KORVID_VALUE_DESCRIPTION_ROW(Kind, P_KORVID_VALUE_DESCRIPTION_DOC), P_KORVID_VALUE_HASH_ROW(Kind)
#define P_KORVID_VALUE_SPEC_FLAGS(Name, flags, slots)                                              \
    PyType_Spec spec = {"korvid." #Name, sizeof(P_KorvidShared<Korvid::Value>), 0, flags, slots};
#define P_KORVID_VALUE_SPEC(Name, slots) P_KORVID_VALUE_SPEC_FLAGS(Name, 0, slots)

// The rich comparison of the any and variant classes: a native object is
// deduced without a type (path "compare"); one that cannot be is unequal
// to self and unordered (NotImplemented).
PyObject* P_KorvidRichCompareDeduced(const P_KorvidValuePtr& self, PyObject* other, int op);

// Members that read or do one thing of the runtime value, named by the
// member function: a size, a truth value, a type, an action without result.
template <class Kind, auto member>
PyObject* P_KorvidValueSize(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::sizeToPython(((*P_KorvidValueKind<Kind>::shared(self)).*member)()); });
}
template <class Kind, auto member>
PyObject* P_KorvidValueBool(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_KorvidBool(((*P_KorvidValueKind<Kind>::shared(self)).*member)()); });
}
template <class Kind, auto member>
PyObject* P_KorvidValueType(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::wrapType(((*P_KorvidValueKind<Kind>::shared(self)).*member)()); });
}
template <class Kind, auto member>
PyObject* P_KorvidValueString(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::stringToPython(((*P_KorvidValueKind<Kind>::shared(self)).*member)()); });
}
template <class Kind, auto member>
PyObject* P_KorvidValueAction(PyObject* self, PyObject*) {
    return P_KorvidCall([&] {
        ((*P_KorvidValueKind<Kind>::shared(self)).*member)();
        Py_RETURN_NONE;
    });
}

// The length slot: the runtime value's size().
template <class Kind>
Py_ssize_t P_KorvidValueLength(PyObject* self) {
    return P_KorvidCallInt([&] { return static_cast<Py_ssize_t>(P_KorvidValueKind<Kind>::shared(self)->size()); });
}

// The item slot of the indexed containers: an index still negative after
// the interpreter added the length is refused with the class's own text;
// the runtime's at(i) answers the rest, handed out as Kind::item gives it.
template <class Kind, const char* negative>
PyObject* P_KorvidValueItem(PyObject* self, Py_ssize_t index) {
    return P_KorvidCall([&] {
        if (index < 0)
            P_KorvidThrowIndexError(negative);
        return Kind::item(P_KorvidValueKind<Kind>::shared(self)->at(static_cast<uint64_t>(index)));
    });
}

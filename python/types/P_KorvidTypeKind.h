#pragma once
// What the type-kind classes share: type_code, runtime_id, representation,
// description, repr, the rich comparison and the static cast. A class names
// its runtime object through a `Kind` with
//   static std::shared_ptr<Runtime> runtime(PyObject* self);
// and, for cast, `Runtime::cast` and `static PyObject* wrap(std::shared_ptr<Runtime>&&)`.

#include "P_Korvid.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_NameSpace.h"
#include "Korvid_Type.h"

#include <vector>

// Three-way order of two runtime types, 0 less, 1 equal, 2 greater: the same
// object is equal, then the codes, then the runtime ids.
int P_KorvidCompareTypes(const Korvid::Type& left, const Korvid::Type& right);
// The rich comparison of a type object against any object.
PyObject* P_KorvidRichCompareType(const std::shared_ptr<Korvid::Type>& left, PyObject* other, int op);

// The six rich comparisons of two values that `<` orders and `==` equates.
template <class T>
PyObject* P_KorvidCompareOrdered(const T& left, const T& right, int op) {
    switch (op) {
    case Py_LT: return P_KorvidBool(left < right);
    case Py_LE: return P_KorvidBool(left < right || left == right);
    case Py_EQ: return P_KorvidBool(left == right);
    case Py_NE: return P_KorvidBool(!(left == right));
    case Py_GT: return P_KorvidBool(right < left);
    default: return P_KorvidBool(right < left || left == right);
    }
}

// Parses the keyword-only `namespace` ("|$O!", or "|O!" when positional is
// allowed) and runs `text` on the name space given, or on none.
template <class Text>
PyObject* P_KorvidTextInNameSpace(PyObject* args, PyObject* kwargs, bool positional, Text&& text) {
    static const char* keywords[] = {"namespace", nullptr};
    PyObject* nameSpace = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, positional ? "|O!" : "|$O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(NameSpace)), &nameSpace))
        return nullptr;
    return P_KorvidCall([&] {
        const Korvid::NameSpace* given = nameSpace ? &P_KorvidValue<Korvid::NameSpace>(nameSpace) : nullptr;
        return P_Korvid::stringToPython(text(given));
    });
}

template <class Kind>
struct P_KorvidTypeKind {
    static PyObject* typeCode(PyObject* self, PyObject*) {
        return P_KorvidCall([&] {
            return P_Korvid::typeCodeToPython(static_cast<uint8_t>(Kind::runtime(self)->typeCode()));
        });
    }
    static PyObject* runtimeId(PyObject* self, PyObject*) {
        return P_KorvidCall([&] { return P_Korvid::wrapUUId(Kind::runtime(self)->runtimeId()); });
    }
    static PyObject* representationWith(PyObject* self, PyObject* args, PyObject* kwargs, bool positional) {
        return P_KorvidTextInNameSpace(args, kwargs, positional, [&](const Korvid::NameSpace* nameSpace) {
            auto type = Kind::runtime(self);
            return nameSpace ? type->representationIn(*nameSpace) : type->representation();
        });
    }
    static PyObject* representation(PyObject* self, PyObject* args, PyObject* kwargs) {
        return representationWith(self, args, kwargs, false);
    }
    static PyObject* description(PyObject* self, PyObject* args, PyObject* kwargs) {
        return P_KorvidTextInNameSpace(args, kwargs, false, [&](const Korvid::NameSpace* nameSpace) {
            auto type = Kind::runtime(self);
            return nameSpace ? type->descriptionIn(*nameSpace) : type->description();
        });
    }
    static PyObject* typeName(PyObject* self, PyObject*) {
        return P_KorvidCall([&] { return P_Korvid::wrapTypeName(Kind::runtime(self)->typeName()); });
    }
    static PyObject* repr(PyObject* self) {
        return P_KorvidCall([&] { return P_Korvid::stringToPython(Kind::runtime(self)->representation()); });
    }
    static PyObject* richCompare(PyObject* self, PyObject* other, int op) {
        return P_KorvidCall([&] { return P_KorvidRichCompareType(Kind::runtime(self), other, op); });
    }
    static PyObject* cast(PyObject*, PyObject* args, PyObject* kwargs) {
        static const char* keywords[] = {"type", nullptr};
        PyObject* object = nullptr;
        if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
            return nullptr;
        auto type = P_Korvid::requireType(object);
        if (type == nullptr)
            return nullptr;
        return P_KorvidCall([&] { return Kind::wrap(Kind::Runtime::cast(type)); });
    }
};

// Method-table rows of the shared methods, with the docstrings that all
// classes use.
#define P_KORVID_TYPE_CODE_DOC "type_code($self)\n--\n\nReturn the TypeCode saying which kind of type this is."
#define P_KORVID_RUNTIME_ID_DOC "runtime_id($self)\n--\n\nReturn the uuid assigned by the runtime."
#define P_KORVID_TYPE_METHOD_ROWS(Kind)                                                            \
    {"type_code", P_KorvidTypeKind<Kind>::typeCode, METH_NOARGS, P_KORVID_TYPE_CODE_DOC},          \
        {"runtime_id", P_KorvidTypeKind<Kind>::runtimeId, METH_NOARGS, P_KORVID_RUNTIME_ID_DOC}
#define P_KORVID_TEXT_METHOD(name, function, doc)                                                  \
    {name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function)),                  \
     METH_VARARGS | METH_KEYWORDS, doc}
#define P_KORVID_STATIC_METHOD(name, function, doc)                                                \
    {name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function)),                  \
     METH_VARARGS | METH_KEYWORDS | METH_STATIC, doc}
#define P_KORVID_DECLARED_REPRESENTATION_DOC                                                       \
    "representation($self, *, namespace=None)\n--\n\nReturn the name the type was declared under, "   \
    "qualified against namespace \u2014\nthe global namespace when it is None."
#define P_KORVID_DECLARED_DESCRIPTION_DOC                                                          \
    "description($self, *, namespace=None)\n--\n\nReturn the same as representation(): the declared " \
    "name, qualified against\nnamespace."
#define P_KORVID_TYPE_NAME_DOC                                                                     \
    "type_name($self)\n--\n\nReturn the TypeName: the namespace and the name the type was declared\nunder."

// A class whose objects share one runtime type of class Runtime.
template <class R>
struct P_KorvidSharedKind {
    using Runtime = R;
    static const std::shared_ptr<Runtime>& runtime(PyObject* self) { return P_KorvidHolder<Runtime>(self); }
};

// Accessors that read one member of the runtime type.
template <class Kind, auto member>
PyObject* P_KorvidTypeAccessor(PyObject* self, PyObject*) {
    return P_KorvidCall([&] {
        std::shared_ptr<Korvid::Type> type = ((*Kind::runtime(self)).*member)();
        return P_Korvid::wrapType(type);
    });
}
template <class Kind, auto member>
PyObject* P_KorvidBoolAccessor(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_KorvidBool(((*Kind::runtime(self)).*member)()); });
}
template <class Kind, auto member>
PyObject* P_KorvidSizeAccessor(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::sizeToPython(((*Kind::runtime(self)).*member)()); });
}
template <class Kind, auto member>
PyObject* P_KorvidStringAccessor(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::stringToPython(((*Kind::runtime(self)).*member)()); });
}

// Allocates the object through the class, then stores what `make` gives; when
// `make` throws, the half-built object (its holder still empty) is released
// and no object is returned.
template <class T, class Make>
PyObject* P_KorvidAllocateThenMake(PyTypeObject* type, Make&& make) {
    PyObject* object = type->tp_alloc(type, 0);
    if (object == nullptr)
        return nullptr;
    try {
        std::shared_ptr<T> made = make();
        reinterpret_cast<P_KorvidShared<T>*>(object)->holder = new std::shared_ptr<T>(std::move(made));
    } catch (...) {
        Py_DECREF(object);
        throw;
    }
    return object;
}

// The constructor of the classes built from one element type.
template <class Kind>
PyObject* P_KorvidNewOfElementType(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"element_type", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    auto element = P_Korvid::requireType(object);
    if (element == nullptr)
        return nullptr;
    return P_KorvidCall([&] {
        return P_KorvidAllocateThenMake<typename Kind::Runtime>(type, [&] { return Kind::Runtime::make(element); });
    });
}

// New korvid.TypeStructureField objects sharing the fields, in order.
PyObject* P_KorvidFieldList(const std::vector<std::shared_ptr<Korvid::TypeStructureField>>& fields);

// A new list of wrapped types, in order.
PyObject* P_KorvidTypeList(const std::vector<std::shared_ptr<Korvid::Type>>& types);

// The constructor of tuple and variant types: a sequence of korvid types
// (`notSequence` is the TypeError text for anything else, `%s` the
// argument's type name); `make` builds the runtime type from them.
template <class Runtime>
PyObject* P_KorvidNewOfTypes(PyTypeObject* type, PyObject* args, PyObject* kwargs, const char* notSequence,
                             bool atLeastOne) {
    static const char* keywords[] = {"types", nullptr};
    PyObject* sequence = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &sequence))
        return nullptr;
    if (!PySequence_Check(sequence)) {
        PyErr_Format(PyExc_TypeError, notSequence, Py_TYPE(sequence)->tp_name);
        return nullptr;
    }
    const Py_ssize_t count = PySequence_Length(sequence);
    if (count < 0)
        return nullptr;
    if (atLeastOne && count == 0) {
        PyErr_SetString(PyExc_TypeError, "variant requires at least one type");
        return nullptr;
    }
    std::vector<std::shared_ptr<Korvid::Type>> members;
    members.reserve(static_cast<std::size_t>(count));
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* item = PySequence_GetItem(sequence, i);
        if (item == nullptr)
            return nullptr;
        auto member = P_Korvid::requireType(item);
        Py_DECREF(item);
        if (member == nullptr)
            return nullptr;
        members.push_back(std::move(member));
    }
    return P_KorvidCall([&] {
        return P_KorvidAllocateThenMake<Runtime>(type, [&] { return Runtime::make(std::move(members)); });
    });
}

// The slots every type-kind class of the shared layout has.
#define P_KORVID_TYPE_KIND_SLOTS(Name, Kind)                                                       \
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_##Name##_Dealloc)},                           \
        {Py_tp_repr, reinterpret_cast<void*>(P_KorvidTypeKind<Kind>::repr)}, {                     \
        Py_tp_richcompare, reinterpret_cast<void*>(P_KorvidTypeKind<Kind>::richCompare)            \
    }
#define P_KORVID_SHARED_SPEC(Name, flags, slots)                                                   \
    PyType_Spec spec = {"korvid." #Name, sizeof(P_KorvidShared<void>), 0, flags, slots};

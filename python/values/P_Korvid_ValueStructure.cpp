// The Python class korvid.ValueStructure: struct values, seamless with a Python dict of fields.
#include "P_KorvidContainer.h"
#include "P_KorvidValueCycle.h"

#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_ValueStructure.h"

#include <stdexcept>
#include <vector>

P_KORVID_VALUE_FAMILY(ValueStructure)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::ValueStructure;
using StructurePtr = std::shared_ptr<ValueStructure>;

// Hooks for the shared constructor and table macros. Field access is not part of it: the functions
// below handle that themselves.
struct Kind : P_KorvidContainerKind<ValueStructure, Korvid::TypeStructure, P_KORVID_CLASS_SLOT(ValueStructure),
                                    P_KORVID_CLASS_SLOT(TypeStructure)> {
    static constexpr const char* root = "P_Korvid_ValueStructure.tp_new";
    static constexpr const char* keywords[] = {"type_structure", "initial_value", nullptr};
    static P_KorvidValuePtr decode(P_KorvidDecoder::Path& path, PyObject* object, const std::shared_ptr<TypeRuntime>& type) {
        return P_KorvidDecoder::decodeStructure(path, object, type);
    }
    static PyObject* wrap(P_KorvidValuePtr&& structure) { return P_Korvid_ValueStructure_New(std::move(structure)); }
};
using Common = P_KorvidValueKind<Kind>;

StructurePtr structureOf(PyObject* self) { return Common::shared(self); }

// A field value about to be stored: converted, and never one that holds the structure.
P_KorvidValuePtr storedOf(const ValueStructure& structure, const Korvid::TypeStructureField& field, PyObject* object) {
    // The conversion comes first because the cycle test needs the converted value. Either step can
    // throw, and both run before the structure is changed.
    return P_KorvidRefuseCycle(structure, P_Korvid::checkValue(object, field.type()));
}

PyObject* set(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"field_name", "value", nullptr};
    const char* name = nullptr;
    PyObject* object = nullptr;
    // The "s" format refuses a name with an embedded NUL and yields a pointer into the Python
    // string, which must not be freed and is good as long as the arguments live.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "sO", P_KorvidKeywords(keywords), &name, &object))
        return nullptr;
    // The return type is spelled out because the body returns both nullptr and object pointers,
    // from which a lambda cannot deduce one type.
    return P_KorvidCall([&]() -> PyObject* {
        auto structure = structureOf(self);
        auto field = structure->typeStructure()->query(name);
        // An unknown field is an IndexError here, set directly as a Python error and signalled by
        // the null return. Attribute assignment treats unknown names differently, see
        // setAttribute.
        if (field == nullptr) {
            PyErr_Format(PyExc_IndexError, "field '%s' is not defined in structure '%s'.", name,
                         structure->typeStructure()->representation().c_str());
            return nullptr;
        }
        structure->set(name, storedOf(*structure, *field, object));
        Py_RETURN_NONE;
    });
}

PyObject* at(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"field_name", "encoded", nullptr};
    const char* name = nullptr;
    int encoded = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s|$p", P_KorvidKeywords(keywords), &name, &encoded))
        return nullptr;
    // The name is not looked up first; an unknown field is left to ValueStructure::at.
    return P_KorvidCall([&] { return P_Korvid::valueToPython(structureOf(self)->at(name), encoded != 0); });
}

PyObject* dir(PyObject* self, PyObject*) {
    // Kept by hand. A method added to the table below shows up in dir() only if its name is added
    // here too.
    static const std::vector<const char*> members{"type", "representation", "description", "hash", "type_structure",
                                                  "cast", "copy",           "set",         "at"};
    return P_KorvidCall([&]() -> PyObject* {
        // Built on the first call and then kept for the life of the process, so its reference is
        // never given back.
        static PyObject* fixed = P_KorvidCall([] {
            return P_Korvid::listToPython(members, [](const char* name) { return PyUnicode_FromString(name); });
        });
        if (fixed == nullptr)
            return nullptr;
        // A fresh copy for each call, because the list is appended to and sorted below. Working on
        // the fixed list would leave the fields of one structure type in the answers for all
        // others. For a struct with two fields the copy grows from 9 names to 11.
        P_KorvidRef names(PySequence_List(fixed));
        for (const auto& field : structureOf(self)->typeStructure()->fields()) {
            P_KorvidRef name(P_Korvid::stringToPython(field->name()));
            // PyList_Append takes a reference of its own, so the one held by name can be dropped
            // at the end of each round.
            if (PyList_Append(names.checked(), name.checked()) != 0)
                return nullptr;
        }
        if (PyList_Sort(names.get()) != 0)
            return nullptr;
        // names gives up its reference on leaving the scope, so the caller needs a new one.
        return Py_NewRef(names.get());
    });
}

// The field an attribute name names, or none; the name is read with its
// full length, so a name holding a NUL names no field.
std::shared_ptr<Korvid::TypeStructureField> fieldNamed(const ValueStructure& structure, PyObject* name) {
    if (!PyUnicode_Check(name)) {
        PyErr_Format(PyExc_TypeError, "attrib must be str, not %s", Py_TYPE(name)->tp_name);
        // Carries the Python error just set out through the C++ callers, up to the enclosing
        // P_KorvidCall or P_KorvidCallInt.
        P_KorvidThrowPythonError();
    }
    Py_ssize_t size = 0;
    // The buffer belongs to the str object and must not be freed; it is copied into a std::string
    // below.
    const char* text = PyUnicode_AsUTF8AndSize(name, &size);
    if (text == nullptr) {
        PyErr_Clear();
        throw std::invalid_argument("the attribute name has no UTF-8 form");
    }
    return structure.typeStructure()->query(std::string(text, static_cast<std::size_t>(size)));
}

// Runs for every attribute read, method lookups included. Fields win over methods: with a field
// called copy, s.copy is the field's value and no longer the method.
PyObject* getAttribute(PyObject* self, PyObject* name) {
    return P_KorvidCall([&] {
        auto structure = structureOf(self);
        // An attribute read has no way to pass the encoded flag; at() is the way to choose.
        if (auto field = fieldNamed(*structure, name))
            return P_Korvid::valueToPythonEncoded(structure->at(field->name()));
        // Any name that is not a field takes the normal route, which finds the methods and raises
        // AttributeError for unknown names. Without it s.set or s.at could not be reached.
        return PyObject_GenericGetAttr(self, name);
    });
}

// The interpreter uses this one slot for both s.x = v and del s.x; a deletion arrives with a null
// object. The result is 0 on success and -1 with an error set.
int setAttribute(PyObject* self, PyObject* name, PyObject* object) {
    return P_KorvidCallInt([&] {
        auto structure = structureOf(self);
        auto field = fieldNamed(*structure, name);
        // Names that are not fields follow the interpreter's generic rules, for assignment and
        // deletion alike.
        if (field == nullptr)
            return PyObject_GenericSetAttr(self, name, object);
        // Every field always holds a value.
        if (object == nullptr) {
            // The null test has to stand before storedOf, which passes the object on to be
            // converted.
            PyErr_Format(PyExc_TypeError, "the field '%s' cannot be deleted", field->name().c_str());
            return -1;
        }
        // Goes through storedOf just as set() does, so both ways of writing a field apply the same
        // type check and cycle test.
        structure->set(field->name(), storedOf(*structure, *field, object));
        return 0;
    });
}

PyMethodDef methods[] = {
    P_KORVID_VALUE_TEXT_ROWS(Kind, "Return the value written out: the fields between braces, comma\nseparated."),
    P_KORVID_VALUE_COPY_ROW(Kind),
    {"type_structure", P_KorvidValueType<Kind, &ValueStructure::typeStructure>, METH_NOARGS, "type_structure($self)\n--\n\nReturn the type struct."},
    P_KORVID_VALUE_CAST_ROW(Kind, "a struct"),
    P_KORVID_TEXT_METHOD("set", set, "set($self, field_name, value)\n--\n\nWrite value into the field called field_name."),
    P_KORVID_TEXT_METHOD("at", at,
                         "at($self, field_name, *, encoded=True)\n--\n\nReturn the value of the field called "
                         "field_name." P_KORVID_ENCODED_DOC),
    {"__dir__", dir, METH_NOARGS, "__dir__($self)\n--\n\nReturn the list of field's names."},
    {nullptr, nullptr, 0, nullptr},
};

// The two attribute slots replace the generic ones, which is why both functions fall back to the
// generic calls themselves.
PyType_Slot slots[] = {
    P_KORVID_VALUE_SLOTS(ValueStructure, Kind),
    {Py_tp_doc, const_cast<char*>("ValueStructure(type_structure [, initial_value])\n--\n\nA value of type struct. "
                                  "Seamless with a Python dict[str, object].\n\nOr use Value.create(type_structure [, "
                                  "initial_value]).")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewOfType<Kind>)},
    {Py_tp_methods, methods},
    {Py_tp_getattro, reinterpret_cast<void*>(getAttribute)},
    {Py_tp_setattro, reinterpret_cast<void*>(setAttribute)},
    {0, nullptr},
};

P_KORVID_VALUE_SPEC(ValueStructure, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER_VALUE(ValueStructure, KORVID_UNITY_ID::spec)

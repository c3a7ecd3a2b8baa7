// The Python class korvid.ValueEnumeration: enum values, seamless with a Python str.
#include "P_KorvidValueKind.h"

#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationCase.h"
#include "Korvid_ValueEnumeration.h"

P_KORVID_VALUE_FAMILY(ValueEnumeration)

namespace {
namespace KORVID_UNITY_ID {

// Unlike the scalar kinds, this one describes a value that needs its type first, so it serves
// P_KorvidNewOfType. That constructor needs the class of the type argument, the class of the value
// itself, and separate functions for a missing initial value, an existing enumeration value and
// any other object.
struct Kind {
    using Runtime = Korvid::ValueEnumeration;
    using TypeRuntime = Korvid::TypeEnumeration;
    static constexpr const char* root = "P_Korvid_ValueEnumeration.tp_new";
    // The order is the positional order of the constructor: the type comes first and the initial
    // value may be left out.
    static constexpr const char* keywords[] = {"type_enumeration", "initial_value", nullptr};
    static PyTypeObject* typeClass() { return P_KORVID_CLASS(TypeEnumeration); }
    static PyTypeObject* ownClass() { return P_KORVID_CLASS(ValueEnumeration); }
    static PyObject* wrap(P_KorvidValuePtr&& value) { return P_Korvid_ValueEnumeration_New(std::move(value)); }
    // Passing no case leaves the choice to the runtime, which takes the first one.
    static P_KorvidValuePtr defaultOf(const std::shared_ptr<TypeRuntime>& type) {
        return Korvid::ValueEnumeration::make(type);
    }
    // Enumeration values are immutable: one of the same type is shared.
    static P_KorvidValuePtr fromOwn(const P_KorvidValuePtr& value, const std::shared_ptr<TypeRuntime>&) {
        return value;
    }
    // The type is passed along because a Python str such as "red" does not say which enumeration
    // it belongs to.
    static P_KorvidValuePtr decode(P_KorvidDecoder::Path& path, PyObject* object,
                                   const std::shared_ptr<TypeRuntime>& type) {
        return P_KorvidDecoder::decodeEnumeration(path, object, type);
    }
};
using Common = P_KorvidValueKind<Kind>;

PyObject* name(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::stringToPython(Common::value(self).caseName()); });
}

PyObject* index(PyObject* self, PyObject*) {
    // The index is converted as an unsigned 8-bit number, so it lies between 0 and 255.
    return P_KorvidCall([&] { return P_Korvid::uint8ToPython(Common::value(self).caseIndex()); });
}

PyObject* typeEnumeration(PyObject* self, PyObject*) {
    return P_KorvidCall([&] {
        // A pointer of its own, which can be moved into the new wrapper while the value keeps its
        // reference to the type.
        std::shared_ptr<Korvid::TypeEnumeration> type = Common::value(self).typeEnumeration();
        return P_Korvid_TypeEnumeration_New(std::move(type));
    });
}

// A bare case name only: neither a leading point nor a qualifier.
PyObject* tryParse(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"string", "type_enumeration", nullptr};
    const char* text = nullptr;
    PyObject* typeObject = nullptr;
    // The type is checked here, so a wrong class raises TypeError; only an unknown case name leads
    // to None.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "sO!", P_KorvidKeywords(keywords), &text,
                                     P_KorvidClass(P_KORVID_CLASS(TypeEnumeration)), &typeObject))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        // A reference to the pointer inside the Python type object, which args keeps alive during
        // the call.
        const auto& type = P_KorvidHolder<Korvid::TypeEnumeration>(typeObject);
        // With the cases red and green, "green" finds its case, while ".green" and "Color.green"
        // find nothing and give None. The written-out form of a value has the leading dot, so it
        // must be stripped before the text is passed back in.
        auto found = type->query(text);
        if (found == nullptr)
            Py_RETURN_NONE;
        // The type is passed without a move because the Python type object still owns that
        // pointer; the case found is local and can be given away.
        return Kind::wrap(Korvid::ValueEnumeration::make(type, std::move(found)));
    });
}

// try_parse is static because it needs no existing value: the enumeration comes in as an argument.
// The empty row ends the table, so new methods go above it.
PyMethodDef methods[] = {
    P_KORVID_VALUE_ROWS(Kind, "Return the value written out: the case name preceded by a dot, as .name.", "an enum"),
    {"type_enumeration", typeEnumeration, METH_NOARGS, "type_enumeration($self)\n--\n\nReturn the type enum."},
    P_KORVID_STATIC_METHOD("try_parse", tryParse,
                           "try_parse($self, string, type_enumeration)\n--\n\nReturn string parsed as a case of "
                           "type_enumeration, or None if it names\nnone."),
    {"name", name, METH_NOARGS, "name($self)\n--\n\nReturn the name of the enumeration case."},
    {"index", index, METH_NOARGS, "index($self)\n--\n\nReturn the index."},
    {nullptr, nullptr, 0, nullptr},
};

// The constructor slot uses the template for values that need a type, not the scalar one, so
// ValueEnumeration() without a type is an error.
PyType_Slot slots[] = {
    P_KORVID_VALUE_SLOTS(ValueEnumeration, Kind),
    {Py_tp_doc, const_cast<char*>("ValueEnumeration(type_enumeration [, initial_value])\n--\n\nA value of type enum. "
                                  "Seamless with a Python str.\n\nOr use Value.create(type_enumeration [, "
                                  "initial_value]).\nIf the initial_value is not specified, the first enum case is "
                                  "used.")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewOfType<Kind>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(ValueEnumeration, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER_VALUE(ValueEnumeration, KORVID_UNITY_ID::spec)

// The Python class korvid.TypeStructure: struct types and their fields.
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"

// Precedes Kind because wrap uses P_Korvid_TypeStructure_New, which must be declared by then.
P_KORVID_SHARED_FAMILY(TypeStructure, Korvid::TypeStructure)

namespace {
namespace KORVID_UNITY_ID {

// Binds the shared templates to Korvid::TypeStructure; fields and field below also reach the C++
// type through its runtime().
struct Kind : P_KorvidSharedKind<Korvid::TypeStructure> {
    static PyObject* wrap(std::shared_ptr<Runtime>&& type) { return P_Korvid_TypeStructure_New(std::move(type)); }
};
using Common = P_KorvidTypeKind<Kind>;

// The second parameter is there only because METH_NOARGS functions have that signature; CPython
// passes null in it. P_KorvidFieldList is the same helper the struct descriptor uses for its own
// fields.
PyObject* fields(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_KorvidFieldList(Kind::runtime(self)->fields()); });
}

// query and check: the field of that name; query gives None for none.
template <bool required>
PyObject* field(PyObject* self, PyObject* args, PyObject* kwargs) {
    // One name for the one "s" in the format, then the null that ends the list. The two must be
    // changed together.
    static const char* keywords[] = {"field_name", nullptr};
    // Borrowed from the Python string, so it is good only while the arguments live, which covers
    // this call. The "s" format refuses None and strings with an embedded null character.
    const char* name = nullptr;
    // On failure the parser has already set the Python error, so returning nullptr is all that is
    // left to do.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &name))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        const auto& type = Kind::runtime(self);
        // The template argument picks the lookup at compile time, so the two Python methods differ
        // in this line alone. Asked for a name the struct lacks, query answers null, which becomes
        // None below.
        auto found = required ? type->check(name) : type->query(name);
        if (found == nullptr)
            Py_RETURN_NONE;
        // The local pointer is not needed again, so its reference moves into the Python field
        // object.
        return P_Korvid_TypeStructureField_New(std::move(found));
    });
}

// query and check are the two instances of field, with false and true. Swapping them would still
// compile but would exchange returning None and raising.
PyMethodDef methods[] = {
    P_KORVID_TYPE_METHOD_ROWS(Kind),
    P_KORVID_TEXT_METHOD("representation", Common::representation, P_KORVID_DECLARED_REPRESENTATION_DOC),
    P_KORVID_TEXT_METHOD("description", Common::description,
                         "description($self, *, namespace=None)\n--\n\nReturn the struct spelled out: its fields, then "
                         "its name.\nEach field appears as name:type with its default when it has one, in\nbraces. "
                         "namespace qualifies the names."),
    {"type_name", Common::typeName, METH_NOARGS, P_KORVID_TYPE_NAME_DOC},
    {"documentation", P_KorvidStringAccessor<Kind, &Korvid::TypeStructure::documentation>, METH_NOARGS,
     "documentation($self)\n--\n\nReturn the doc comment written on the type where it was declared."},
    {"fields", fields, METH_NOARGS, "fields($self)\n--\n\nReturn the list of fields."},
    P_KORVID_STATIC_METHOD("cast", Common::cast, "cast($self, type)\n--\n\nReturn a type struct or raise."),
    P_KORVID_TEXT_METHOD("query", field<false>,
                         "query($self, field_name)\n--\n\nReturn the field called field_name, or None if the struct "
                         "has none."),
    P_KORVID_TEXT_METHOD("check", field<true>,
                         "check($self, field_name)\n--\n\nReturn the field called field_name, or raise if the struct "
                         "has none."),
    {"is_compact", P_KorvidBoolAccessor<Kind, &Korvid::TypeStructure::isCompact>, METH_NOARGS,
     "is_compact($self)\n--\n\nReturn True the type is compact."},
    {nullptr, nullptr, 0, nullptr},
};

// There is no Py_tp_new here, in keeping with the flag passed to the spec below.
PyType_Slot slots[] = {
    P_KORVID_TYPE_KIND_SLOTS(TypeStructure, Kind),
    {Py_tp_doc, const_cast<char*>("A struct type.\n\nNote: Not directly instantiable.")},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// With this flag, calling the class from Python raises TypeError; instances come from the C++
// side, for example through wrap.
P_KORVID_SHARED_SPEC(TypeStructure, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(TypeStructure, KORVID_UNITY_ID::spec, P_KORVID_CLASS(Type))

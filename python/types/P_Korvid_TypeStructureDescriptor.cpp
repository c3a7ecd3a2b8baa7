/*
 * Lets Python code describe a struct, field by field, before the struct type itself exists. The
 * constructor takes the name and an optional documentation text, and add_field then extends the
 * same runtime descriptor in place, taking either a type or a value for each field. Both branches
 * of add_field end in an overload of the runtime's addField, one for values and one for types. The
 * read methods go straight to that shared runtime object, so they show whatever has been added up
 * to the moment of the call.
 */
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_Value.h"

P_KORVID_SHARED_FAMILY(TypeStructureDescriptor, Korvid::TypeStructureDescriptor)

namespace {
namespace KORVID_UNITY_ID {

using Kind = P_KorvidSharedKind<Korvid::TypeStructureDescriptor>;

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    // Matches the format "s|$s": name is required, while documentation is optional and, because of
    // the $, accepted by keyword only.
    static const char* keywords[] = {"name", "documentation", nullptr};
    const char* name = nullptr;
    const char* documentation = "";
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s|$s", P_KorvidKeywords(keywords), &name, &documentation))
        return nullptr;
    return P_KorvidCall([&] {
        // The inner lambda captures name and documentation by reference, and both point into
        // Python strings, so it has to run before construct returns.
        return P_KorvidAllocateThenMake<Korvid::TypeStructureDescriptor>(
            type, [&] { return Korvid::TypeStructureDescriptor::make(name, documentation); });
    });
}

// A value gives the field its type and, unless it is the type's default,
// its default; anything else must be a type.
PyObject* addField(PyObject* self, PyObject* args, PyObject* kwargs) {
    // Here documentation may also be given by position, since "sO|s" has no $ marker.
    static const char* keywords[] = {"field_name", "type_or_value", "documentation", nullptr};
    const char* name = nullptr;
    // A borrowed reference from the "O" format: it is not released here and any object gets
    // through, so the kind is checked below.
    PyObject* typeOrValue = nullptr;
    const char* documentation = "";
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "sO|s", P_KorvidKeywords(keywords), &name, &typeOrValue,
                                     &documentation))
        return nullptr;
    // Values are tried first, because requireType turns down whatever is not a type. A null result
    // from unwrapValue only means "not a value", so it must leave no Python error pending when the
    // code moves on.
    if (auto value = P_Korvid::unwrapValue(typeOrValue)) {
        return P_KorvidCall([&] {
            Kind::runtime(self)->addField(name, value, documentation);
            Py_RETURN_NONE;
        });
    }
    // Returning nullptr afterwards relies on requireType having raised, as CPython expects an
    // error to be set whenever a call yields null.
    auto type = P_Korvid::requireType(typeOrValue);
    if (type == nullptr)
        return nullptr;
    return P_KorvidCall([&] {
        // The pointer type chooses the overload: a type sets no default, unlike the value branch
        // above.
        Kind::runtime(self)->addField(name, type, documentation);
        Py_RETURN_NONE;
    });
}

PyObject* fields(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_KorvidFieldList(Kind::runtime(self)->fields()); });
}

// The repr and description: the field list and the name as given.
constexpr auto description = P_KorvidStringAccessor<Kind, &Korvid::TypeStructureDescriptor::description>;

// description appears here and in the repr slot, both from the one constant, so the two texts
// cannot drift apart.
PyMethodDef methods[] = {
    {"name", P_KorvidStringAccessor<Kind, &Korvid::TypeStructureDescriptor::name>, METH_NOARGS,
     "name($self)\n--\n\nReturn the name the struct will be created under."},
    {"documentation", P_KorvidStringAccessor<Kind, &Korvid::TypeStructureDescriptor::documentation>, METH_NOARGS,
     "documentation($self)\n--\n\nReturn the doc comment written on the struct where it was declared."},
    P_KORVID_TEXT_METHOD("add_field", addField,
                         "add_field($self, field_name, type_or_value, documentation=None)\n--\n\nAdd a field called "
                         "field_name to the struct being described.\n\ntype_or_value is either the field type, or a "
                         "value whose type it takes.\n\ndocumentation is carried onto the field."),
    {"fields", fields, METH_NOARGS, "fields($self)\n--\n\nReturn the list of fields."},
    {"description", description, METH_NOARGS,
     "description($self)\n--\n\nReturn the description of the type, identical here to representation()."},
    {nullptr, nullptr, 0, nullptr},
};

// A repr slot takes one argument but the accessor takes two, so a small lambda fills in the unused
// one with null. The unary plus turns the lambda into a plain function pointer, which
// reinterpret_cast needs.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("TypeStructureDescriptor(name, *, documentation=None)\n--\n\nDescribes the fields a "
                                  "struct will be created with.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_TypeStructureDescriptor_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(+[](PyObject* self) { return description(self, nullptr); })},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(TypeStructureDescriptor, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

// Passes nullptr where the type classes pass P_KORVID_CLASS(Type): a descriptor is not itself a
// type.
P_KORVID_REGISTER(TypeStructureDescriptor, KORVID_UNITY_ID::spec, nullptr)

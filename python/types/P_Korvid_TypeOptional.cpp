// The Python class korvid.TypeOptional: optional types and the type they wrap.
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeOptional.h"

// Stands at global scope, ahead of the unnamed namespace, because the Kind below already calls
// P_Korvid_TypeOptional_New.
P_KORVID_SHARED_FAMILY(TypeOptional, Korvid::TypeOptional)

namespace {
namespace KORVID_UNITY_ID {

// Ties the shared type-kind templates to Korvid::TypeOptional. Common and the accessors in the
// table take this struct as their parameter, so the class needs no method bodies of its own beyond
// wrap.
struct Kind : P_KorvidSharedKind<Korvid::TypeOptional> {
    // The caller gives up its reference here: the pointer is moved on into the new Python object
    // and must not be relied on afterwards.
    static PyObject* wrap(std::shared_ptr<Runtime>&& type) { return P_Korvid_TypeOptional_New(std::move(type)); }
};
using Common = P_KorvidTypeKind<Kind>;

// CPython keeps pointers into this table while the class lives, so it has static storage, and the
// all-null row marks its end. cast is a static method and is called on the class, without an
// instance.
PyMethodDef methods[] = {
    P_KORVID_TYPE_METHOD_ROWS(Kind),
    P_KORVID_TEXT_METHOD("representation", Common::representation,
                         "representation($self, *, namespace=None)\n--\n\nReturn the type written out as "
                         "optional<element_type>, with the names\nqualified against namespace \u2014 the global "
                         "namespace when it is None."),
    P_KORVID_TEXT_METHOD("description", Common::description,
                         "description($self, *, namespace=None)\n--\n\nReturn the same as representation(): "
                         "optional<element_type>,\nqualified against namespace."),
    {"element_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeOptional::elementType>, METH_NOARGS,
     "element_type($self)\n--\n\nReturn the type of the value held when the optional is not nil."},
    P_KORVID_STATIC_METHOD("cast", Common::cast,
                           "cast($self, type)\n--\n\nReturn the type optional<element_type> or raise."),
    {nullptr, nullptr, 0, nullptr},
};

// One wrapped type is the sole constructor argument, so the shared P_KorvidNewOfElementType serves
// as tp_new. The zero slot ends the list.
PyType_Slot slots[] = {
    P_KORVID_TYPE_KIND_SLOTS(TypeOptional, Kind),
    {Py_tp_doc, const_cast<char*>("TypeOptional(element_type)\n--\n\nThe optional<element_type> type.\n\n"
                                  "element_type() is the Type it wraps; ValueOptional builds values of it.")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewOfElementType<Kind>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// No extra type flags: Python code may call this class to build a type.
P_KORVID_SHARED_SPEC(TypeOptional, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(TypeOptional, KORVID_UNITY_ID::spec, P_KORVID_CLASS(Type))

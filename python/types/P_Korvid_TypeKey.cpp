// The Python class korvid.TypeKey: key types and the concept, club or any_concept they name.
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeKey.h"

P_KORVID_SHARED_FAMILY(TypeKey, Korvid::TypeKey)

namespace {
namespace KORVID_UNITY_ID {

// Besides the methods, the constructor is generated from this policy too, so wrap and the runtime
// class named here govern every template used below.
struct Kind : P_KorvidSharedKind<Korvid::TypeKey> {
    static PyObject* wrap(std::shared_ptr<Runtime>&& type) { return P_Korvid_TypeKey_New(std::move(type)); }
};
using Common = P_KorvidTypeKind<Kind>;

PyMethodDef methods[] = {
    P_KORVID_TYPE_METHOD_ROWS(Kind),
    P_KORVID_TEXT_METHOD("representation", Common::representation,
                         "representation($self, *, namespace=None)\n--\n\nReturn the type written out as "
                         "key<element_type>, with the names qualified\nagainst namespace \u2014 the global namespace "
                         "when it is None."),
    P_KORVID_TEXT_METHOD("description", Common::description,
                         "description($self, *, namespace=None)\n--\n\nReturn the same as representation(): "
                         "key<element_type>, qualified against\nnamespace."),
    {"element_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeKey::elementType>, METH_NOARGS,
     "element_type($self)\n--\n\nReturn the type of the concept the key names."},
    P_KORVID_STATIC_METHOD("cast", Common::cast, "cast($self, type)\n--\n\nReturn the type key<element_type> or raise."),
    {"is_concept", P_KorvidBoolAccessor<Kind, &Korvid::TypeKey::isConcept>, METH_NOARGS,
     "is_concept($self)\n--\n\nReturn True if element_type is a concept."},
    {"is_club", P_KorvidBoolAccessor<Kind, &Korvid::TypeKey::isClub>, METH_NOARGS,
     "is_club($self)\n--\n\nReturn True if element_type is a club."},
    {"is_any_concept", P_KorvidBoolAccessor<Kind, &Korvid::TypeKey::isAnyConcept>, METH_NOARGS,
     "is_any_concept($self)\n--\n\nReturn True if element_type is any_concept."},
    {nullptr, nullptr, 0, nullptr},
};

// A key has a single element type, so the generic P_KorvidNewOfElementType serves as its
// constructor; TypeMap and TypeMat parse more arguments and write their own.
PyType_Slot slots[] = {
    P_KORVID_TYPE_KIND_SLOTS(TypeKey, Kind),
    {Py_tp_doc, const_cast<char*>("TypeKey(element_type)\n--\n\nThe key<element_type> type.\n\nelement_type() is a "
                                  "concept, a club or any_concept \u2014 is_concept(),\nis_club() and is_any_concept() "
                                  "say which; ValueKey builds values of it.")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewOfElementType<Kind>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The zero flags leave the class callable from Python, which the constructor slot above depends
// on.
P_KORVID_SHARED_SPEC(TypeKey, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(TypeKey, KORVID_UNITY_ID::spec, P_KORVID_CLASS(Type))

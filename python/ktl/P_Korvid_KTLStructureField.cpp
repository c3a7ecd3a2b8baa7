// korvid.KTLStructureField: one field of a structure as declared.

#include "P_KorvidKTL.h"

#include "Korvid_KTLLiteral.h"
#include "Korvid_KTLStructureField.h"
#include "Korvid_KTLType.h"

// _Dealloc deletes the holder and so drops one share of the field. The field itself goes only when
// no other shared_ptr, such as one held by the runtime, still refers to it.
P_KORVID_SHARED_FAMILY(KTLStructureField, Korvid::KTLStructureField)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLStructureField;

// A default of None means that the declaration has none, so callers must test for it before using
// the result as a literal. The type goes through wrapKTLType because a field may be declared with
// a bare name or with a nested type expression.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("name", KTLStructureField, name, P_Korvid::stringToPython,
                        "Return the field name as declared."),
    P_KORVID_KTL_GETTER("type", KTLStructureField, type, P_Korvid::wrapKTLType,
                        "Return the KTLType the field is declared with."),
    P_KORVID_KTL_GETTER("default_value", KTLStructureField, defaultValue, P_Korvid::wrapKTLLiteral,
                        "Return the literal the field defaults to, or None if it declares no\ndefault."),
    P_KORVID_KTL_GETTER("documentation", KTLStructureField, documentation, P_Korvid::stringToPython,
                        "Return the doc comment the field declaration carries in the KTL source."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One field of a struct, as declared: its name, its type, and the value\n"
                                  "it defaults to.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLStructureField_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLStructureField, &KTLStructureField::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Supplies the spec that the registration below names as KORVID_UNITY_ID::spec, so it has to stay
// inside this namespace.
P_KORVID_KTL_VIEW_SPEC(KTLStructureField)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLStructureField, KORVID_UNITY_ID::spec, nullptr)

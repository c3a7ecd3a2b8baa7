// korvid.KTLEnumeration: an enumeration as declared: its name and its cases.

#include "P_KorvidKTL.h"

#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLEnumerationCase.h"
#include "Korvid_KTLTypeReference.h"

// Exposes an enumeration declaration to Python as a set of getters over one shared C++ object. A
// getter row pairs a const view of the model with a converter, so the table holds all the logic
// there is. Objects come from the C++ side, for example from the inspector's query_enumeration,
// and lead on to KTLEnumerationCase objects through members.
P_KORVID_SHARED_FAMILY(KTLEnumeration, Korvid::KTLEnumeration)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLEnumeration;

// The members converter is in parentheses because the comma between its two template arguments
// would otherwise split the macro call. It names the element type and the function that wraps one
// element, and these two must belong together.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("type_name", KTLEnumeration, typeName, P_Korvid::wrapTypeName,
                        "Return the TypeName."),
    P_KORVID_KTL_GETTER("documentation", KTLEnumeration, documentation, P_Korvid::stringToPython,
                        "Return the doc comment the enum declaration carries in the KTL source."),
    P_KORVID_KTL_GETTER("members", KTLEnumeration, members,
                        (P_KorvidKTL::sharedList<Korvid::KTLEnumerationCase, P_Korvid_KTLEnumerationCase_New>),
                        "Return the list of members."),
    P_KORVID_KTL_GETTER("type_reference", KTLEnumeration, typeReference, P_KorvidKTL::referenceOf,
                        "Return the KTLTypeReference that names this enum where another\ndeclaration uses it."),
    P_KORVID_KTL_GETTER("runtime_id", KTLEnumeration, runtimeId, P_Korvid::wrapUUId,
                        "Return the uuid assigned by the runtime."),
    {nullptr, nullptr, 0, nullptr},
};

// repr() goes through KTLEnumeration::representation. No Py_tp_new slot is given, in line with the
// note in the docstring.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("An enum as declared: its qualified name and its cases, in order.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLEnumeration_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLEnumeration, &KTLEnumeration::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLEnumeration)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLEnumeration, KORVID_UNITY_ID::spec, nullptr)

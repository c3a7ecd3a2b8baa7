// korvid.KTLClub: a club as declared: its name and its members.

#include "P_KorvidKTL.h"

#include "Korvid_KTLClub.h"
#include "Korvid_KTLTypeReference.h"

// Presents a declared club to Python through accessors of a shared Korvid::KTLClub. Names, uuids,
// text and type references each pass through their own converter, and members becomes a Python
// list of KTLTypeReference views. The method table feeds the slots, the slots feed the spec, and
// the spec is what gets registered.
P_KORVID_SHARED_FAMILY(KTLClub, Korvid::KTLClub)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLClub;

// The members are type references, not the concepts themselves, so a caller has to look up the
// declaration a member names. The converter is parenthesised to protect the comma between its
// template arguments from the preprocessor.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("type_name", KTLClub, typeName, P_Korvid::wrapTypeName,
                        "Return the TypeName."),
    P_KORVID_KTL_GETTER("members", KTLClub, members,
                        (P_KorvidKTL::sharedList<Korvid::KTLTypeReference, P_Korvid_KTLTypeReference_New>),
                        "Return the list of members."),
    P_KORVID_KTL_GETTER("documentation", KTLClub, documentation, P_Korvid::stringToPython,
                        "Return the doc comment the club declaration carries in the KTL source."),
    P_KORVID_KTL_GETTER("type_reference", KTLClub, typeReference, P_KorvidKTL::referenceOf,
                        "Return the KTLTypeReference that names this club where another\ndeclaration uses it."),
    P_KORVID_KTL_GETTER("runtime_id", KTLClub, runtimeId, P_Korvid::wrapUUId,
                        "Return the uuid assigned by the runtime."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A club as declared: its qualified name and the concepts it gathers.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLClub_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLClub, &KTLClub::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLClub)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLClub, KORVID_UNITY_ID::spec, nullptr)

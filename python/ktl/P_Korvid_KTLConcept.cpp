// korvid.KTLConcept: a concept as declared: its name and its parent.

#include "P_KorvidKTL.h"

#include "Korvid_KTLConcept.h"
#include "Korvid_KTLTypeReference.h"

// Presents a declared concept to Python through accessors of a shared Korvid::KTLConcept. The
// parent is handed out as a type reference and not as another concept view, so walking up a chain
// of concepts means resolving each reference against the model. The tables build on one another
// from methods to slots to spec.
P_KORVID_SHARED_FAMILY(KTLConcept, Korvid::KTLConcept)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLConcept;

// parent and type_reference share one converter but differ in meaning: the first names the concept
// being specialised and may be None, the second names this concept itself.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("type_name", KTLConcept, typeName, P_Korvid::wrapTypeName,
                        "Return the TypeName."),
    P_KORVID_KTL_GETTER("parent", KTLConcept, parent, P_KorvidKTL::referenceOf,
                        "Return the type reference of the parent concept or None."),
    P_KORVID_KTL_GETTER("documentation", KTLConcept, documentation, P_Korvid::stringToPython,
                        "Return the doc comment the concept declaration carries in the KTL source."),
    P_KORVID_KTL_GETTER("type_reference", KTLConcept, typeReference, P_KorvidKTL::referenceOf,
                        "Return the KTLTypeReference that names this concept where another\ndeclaration uses it."),
    P_KORVID_KTL_GETTER("runtime_id", KTLConcept, runtimeId, P_Korvid::wrapUUId,
                        "Return the uuid assigned by the runtime."),
    {nullptr, nullptr, 0, nullptr},
};

// The casts are needed because a slot stores an untyped, non-const pointer whatever it refers to.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A concept as declared: its qualified name and the concept it\n"
                                  "specialises, if any.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLConcept_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLConcept, &KTLConcept::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLConcept)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLConcept, KORVID_UNITY_ID::spec, nullptr)

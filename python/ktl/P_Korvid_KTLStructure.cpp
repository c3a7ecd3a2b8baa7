// korvid.KTLStructure: a structure as declared: its name and its fields.

#include "P_KorvidKTL.h"

#include "Korvid_KTLStructure.h"
#include "Korvid_KTLStructureField.h"
#include "Korvid_KTLTypeReference.h"

// The family is built on the runtime structure alone. Its fields get Python objects of their own
// when fields() is called, made through the _New function of the field class.
P_KORVID_SHARED_FAMILY(KTLStructure, Korvid::KTLStructure)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLStructure;

// The sharedList converter is wrapped in parentheses because the preprocessor would otherwise
// split it at the comma between its template arguments and pass the macro one argument too many.
// Its second argument is the _New function of KTLStructureField, so that class must be registered
// before fields() can build an element.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("type_name", KTLStructure, typeName, P_Korvid::wrapTypeName,
                        "Return a TypeName."),
    P_KORVID_KTL_GETTER("fields", KTLStructure, fields,
                        (P_KorvidKTL::sharedList<Korvid::KTLStructureField, P_Korvid_KTLStructureField_New>),
                        "Return the list of fields."),
    P_KORVID_KTL_GETTER("documentation", KTLStructure, documentation, P_Korvid::stringToPython,
                        "Return the doc comment the struct declaration carries in the KTL source."),
    P_KORVID_KTL_GETTER("type_reference", KTLStructure, typeReference, P_KorvidKTL::referenceOf,
                        "Return the KTLTypeReference that names this struct where another\ndeclaration uses it."),
    P_KORVID_KTL_GETTER("runtime_id", KTLStructure, runtimeId, P_Korvid::wrapUUId,
                        "Return the uuid assigned by the runtime."),
    {nullptr, nullptr, 0, nullptr},
};

// reprOf takes the member function as a template argument, which gives the slot a plain function
// pointer with no state to store.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A struct as declared: its qualified name and its fields, in order.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLStructure_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLStructure, &KTLStructure::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLStructure)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLStructure, KORVID_UNITY_ID::spec, nullptr)

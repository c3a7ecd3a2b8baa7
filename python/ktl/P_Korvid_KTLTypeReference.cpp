// korvid.KTLTypeReference: a name as a parsed model writes it, the leaf of every type expression.

#include "P_KorvidKTL.h"

#include "Korvid_KTLTypeReference.h"
#include "Korvid_StringHelper.h"

// Unlike the other kinds derived from KTLType, this one has no getter that leads to a further
// type, so a walk down a type expression ends here.
P_KORVID_SHARED_FAMILY(KTLTypeReference, Korvid::KTLTypeReference)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLTypeReference;

// Gives the domain to Python as a str, not as a number or an enum object. The cast is there
// because the helper is called with the value as an int32_t. Python code compares against the
// helper's texts, so changing one of them changes what callers see.
PyObject* domainName(Korvid::KTLTypeReferenceDomain domain) {
    return P_Korvid::stringToPython(Korvid::StringHelper::ktlTypeReferenceDomainName(static_cast<int32_t>(domain)));
}

// domainName fits the converter position like the shared converters do: it takes what domain()
// returns and gives back a Python object.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("type_name", KTLTypeReference, typeName, P_Korvid::wrapTypeName,
                        "Return a TypeName."),
    P_KORVID_KTL_GETTER("domain", KTLTypeReference, domain, domainName,
                        "Return what the reference resolves to \u2014 a primitive, a concept, a club,\n"
                        "an enum, a struct, or one of the two open types."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A type a parsed model names rather than spells out.\n\n"
                                  "Every leaf of a declared type is one of these, string and int32\n"
                                  "included: type_name() is the name as written, domain() what it resolves\n"
                                  "to. Definitions holds the registered type that name stands for.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLTypeReference_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLTypeReference, &KTLTypeReference::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLTypeReference)

} // namespace KORVID_UNITY_ID
} // namespace

// KTLStructure.type_reference() also returns objects of this class, so they are reached from
// outside type expressions too.
P_KORVID_REGISTER(KTLTypeReference, KORVID_UNITY_ID::spec, P_KORVID_CLASS(KTLType))

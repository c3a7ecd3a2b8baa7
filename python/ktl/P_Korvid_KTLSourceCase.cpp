// korvid.KTLSourceCase: an enumeration case and where its name and
// documentation lie.

#include "P_KorvidKTL.h"

#include "Korvid_KTLSourceCase.h"

// Ties an enumeration case to its places in the source. It carries names and spans but not the
// declared case itself, so it complements KTLEnumerationCase and does not replace it.
P_KORVID_SHARED_FAMILY(KTLSourceCase, Korvid::KTLSourceCase)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLSourceCase;
using P_KorvidKTL::spanOf;

// The enclosing enumeration is given as a TypeName, the key that the inspector's query_enumeration
// takes. Both spans share the converter spanOf, and callers must expect None from either, for
// instance before using a span to cut text.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("enumeration", KTLSourceCase, enumeration, P_Korvid::wrapTypeName,
                        "Return the TypeName of the enclosing enumeration."),
    P_KORVID_KTL_GETTER("name", KTLSourceCase, name, P_Korvid::stringToPython, "Return the case name."),
    P_KORVID_KTL_GETTER("name_span", KTLSourceCase, nameSpan, spanOf,
                        "Return the KTLSourceSpan of the case name, or None."),
    P_KORVID_KTL_GETTER("documentation_span", KTLSourceCase, documentationSpan, spanOf,
                        "Return the KTLSourceSpan of the case docstring, or None."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("An enumeration case and its source spans (name, doc).\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLSourceCase_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLSourceCase)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLSourceCase, KORVID_UNITY_ID::spec, nullptr)

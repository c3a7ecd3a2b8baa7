// korvid.KTLLiteralValue: a single literal, its domain and its text as written.

#include "P_KorvidKTL.h"

#include "Korvid_KTLLiteralValue.h"
#include "Korvid_StringHelper.h"

// Wraps a single literal as a pair of strings: the name of its domain and its source text. Python
// code reads the domain first to know how to interpret the text.
P_KORVID_SHARED_FAMILY(KTLLiteralValue, Korvid::KTLLiteralValue)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLLiteralValue;

// Turns the enum into readable text through a helper that takes a plain integer. The numeric
// values of KTLLiteralDomain are thus part of the contract with that helper.
PyObject* domainText(Korvid::KTLLiteralDomain domain) {
    return P_Korvid::stringToPython(Korvid::StringHelper::ktlLiteralDomainName(static_cast<int32_t>(domain)));
}

// value is not converted to a Python number or bool: a literal written 1.50 comes back as the str
// "1.50", trailing zero kept.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("domain", KTLLiteralValue, domain, domainText,
                        "Return which kind of literal this is \u2014 boolean, integer, float, double,\n"
                        "string, uuid or enumeration case."),
    P_KORVID_KTL_GETTER("value", KTLLiteralValue, value, P_Korvid::stringToPython,
                        "Return the literal exactly as written in the source."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A single literal written in a declaration: which kind it is, and its\n"
                                  "text.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLLiteralValue_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLLiteralValue, &KTLLiteralValue::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLLiteralValue)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLLiteralValue, KORVID_UNITY_ID::spec, P_KORVID_CLASS(KTLLiteral))

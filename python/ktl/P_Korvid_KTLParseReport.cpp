// korvid.KTLParseReport: the errors one parse recorded.

#include "P_KorvidKTL.h"

#include "Korvid_KTLParseReport.h"

// Wraps the outcome of one parse as a flag and a list, with the details left to the KTLParseError
// objects in that list.
P_KORVID_SHARED_FAMILY(KTLParseReport, Korvid::KTLParseReport)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLParseReport;

// The two getters read separate C++ members; the flag is not worked out here from the length of
// the list. Testing has_error() first avoids building wrappers for the errors.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("has_error", KTLParseReport, hasError, P_Korvid::boolToPython,
                        "Return True if errors were occurred."),
    P_KORVID_KTL_GETTER("errors", KTLParseReport, errors,
                        (P_KorvidKTL::sharedList<Korvid::KTLParseError, P_Korvid_KTLParseError_New>),
                        "Return the list of errors."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Collects the errors found while parsing the assembled definitions.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLParseReport_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLParseReport)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLParseReport, KORVID_UNITY_ID::spec, nullptr)

// korvid.KTLParseError: one parse failure, located in its source.

#include "P_KorvidKTL.h"

#include "Korvid_KTLParseError.h"

// Wraps one parse failure as plain values, two strings and two integers, so Python code can report
// it without reaching further into the model. These objects come from KTLParseReport.errors().
P_KORVID_SHARED_FAMILY(KTLParseError, Korvid::KTLParseError)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLParseError;

// line and pos go through an unsigned 64-bit converter, so they arrive as int and cannot be
// negative. line counts within the part named by source, so the two must be reported together when
// several parts were appended.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("source", KTLParseError, source, P_Korvid::stringToPython,
                        "Return the name of the part the error was found in, as appended to the\nbuilder."),
    P_KORVID_KTL_GETTER("line", KTLParseError, line, P_Korvid::uint64ToPython, "Return the line number."),
    P_KORVID_KTL_GETTER("pos", KTLParseError, pos, P_Korvid::uint64ToPython, "Return the position in the line."),
    P_KORVID_KTL_GETTER("message", KTLParseError, message, P_Korvid::stringToPython,
                        "Return what the parser could not accept, in one sentence."),
    {nullptr, nullptr, 0, nullptr},
};

// repr() uses the error's own representation, which makes a printed errors() list readable as it
// stands.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One parse failure.\n\n"
                                  "The source it came from, the line and position, and the message.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLParseError_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLParseError, &KTLParseError::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLParseError)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLParseError, KORVID_UNITY_ID::spec, nullptr)

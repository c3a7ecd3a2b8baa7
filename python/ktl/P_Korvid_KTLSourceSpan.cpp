// korvid.KTLSourceSpan: a line of the assembled content and the inclusive
// range of character offsets a source-map record covers.

#include "P_KorvidKTL.h"

#include "Korvid_KTLSourceSpan.h"

// The object holds a pointer to a heap-allocated shared_ptr, not the span itself, so creating a
// view shares the runtime span and copies none of its numbers.
P_KORVID_SHARED_FAMILY(KTLSourceSpan, Korvid::KTLSourceSpan)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLSourceSpan;

// Both ends count, so the length is stop - start + 1: start 10 and stop 14 cover 5 positions, and
// equal ends still cover one. The values become Python ints, whose subtraction cannot wrap as
// unsigned 64-bit arithmetic would.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("line", KTLSourceSpan, line, P_Korvid::uint64ToPython,
                        "Return the 1-based line number of the span."),
    P_KORVID_KTL_GETTER("start", KTLSourceSpan, start, P_Korvid::uint64ToPython,
                        "Return the start byte offset (inclusive) in the assembled content."),
    P_KORVID_KTL_GETTER("stop", KTLSourceSpan, stop, P_Korvid::uint64ToPython,
                        "Return the stop byte offset (inclusive) in the assembled content."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A source span: a 1-based line, and the [start, stop] character offsets\n"
                                  "into the content the builder assembled.\n\n"
                                  "stop is inclusive \u2014 it is the offset of the last character, not the\n"
                                  "one past it.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLSourceSpan_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLSourceSpan)

} // namespace KORVID_UNITY_ID
} // namespace

// On failure the class slot is left null, and a later _New then raises RuntimeError instead of
// making an object.
P_KORVID_REGISTER(KTLSourceSpan, KORVID_UNITY_ID::spec, nullptr)

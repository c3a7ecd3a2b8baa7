// korvid.KTLBuilderPart: one source appended to a builder and the lines it
// occupies in the assembled content.

#include "P_KorvidKTL.h"

#include "Korvid_KTLBuilderPart.h"

// Lets Python read where one appended source sits in the assembled text of a builder. The method
// table maps the name and the two line numbers to converters, and the slots add the deallocator
// and a repr taken from the runtime class. Parts reach Python through the parts and part methods
// of KTLBuilder.
P_KORVID_SHARED_FAMILY(KTLBuilderPart, Korvid::KTLBuilderPart)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLBuilderPart;

PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("source", KTLBuilderPart, source, P_Korvid::stringToPython,
                        "Return the name this part was appended under."),
    P_KORVID_KTL_GETTER("line_start", KTLBuilderPart, lineStart, P_Korvid::uint64ToPython,
                        "Return the line the part starts at in the assembled content."),
    P_KORVID_KTL_GETTER("line_end", KTLBuilderPart, lineEnd, P_Korvid::uint64ToPython,
                        "Return the line the part ends at in the assembled content."),
    {nullptr, nullptr, 0, nullptr},
};

// The repr slot is a function template instantiated with the member function representation, which
// gives CPython a plain function pointer. The entry with slot 0 ends the table.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One source appended to a KTLBuilder.\n\n"
                                  "source() is the name it was appended under; line_start() and line_end()\n"
                                  "are the lines it occupies in the assembled content.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLBuilderPart_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLBuilderPart, &KTLBuilderPart::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLBuilderPart)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLBuilderPart, KORVID_UNITY_ID::spec, nullptr)

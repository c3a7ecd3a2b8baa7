// korvid.KTLSourceType: a type expression occurrence and its fully
// qualified KTL text.

#include "P_KorvidKTL.h"

#include "Korvid_KTLSourceType.h"

// _Check compares against the class slot of the loaded module state, so it may only be called
// while P_KorvidLoaded points to a state.
P_KORVID_SHARED_FAMILY(KTLSourceType, Korvid::KTLSourceType)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLSourceType;
using P_KorvidKTL::spanOf;

// The two getters are independent: the span may be None while the representation is still a
// string, so callers must test the span before reading its line or offsets.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("span", KTLSourceType, span, spanOf,
                        "Return the KTLSourceSpan of the whole type expression, or None."),
    P_KORVID_KTL_GETTER("representation", KTLSourceType, representation, P_Korvid::stringToPython,
                        "Return the fully-qualified KTL representation of the type (e.g. 'vector<Shop::Order>')."),
    {nullptr, nullptr, 0, nullptr},
};

// The runtime text is reached only through representation(); with no repr slot in this table,
// repr() of the object does not show it.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A type sub-expression occurrence: its source span and its fully-qualified\n"
                                  "KTL representation \u2014 the name-based identity of a type, such as\n"
                                  "'vector<Shop::Order>'.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLSourceType_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLSourceType)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLSourceType, KORVID_UNITY_ID::spec, nullptr)

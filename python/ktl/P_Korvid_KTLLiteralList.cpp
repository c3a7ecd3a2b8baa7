// korvid.KTLLiteralList: a list literal and the literals it holds.

#include "P_KorvidKTL.h"

#include "Korvid_KTLLiteralList.h"

// Wraps a list literal as one of the two concrete kinds under KTLLiteral. Its single getter turns
// the held literals into Python objects.
P_KORVID_SHARED_FAMILY(KTLLiteralList, Korvid::KTLLiteralList)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLLiteralList;

// The elements are typed as the base Korvid::KTLLiteral, so they go through wrapKTLLiteral and not
// through the _New function of one fixed class.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("members", KTLLiteralList, members,
                        (P_KorvidKTL::wrappedList<Korvid::KTLLiteral, P_Korvid::wrapKTLLiteral>),
                        "Return the list of members."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A list literal written in a declaration: the literals it holds.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLLiteralList_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLLiteralList, &KTLLiteralList::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLLiteralList)

} // namespace KORVID_UNITY_ID
} // namespace

// KTLLiteral is passed as the base, so it must exist before this class is made, and isinstance(x,
// KTLLiteral) holds for a list.
P_KORVID_REGISTER(KTLLiteralList, KORVID_UNITY_ID::spec, P_KORVID_CLASS(KTLLiteral))

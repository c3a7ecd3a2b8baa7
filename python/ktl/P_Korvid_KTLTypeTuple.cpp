// korvid.KTLTypeTuple: the view of tuple<T0, ...> as a parsed model writes it.

#include "P_KorvidKTL.h"

#include "Korvid_KTLTypeTuple.h"

// A tuple has one holder for the whole declaration; the member types are wrapped when types() is
// called and are not stored in this object.
P_KORVID_SHARED_FAMILY(KTLTypeTuple, Korvid::KTLTypeTuple)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLTypeTuple;

// The parentheses keep the comma inside the wrappedList template arguments from splitting the
// macro argument. wrapKTLType is passed as the element converter, so members may be of different
// kinds: tuple<string, set<int32>> holds a reference and a set.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("types", KTLTypeTuple, types,
                        (P_KorvidKTL::wrappedList<Korvid::KTLType, P_Korvid::wrapKTLType>),
                        "Return the list of types."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The tuple<T0, ...> as a parsed model declares it.\n\n"
                                  "types() gives the members, each another declared type, so the leaves are\n"
                                  "names. Definitions holds the registered TypeTuple those names stand for.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLTypeTuple_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLTypeTuple, &KTLTypeTuple::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLTypeTuple)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLTypeTuple, KORVID_UNITY_ID::spec, P_KORVID_CLASS(KTLType))

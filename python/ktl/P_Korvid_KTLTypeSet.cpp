// korvid.KTLTypeSet: the view of set<element> as a parsed model writes it.

#include "P_KorvidKTL.h"

#include "Korvid_KTLTypeSet.h"

// Deleting the holder in _Dealloc comes before the object's memory is released, because the
// pointer to the holder lies inside that memory.
P_KORVID_SHARED_FAMILY(KTLTypeSet, Korvid::KTLTypeSet)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLTypeSet;

// The getter gives the declared element type, not members: a set<int32> declaration yields the
// reference naming int32.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("element_type", KTLTypeSet, elementType, P_Korvid::wrapKTLType,
                        "Return the type of element."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The set<element_type> as a parsed model declares it.\n\n"
                                  "element_type() is another declared type, so the leaves are names.\n"
                                  "Definitions holds the registered TypeSet those names stand for.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLTypeSet_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLTypeSet, &KTLTypeSet::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The name spec is the same in every binding source, and the KORVID_UNITY_ID namespace keeps the
// definitions apart when several sources are compiled as one.
P_KORVID_KTL_VIEW_SPEC(KTLTypeSet)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLTypeSet, KORVID_UNITY_ID::spec, P_KORVID_CLASS(KTLType))

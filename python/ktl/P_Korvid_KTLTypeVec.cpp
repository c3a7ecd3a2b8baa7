// korvid.KTLTypeVec: the view of vec<element, size> as a parsed model writes it.

#include "P_KorvidKTL.h"

#include "Korvid_KTLTypeVec.h"

// The runtime class is named in full here because the using declaration below is local to the
// inner namespace.
P_KORVID_SHARED_FAMILY(KTLTypeVec, Korvid::KTLTypeVec)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLTypeVec;

// The size belongs to the type, not to a value: vec<T, 3> gives 3. It passes through the unsigned
// converter, so it reaches Python as a non-negative int.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("element_type", KTLTypeVec, elementType, P_Korvid::wrapKTLType,
                        "Return the type of element."),
    P_KORVID_KTL_GETTER("size", KTLTypeVec, size, P_Korvid::uint64ToPython,
                        "Return how many components the vec packs."),
    {nullptr, nullptr, 0, nullptr},
};

// The repr text comes from the runtime's representation(), so a change to how the runtime writes a
// vec shows here without any edit to this table.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The vec<numeric_type, size> as a parsed model declares it.\n\n"
                                  "element_type() is another declared type, so the leaves are names; size\n"
                                  "is the dimension written in the model. Definitions holds the registered\n"
                                  "TypeVec those names stand for.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLTypeVec_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLTypeVec, &KTLTypeVec::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLTypeVec)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLTypeVec, KORVID_UNITY_ID::spec, P_KORVID_CLASS(KTLType))

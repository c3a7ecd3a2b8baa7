// korvid.KTLTypeOptional: the view of optional<element> as a parsed model writes it.

#include "P_KorvidKTL.h"

#include "Korvid_KTLTypeOptional.h"

// _New takes an rvalue, so a caller that wants to keep its own share of the declaration must pass
// a copy of the pointer.
P_KORVID_SHARED_FAMILY(KTLTypeOptional, Korvid::KTLTypeOptional)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLTypeOptional;

// Only the declared element is exposed, since a declaration holds no value that could be present
// or absent. For optional<set<int32>>, element_type() gives the set, and one more step gives the
// name int32.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("element_type", KTLTypeOptional, elementType, P_Korvid::wrapKTLType,
                        "Return the type of the element."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The optional<element_type> as a parsed model declares it.\n\n"
                                  "element_type() is another declared type, so the leaves are names.\n"
                                  "Definitions holds the registered TypeOptional those names stand for.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLTypeOptional_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLTypeOptional, &KTLTypeOptional::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLTypeOptional)

} // namespace KORVID_UNITY_ID
} // namespace

// A null KTLType slot would be taken as no base at all, and the class would then fail isinstance
// checks against KTLType.
P_KORVID_REGISTER(KTLTypeOptional, KORVID_UNITY_ID::spec, P_KORVID_CLASS(KTLType))

// korvid.KTLEnumerationCase: one case of an enumeration as declared.

#include "P_KorvidKTL.h"

#include "Korvid_KTLEnumerationCase.h"

// Wraps a single enumeration case, a leaf of the model: both getters return text and lead to no
// further object. Python code gets these objects from KTLEnumeration.members().
P_KORVID_SHARED_FAMILY(KTLEnumerationCase, Korvid::KTLEnumerationCase)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLEnumerationCase;

// Both rows use the same string converter, so the name and the doc comment arrive as str. The
// value of a case is not offered here.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("name", KTLEnumerationCase, name, P_Korvid::stringToPython,
                        "Return the case name as declared."),
    P_KORVID_KTL_GETTER("documentation", KTLEnumerationCase, documentation, P_Korvid::stringToPython,
                        "Return the doc comment the case declaration carries in the KTL source."),
    {nullptr, nullptr, 0, nullptr},
};

// repr() is taken from the case's own representation, so a printed list of members shows readable
// entries, as a Python list prints the repr of its items.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One case of an enum, as declared: its name.\n\nNote: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLEnumerationCase_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLEnumerationCase, &KTLEnumerationCase::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLEnumerationCase)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLEnumerationCase, KORVID_UNITY_ID::spec, nullptr)

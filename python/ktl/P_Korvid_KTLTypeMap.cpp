// korvid.KTLTypeMap: the view of map<key, element> as a parsed model writes it.

#include "P_KorvidKTL.h"

#include "Korvid_KTLTypeMap.h"

// All three functions reach the class through its slot in the loaded state or through the object
// itself, so this source keeps no global of its own for the class.
P_KORVID_SHARED_FAMILY(KTLTypeMap, Korvid::KTLTypeMap)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLTypeMap;

// The two sides are read separately and either may be nested: for map<string, set<int32>>,
// key_type() is the reference naming string and element_type() is the set, whose own
// element_type() names int32.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("key_type", KTLTypeMap, keyType, P_Korvid::wrapKTLType,
                        "Return the type of the key."),
    P_KORVID_KTL_GETTER("element_type", KTLTypeMap, elementType, P_Korvid::wrapKTLType,
                        "Return the type of the element."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The map<key_type, element_type> as a parsed model declares it.\n\n"
                                  "Both are other declared types, so the leaves are names. Definitions\n"
                                  "holds the registered TypeMap those names stand for.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLTypeMap_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLTypeMap, &KTLTypeMap::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLTypeMap)

} // namespace KORVID_UNITY_ID
} // namespace

// This must run before KTLType is sealed, because Python refuses to derive from a class without
// the base-type flag.
P_KORVID_REGISTER(KTLTypeMap, KORVID_UNITY_ID::spec, P_KORVID_CLASS(KTLType))

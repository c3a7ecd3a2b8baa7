// korvid.KTLTypeKey: the view of key<element> as a parsed model writes it.

#include "P_KorvidKTL.h"

#include "Korvid_KTLTypeKey.h"

// The object layout starts with the same PyObject header as the bare KTLType base and adds the
// holder after it, which is what lets this class derive from that one.
P_KORVID_SHARED_FAMILY(KTLTypeKey, Korvid::KTLTypeKey)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLTypeKey;

// wrapKTLType takes the element as the general KTLType, so the table needs no case for each kind
// of element.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("element_type", KTLTypeKey, elementType, P_Korvid::wrapKTLType,
                        "Return type the element."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The key<element_type> as a parsed model declares it.\n\n"
                                  "element_type() is another declared type, so the leaves are names.\n"
                                  "Definitions holds the registered TypeKey those names stand for.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLTypeKey_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLTypeKey, &KTLTypeKey::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLTypeKey)

} // namespace KORVID_UNITY_ID
} // namespace

// The base is read from the module state when the function runs, so KTLType must already be
// registered.
P_KORVID_REGISTER(KTLTypeKey, KORVID_UNITY_ID::spec, P_KORVID_CLASS(KTLType))

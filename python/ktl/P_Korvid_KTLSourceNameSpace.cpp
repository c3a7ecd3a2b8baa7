// korvid.KTLSourceNameSpace: a name space header and where its name and uuid lie.

#include "P_KorvidKTL.h"

#include "Korvid_KTLSourceNameSpace.h"

// Defines the _New, _Check and _Dealloc functions outside the unnamed namespace, so they keep
// external linkage, and ahead of the slot table, which takes the address of _Dealloc. _New moves
// the shared_ptr into the Python object, which keeps the runtime object alive as long as the view.
P_KORVID_SHARED_FAMILY(KTLSourceNameSpace, Korvid::KTLSourceNameSpace)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLSourceNameSpace;
using P_KorvidKTL::spanOf;

// Python reads this table until it meets a null name, so new getters go above the last entry.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("name_space", KTLSourceNameSpace, nameSpace, P_Korvid::wrapNameSpace, "Return the NameSpace."),
    P_KORVID_KTL_GETTER("name_span", KTLSourceNameSpace, nameSpan, spanOf,
                        "Return the KTLSourceSpan of the namespace name, or None."),
    P_KORVID_KTL_GETTER("uuid_span", KTLSourceNameSpace, uuidSpan, spanOf,
                        "Return the KTLSourceSpan of the namespace UUID, or None."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A namespace declaration and its source spans (name, uuid).\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLSourceNameSpace_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLSourceNameSpace)

} // namespace KORVID_UNITY_ID
} // namespace

// The null base makes this a class of its own, outside the KTLType family.
P_KORVID_REGISTER(KTLSourceNameSpace, KORVID_UNITY_ID::spec, nullptr)

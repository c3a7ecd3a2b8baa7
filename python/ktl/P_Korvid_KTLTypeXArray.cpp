// korvid.KTLTypeXArray: the view of xarray<element> as a parsed model writes it.

#include "P_KorvidKTL.h"

#include "Korvid_KTLTypeXArray.h"

// Every view made by _New owns a separate holder, so two Python objects can share one runtime
// declaration and be released in either order.
P_KORVID_SHARED_FAMILY(KTLTypeXArray, Korvid::KTLTypeXArray)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLTypeXArray;

// The only parameter is the element: xarray<int32> yields the reference naming int32, and there is
// no getter for a shape or a dimension count.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("element_type", KTLTypeXArray, elementType, P_Korvid::wrapKTLType,
                        "Return type of element."),
    {nullptr, nullptr, 0, nullptr},
};

// The entry with slot number 0 ends the table; anything placed after it would be ignored.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The xarray<element_type> as a parsed model declares it.\n\n"
                                  "element_type() is another declared type, so the leaves are names.\n"
                                  "Definitions holds the registered TypeXArray those names stand for.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLTypeXArray_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLTypeXArray, &KTLTypeXArray::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLTypeXArray)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLTypeXArray, KORVID_UNITY_ID::spec, P_KORVID_CLASS(KTLType))

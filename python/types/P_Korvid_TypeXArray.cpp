// The Python class korvid.TypeXArray: xarray types and their element type.
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"

// Needed above Kind, since wrap names P_Korvid_TypeXArray_New.
P_KORVID_SHARED_FAMILY(TypeXArray, Korvid::TypeXArray)

namespace {
namespace KORVID_UNITY_ID {

// Supplies Korvid::TypeXArray to the shared templates, so the rows below need no functions written
// for this class.
struct Kind : P_KorvidSharedKind<Korvid::TypeXArray> {
    // Moves the caller's reference into the wrapper; the pointer passed in is spent after the
    // call.
    static PyObject* wrap(std::shared_ptr<Runtime>&& type) { return P_Korvid_TypeXArray_New(std::move(type)); }
};
using Common = P_KorvidTypeKind<Kind>;

// Both accessors use the same template with different member pointers, so mixing up elementType
// and elementsType would still compile and only show in the result. The shape follows TypeSet: an
// element type of float goes with vector<float> for the elements. The null row closes the table.
PyMethodDef methods[] = {
    P_KORVID_TYPE_METHOD_ROWS(Kind),
    P_KORVID_TEXT_METHOD("representation", Common::representation,
                         "representation($self, *, namespace=None)\n--\n\nReturn the type written out as "
                         "xarray<element_type>, with the names\nqualified against namespace \u2014 the global "
                         "namespace when it is None."),
    P_KORVID_TEXT_METHOD("description", Common::description,
                         "description($self, *, namespace=None)\n--\n\nReturn the same as representation(): "
                         "xarray<element_type>,\nqualified against namespace."),
    {"element_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeXArray::elementType>, METH_NOARGS,
     "element_type($self)\n--\n\nReturn the type."},
    {"elements_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeXArray::elementsType>, METH_NOARGS,
     "elements_type($self)\n--\n\nReturn the type for elements."},
    P_KORVID_STATIC_METHOD("cast", Common::cast,
                           "cast($self, type)\n--\n\nReturn a type xarray<element_type> or raise."),
    {nullptr, nullptr, 0, nullptr},
};

// An xarray type is made from its element type alone, so the constructor shared with optional, set
// and vector fits. No shape is given at this point.
PyType_Slot slots[] = {
    P_KORVID_TYPE_KIND_SLOTS(TypeXArray, Kind),
    {Py_tp_doc, const_cast<char*>("TypeXArray(element_type)\n--\n\nThe xarray<element_type> type.\n\nelement_type() is "
                                  "the Type of its elements; ValueXArray builds values of\nit.")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewOfElementType<Kind>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(TypeXArray, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

// Passes P_KORVID_CLASS(Type), as the other type classes here do, and not the nullptr used for the
// struct descriptor and field.
P_KORVID_REGISTER(TypeXArray, KORVID_UNITY_ID::spec, P_KORVID_CLASS(Type))

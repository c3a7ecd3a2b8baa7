// The Python class korvid.TypeVector: vector types and their element type.
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeVector.h"

// Goes before Kind, whose wrap calls P_Korvid_TypeVector_New.
P_KORVID_SHARED_FAMILY(TypeVector, Korvid::TypeVector)

namespace {
namespace KORVID_UNITY_ID {

// Makes Korvid::TypeVector the runtime type of the shared templates; Common and the element
// accessor both depend on it.
struct Kind : P_KorvidSharedKind<Korvid::TypeVector> {
    // The rvalue pointer is moved on, so ownership ends up with the new Python object and the
    // caller must not use its pointer again.
    static PyObject* wrap(std::shared_ptr<Runtime>&& type) { return P_Korvid_TypeVector_New(std::move(type)); }
};
using Common = P_KorvidTypeKind<Kind>;

// Unlike TypeSet, TypeVec and TypeXArray there is no elements_type row: those return a vector
// type, which this class already is. The table must outlive the class, and its null row must stay
// at the end.
PyMethodDef methods[] = {
    P_KORVID_TYPE_METHOD_ROWS(Kind),
    P_KORVID_TEXT_METHOD("representation", Common::representation,
                         "representation($self, *, namespace=None)\n--\n\nReturn the type written out as "
                         "vector<element_type>, with the names\nqualified against namespace \u2014 the global "
                         "namespace when it is None."),
    P_KORVID_TEXT_METHOD("description", Common::description,
                         "description($self, *, namespace=None)\n--\n\nReturn the same as representation(): "
                         "vector<element_type>,\nqualified against namespace."),
    {"element_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeVector::elementType>, METH_NOARGS,
     "element_type($self)\n--\n\nReturn the type of the elements the vector holds."},
    P_KORVID_STATIC_METHOD("cast", Common::cast,
                           "cast($self, type)\n--\n\nReturn a type vector<element_type> or raise."),
    {nullptr, nullptr, 0, nullptr},
};

// The shared tp_new is instantiated with Kind and takes the element type as its argument. A zero
// slot tells CPython where the list stops.
PyType_Slot slots[] = {
    P_KORVID_TYPE_KIND_SLOTS(TypeVector, Kind),
    {Py_tp_doc, const_cast<char*>("TypeVector(element_type)\n--\n\nThe vector<element_type> type.\n\nelement_type() is "
                                  "the Type it holds; ValueVector builds values of it.")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewOfElementType<Kind>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The 0 adds no type flags, which leaves the class open to being called from Python.
P_KORVID_SHARED_SPEC(TypeVector, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(TypeVector, KORVID_UNITY_ID::spec, P_KORVID_CLASS(Type))

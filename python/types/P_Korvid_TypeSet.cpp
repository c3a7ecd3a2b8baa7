// The Python class korvid.TypeSet: set types and their element type.
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeSet.h"
#include "Korvid_TypeVector.h"

// Has to come before Kind, whose wrap names P_Korvid_TypeSet_New.
P_KORVID_SHARED_FAMILY(TypeSet, Korvid::TypeSet)

namespace {
namespace KORVID_UNITY_ID {

// The parameter that points the shared templates at Korvid::TypeSet. A method added to the table
// through Common or an accessor template picks up the runtime type from here.
struct Kind : P_KorvidSharedKind<Korvid::TypeSet> {
    // Passes ownership along: the pointer arrives as an rvalue and is moved into the wrapper,
    // leaving the caller's copy unusable.
    static PyObject* wrap(std::shared_ptr<Runtime>&& type) { return P_Korvid_TypeSet_New(std::move(type)); }
};
using Common = P_KorvidTypeKind<Kind>;

// element_type and elements_type differ by one level: for set<string> the first gives string and
// the second vector<string>. Both go through the same accessor template, told apart by the member
// pointer. The null row at the end must stay last, as CPython stops reading there.
PyMethodDef methods[] = {
    P_KORVID_TYPE_METHOD_ROWS(Kind),
    P_KORVID_TEXT_METHOD("representation", Common::representation,
                         "representation($self, *, namespace=None)\n--\n\nReturn the type written out as "
                         "set<element_type>, with the names qualified\nagainst namespace \u2014 the global namespace "
                         "when it is None."),
    P_KORVID_TEXT_METHOD("description", Common::description,
                         "description($self, *, namespace=None)\n--\n\nReturn the same as representation(): "
                         "set<element_type>, qualified against\nnamespace."),
    {"element_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeSet::elementType>, METH_NOARGS,
     "element_type($self)\n--\n\nReturn the type of the elements the set holds."},
    {"elements_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeSet::elementsType>, METH_NOARGS,
     "elements_type($self)\n--\n\nReturn vector<element_type>, the type a whole element listing has."},
    P_KORVID_STATIC_METHOD("cast", Common::cast, "cast($self, type)\n--\n\nReturn the type set<element_type> or raise."),
    {nullptr, nullptr, 0, nullptr},
};

// Construction takes a single element type, so the shared tp_new for such types is enough. CPython
// reads the slots up to the zero entry, and a slot placed after it would be ignored.
PyType_Slot slots[] = {
    P_KORVID_TYPE_KIND_SLOTS(TypeSet, Kind),
    {Py_tp_doc, const_cast<char*>("TypeSet(element_type)\n--\n\nThe set<element_type> type.\n\nelement_type() is the "
                                  "Type of its elements; ValueSet builds values of\nit.")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewOfElementType<Kind>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(TypeSet, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

// Sits outside the namespaces, so it names spec through KORVID_UNITY_ID; other type files use the
// same short name for theirs.
P_KORVID_REGISTER(TypeSet, KORVID_UNITY_ID::spec, P_KORVID_CLASS(Type))

// korvid.KTLSourceReference: a type-reference site and the declared name it
// resolved to.

#include "P_KorvidKTL.h"

#include "Korvid_KTLSourceReference.h"

// _New empties the caller's pointer either way: it is moved into the new object, or reset when no
// object could be allocated and NULL is returned.
P_KORVID_SHARED_FAMILY(KTLSourceReference, Korvid::KTLSourceReference)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLSourceReference;
using P_KorvidKTL::spanOf;

// Turns the optional into a Python result. An empty one gives a new reference to None, so an
// unresolved name is an ordinary answer and not an exception; the test must come first because an
// empty optional may not be dereferenced.
PyObject* referentOf(const std::optional<Korvid::TypeName>& referent) {
    if (!referent)
        Py_RETURN_NONE;
    return P_Korvid::wrapTypeName(*referent);
}

PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("span", KTLSourceReference, span, spanOf,
                        "Return the KTLSourceSpan of the reference site, or None."),
    P_KORVID_KTL_GETTER("referent", KTLSourceReference, referent, referentOf,
                        "Return the resolved TypeName the reference points to, or None if unresolved."),
    {nullptr, nullptr, 0, nullptr},
};

// There is no repr slot here, so repr() shows Python's default text and not the referent.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A resolved type-reference site: its source span and its referent TypeName.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLSourceReference_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLSourceReference)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLSourceReference, KORVID_UNITY_ID::spec, nullptr)

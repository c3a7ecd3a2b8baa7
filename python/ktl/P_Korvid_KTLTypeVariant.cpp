// korvid.KTLTypeVariant: the view of variant<T0, ...> as a parsed model writes it.

#include "P_KorvidKTL.h"

#include "Korvid_KTLTypeVariant.h"

// _New reports an unregistered class with RuntimeError and a failed allocation with the
// interpreter's own error; both give NULL, which callers must pass on.
P_KORVID_SHARED_FAMILY(KTLTypeVariant, Korvid::KTLTypeVariant)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLTypeVariant;

// As the list comes from a declaration, it names every alternative and none is marked as current.
// The converter is parenthesized because its template arguments contain a comma that the macro
// would take as a separator.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("types", KTLTypeVariant, types,
                        (P_KorvidKTL::wrappedList<Korvid::KTLType, P_Korvid::wrapKTLType>),
                        "Return the list of types."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The variant<T0, ...> as a parsed model declares it.\n\n"
                                  "types() gives the alternatives, each another declared type, so the\n"
                                  "leaves are names. Definitions holds the registered TypeVariant those\n"
                                  "names stand for.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLTypeVariant_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLTypeVariant, &KTLTypeVariant::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLTypeVariant)

} // namespace KORVID_UNITY_ID
} // namespace

// Registering after KTLType is what makes isinstance(x, korvid.KTLType) true for these objects.
P_KORVID_REGISTER(KTLTypeVariant, KORVID_UNITY_ID::spec, P_KORVID_CLASS(KTLType))

// korvid.KTLAttachmentFunctionPool: an attachment function pool as declared.

#include "P_KorvidKTL.h"

#include "Korvid_KTLAttachmentFunction.h"
#include "Korvid_KTLAttachmentFunctionPool.h"

// Exposes a declared attachment function pool to Python as a set of read-only calls on a shared
// Korvid::KTLAttachmentFunctionPool. Each entry of the method table pairs a runtime accessor with
// the converter that turns its result into a Python object. The slot table points to the method
// table, the spec is made from the slots, and the last line hands that spec to the registration,
// so the tables have to stay in this order.
P_KORVID_SHARED_FAMILY(KTLAttachmentFunctionPool, Korvid::KTLAttachmentFunctionPool)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLAttachmentFunctionPool;

// The converter for functions stands in parentheses because its template argument list contains a
// comma, which the preprocessor would otherwise read as the start of another macro argument.
// CPython reads entries up to the all-null one, so new methods go above it.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("uuid", KTLAttachmentFunctionPool, uuid, P_Korvid::wrapUUId,
                        "Return the uuid the pool is registered under."),
    P_KORVID_KTL_GETTER("name", KTLAttachmentFunctionPool, name, P_Korvid::stringToPython,
                        "Return the pool name as declared."),
    P_KORVID_KTL_GETTER("functions", KTLAttachmentFunctionPool, functions,
                        (P_KorvidKTL::sharedList<Korvid::KTLAttachmentFunction, P_Korvid_KTLAttachmentFunction_New>),
                        "Return the list of functions."),
    P_KORVID_KTL_GETTER("documentation", KTLAttachmentFunctionPool, documentation, P_Korvid::stringToPython,
                        "Return the doc comment written on the pool where it was declared."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("An attachment function pool as declared: the uuid it is registered\n"
                                  "under, its name, and its functions.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLAttachmentFunctionPool_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLAttachmentFunctionPool)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLAttachmentFunctionPool, KORVID_UNITY_ID::spec, nullptr)

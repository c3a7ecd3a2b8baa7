// korvid.KTLFunctionPool: a function pool as declared.

#include "P_KorvidKTL.h"

#include "Korvid_KTLFunction.h"
#include "Korvid_KTLFunctionPool.h"

// Wraps a function pool as getters for its identity, its text and its functions. The inspector
// hands these objects out by uuid, and functions leads on to KTLFunction and from there to the
// prototypes.
P_KORVID_SHARED_FAMILY(KTLFunctionPool, Korvid::KTLFunctionPool)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLFunctionPool;

// uuid goes through wrapUUId and so arrives as a wrapped value, not as text, which is the form the
// inspector's uuid lookups ask for. The functions converter needs its parentheses because of the
// comma inside it.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("uuid", KTLFunctionPool, uuid, P_Korvid::wrapUUId,
                        "Return the uuid the pool is registered under."),
    P_KORVID_KTL_GETTER("name", KTLFunctionPool, name, P_Korvid::stringToPython,
                        "Return the pool name as declared."),
    P_KORVID_KTL_GETTER("documentation", KTLFunctionPool, documentation, P_Korvid::stringToPython,
                        "Return the doc comment written on the pool where it was declared."),
    P_KORVID_KTL_GETTER("functions", KTLFunctionPool, functions,
                        (P_KorvidKTL::sharedList<Korvid::KTLFunction, P_Korvid_KTLFunction_New>),
                        "Return the list of functions."),
    {nullptr, nullptr, 0, nullptr},
};

// As there is no repr slot, the name and uuid have to be read through their getters to identify a
// pool in output.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A function pool as declared: the uuid it is registered under and its\n"
                                  "name.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLFunctionPool_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLFunctionPool)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLFunctionPool, KORVID_UNITY_ID::spec, nullptr)

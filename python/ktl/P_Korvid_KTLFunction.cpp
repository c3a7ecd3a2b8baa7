// korvid.KTLFunction: a function of a pool as declared.

#include "P_KorvidKTL.h"

#include "Korvid_KTLFunction.h"
#include "Korvid_KTLFunctionPrototype.h"

// Wraps a pool function as two getters, leaving the name, parameters and return type to the
// KTLFunctionPrototype that prototype returns. Python code gets these objects from
// KTLFunctionPool.functions().
P_KORVID_SHARED_FAMILY(KTLFunction, Korvid::KTLFunction)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLFunction;

// prototype is a single shared object, so its converter is shared and not sharedList; the
// parentheses protect the comma in the template arguments from the macro.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("prototype", KTLFunction, prototype,
                        (P_KorvidKTL::shared<Korvid::KTLFunctionPrototype, P_Korvid_KTLFunctionPrototype_New>),
                        "Return the KTLFunctionPrototype: the function name, its parameters and\nits return type."),
    P_KORVID_KTL_GETTER("documentation", KTLFunction, documentation, P_Korvid::stringToPython,
                        "Return the doc comment the function declaration carries in the KTL source."),
    {nullptr, nullptr, 0, nullptr},
};

// There is no repr slot, so text for display has to be built from the prototype.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A function as declared: its prototype.\n\nNote: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLFunction_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLFunction)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLFunction, KORVID_UNITY_ID::spec, nullptr)

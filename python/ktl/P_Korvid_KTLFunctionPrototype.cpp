// korvid.KTLFunctionPrototype: a function signature as declared: its name,
// its parameters with their types, and its return type.

#include "P_KorvidKTL.h"

#include "Korvid_KTLFunctionPrototype.h"
#include "Korvid_KTLType.h"

// Wraps a function signature, the last step on the way from a pool through its functions. Name and
// return type use the common converters, while the parameters need the local parametersOf, since a
// C++ pair has no wrapper class here and becomes a tuple.
P_KORVID_SHARED_FAMILY(KTLFunctionPrototype, Korvid::KTLFunctionPrototype)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLFunctionPrototype;

// One (name, type) tuple per parameter, in order.
PyObject* parametersOf(const KTLFunctionPrototype::Parameters& parameters) {
    // "N" hands the new references over to the tuple; with "O" the tuple would take its own and
    // both would leak. If a conversion returns null, Py_BuildValue returns null too. A pair of "x"
    // and some type thus becomes ("x", wrapped type).
    return P_Korvid::listToPython(parameters, [](const KTLFunctionPrototype::Parameter& parameter) {
        return Py_BuildValue("(NN)", P_Korvid::stringToPython(parameter.first),
                             P_Korvid::wrapKTLType(parameter.second));
    });
}

// parametersOf stands without parentheses because, unlike the list converters elsewhere, it has no
// comma for the macro to trip on.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("name", KTLFunctionPrototype, name, P_Korvid::stringToPython,
                        "Return the function name as declared."),
    P_KORVID_KTL_GETTER("parameters", KTLFunctionPrototype, parameters, parametersOf, "Return the list of parameters."),
    P_KORVID_KTL_GETTER("return_type", KTLFunctionPrototype, returnType, P_Korvid::wrapKTLType,
                        "Return the type of the returned value."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A function signature as declared: its name, its parameters and their\n"
                                  "types, and what it returns.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLFunctionPrototype_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLFunctionPrototype)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLFunctionPrototype, KORVID_UNITY_ID::spec, nullptr)

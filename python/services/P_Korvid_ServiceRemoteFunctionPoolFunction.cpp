#include "P_KorvidServices.h"

P_KORVID_SHARED_FAMILY(ServiceRemoteFunctionPoolFunction, Korvid::ServiceRemoteFunctionPoolFunction)

namespace {
namespace KORVID_UNITY_ID {

using Family = P_KorvidServices::Plain;

PyMethodDef methods[] = {
    P_KORVID_SERVICE_DECLARATION_ROWS(Family),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The declaration of one function of a remote function pool: its\n"
                                  "prototype and documentation. It describes the function; the callable\n"
                                  "of the pool's functions container calls it.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_ServiceRemoteFunctionPoolFunction_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidServices::declarationRepr<Family>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.ServiceRemoteFunctionPoolFunction", sizeof(P_KorvidShared<Family::Declaration>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ServiceRemoteFunctionPoolFunction, KORVID_UNITY_ID::spec, nullptr)

#include "P_KorvidServices.h"

P_KORVID_SHARED_FAMILY(ServiceRemoteFunctionPool, Korvid::ServiceRemoteFunctionPool)

namespace {
namespace KORVID_UNITY_ID {

using Family = P_KorvidServices::Plain;

PyMethodDef methods[] = {
    P_KORVID_SERVICE_POOL_ROWS(Family),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One stateless function pool of a remote service, as the service\n"
                                  "described it: its uuid, name, documentation and the declarations of\n"
                                  "its functions.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_ServiceRemoteFunctionPool_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.ServiceRemoteFunctionPool", sizeof(P_KorvidShared<Family::Pool>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ServiceRemoteFunctionPool, KORVID_UNITY_ID::spec, nullptr)

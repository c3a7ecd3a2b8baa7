#include "P_KorvidServices.h"

P_KORVID_SHARED_FAMILY(ServiceRemoteFunctionPools, Korvid::ServiceRemote)

namespace {
namespace KORVID_UNITY_ID {

using Family = P_KorvidServices::Plain;

PyMethodDef methods[] = {
    {"__dir__", P_KorvidServices::poolsDir<Family>, METH_NOARGS,
     "__dir__($self)\n--\n\nReturn the names of the service's function pools, sorted."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The function pools of a remote service, reached by attribute with\n"
                                  "their name: each gives the callables of that pool.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_ServiceRemoteFunctionPools_Dealloc)},
    {Py_tp_getattro,
     reinterpret_cast<void*>(P_KorvidLookup::getAttr<Family::Pool, P_KorvidServices::poolsFound<Family>>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.ServiceRemoteFunctionPools", sizeof(P_KorvidShared<Korvid::ServiceRemote>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ServiceRemoteFunctionPools, KORVID_UNITY_ID::spec, nullptr)

// The Python class korvid.ServiceRemoteFunction: a callable function of a remote service's pool.
#include "P_KorvidServices.h"

namespace {
namespace KORVID_UNITY_ID {

using Family = P_KorvidServices::Plain;
using Pool = Family::Pool;
using Declaration = Family::Declaration;

} // namespace KORVID_UNITY_ID
} // namespace

PyObject* P_Korvid_ServiceRemoteFunction_New(P_KorvidServicePtr&& service, std::shared_ptr<KORVID_UNITY_ID::Pool>&& pool,
                                             std::shared_ptr<KORVID_UNITY_ID::Declaration>&& function) {
    return P_KorvidServices::newCallable<KORVID_UNITY_ID::Pool, KORVID_UNITY_ID::Declaration>(P_KORVID_CLASS(ServiceRemoteFunction),
                                                            "korvid.ServiceRemoteFunction", std::move(service),
                                                            std::move(pool), std::move(function));
}
int P_Korvid_ServiceRemoteFunction_Check(PyObject* object) {
    return P_KorvidCheck(object, P_KORVID_CLASS(ServiceRemoteFunction));
}

namespace {
namespace KORVID_UNITY_ID {

PyMethodDef methods[] = {
    P_KORVID_SERVICE_CALLABLE_ROWS(Family, "ServiceRemoteFunctionPool"),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A callable function of a remote service's function pool: its positional\n"
                                  "arguments are converted against the declared prototype and sent in one\n"
                                  "request, and the reply is returned as a plain Python object.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidServices::deallocCallable<Pool, Declaration>)},
    {Py_tp_call, reinterpret_cast<void*>(P_KorvidServices::callFunction)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidServices::callableRepr<Family>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.ServiceRemoteFunction", sizeof(P_KorvidServices::CallableObject<Pool, Declaration>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ServiceRemoteFunction, KORVID_UNITY_ID::spec, nullptr)

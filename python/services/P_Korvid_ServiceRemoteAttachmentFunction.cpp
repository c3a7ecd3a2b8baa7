// The Python class korvid.ServiceRemoteAttachmentFunction: a remote service's attachment function.
#include "P_KorvidServices.h"

namespace {
namespace KORVID_UNITY_ID {

using Family = P_KorvidServices::Attached;
using Pool = Family::Pool;
using Declaration = Family::Declaration;

} // namespace KORVID_UNITY_ID
} // namespace

PyObject* P_Korvid_ServiceRemoteAttachmentFunction_New(P_KorvidServicePtr&& service, std::shared_ptr<KORVID_UNITY_ID::Pool>&& pool,
                                             std::shared_ptr<KORVID_UNITY_ID::Declaration>&& function) {
    return P_KorvidServices::newCallable<KORVID_UNITY_ID::Pool, KORVID_UNITY_ID::Declaration>(P_KORVID_CLASS(ServiceRemoteAttachmentFunction),
                                                            "korvid.ServiceRemoteAttachmentFunction", std::move(service),
                                                            std::move(pool), std::move(function));
}
int P_Korvid_ServiceRemoteAttachmentFunction_Check(PyObject* object) {
    return P_KorvidCheck(object, P_KORVID_CLASS(ServiceRemoteAttachmentFunction));
}

namespace {
namespace KORVID_UNITY_ID {

PyMethodDef methods[] = {
    P_KORVID_SERVICE_CALLABLE_ROWS(Family, "ServiceRemoteAttachmentFunctionPool"),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A callable function of a remote service's attachment function pool:\n"
                                  "its first argument is the state it works on (an AttachmentMutating for\n"
                                  "a function that changes documents, any AttachmentGetting for one that\n"
                                  "reads them), the others are converted against the declared prototype.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidServices::deallocCallable<Pool, Declaration>)},
    {Py_tp_call, reinterpret_cast<void*>(P_KorvidServices::callAttachmentFunction)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidServices::callableRepr<Family>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.ServiceRemoteAttachmentFunction", sizeof(P_KorvidServices::CallableObject<Pool, Declaration>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ServiceRemoteAttachmentFunction, KORVID_UNITY_ID::spec, nullptr)

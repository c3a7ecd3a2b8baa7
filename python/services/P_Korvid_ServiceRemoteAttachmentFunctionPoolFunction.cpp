#include "P_KorvidServices.h"

P_KORVID_SHARED_FAMILY(ServiceRemoteAttachmentFunctionPoolFunction, Korvid::ServiceRemoteAttachmentFunctionPoolFunction)

namespace {
namespace KORVID_UNITY_ID {

using Family = P_KorvidServices::Attached;

PyObject* isMutable(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool(P_KorvidHolder<Family::Declaration>(self)->isMutable()); });
}

PyMethodDef methods[] = {
    {"is_mutable", isMutable, METH_NOARGS,
     "is_mutable($self)\n--\n\nReturn whether the function changes the documents of the state it is given."},
    P_KORVID_SERVICE_DECLARATION_ROWS(Family),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The declaration of one function of a remote attachment function pool:\n"
                                  "whether it changes documents, its prototype (without the state) and its\n"
                                  "documentation.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_ServiceRemoteAttachmentFunctionPoolFunction_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidServices::declarationRepr<Family>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.ServiceRemoteAttachmentFunctionPoolFunction", sizeof(P_KorvidShared<Family::Declaration>),
                    0, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ServiceRemoteAttachmentFunctionPoolFunction, KORVID_UNITY_ID::spec, nullptr)

// The Python class korvid.AttachmentMutatingFunction: a callable function that writes to an attachment.
#include "P_KorvidAttachmentFunctions.h"

#include "Korvid_AttachmentMutating.h"
#include "Korvid_AttachmentMutatingFunction.h"

P_KORVID_SHARED_FAMILY(AttachmentMutatingFunction, Korvid::AttachmentMutatingFunction)

namespace {
namespace KORVID_UNITY_ID {

using Function = Korvid::AttachmentMutatingFunction;
using StatePtr = std::shared_ptr<Korvid::AttachmentMutating>;

constexpr char kRefusal[] = "%s: arg one must be attachmentMutating";

// Only a korvid.AttachmentMutating (or a subtype) writes.
StatePtr mutatingOf(PyObject* object) {
    PyTypeObject* stored = P_KORVID_CLASS(AttachmentMutating);
    if (stored == nullptr || (Py_TYPE(object) != stored && !PyType_IsSubtype(Py_TYPE(object), stored)))
        return nullptr;
    return P_KorvidHolder<Korvid::AttachmentMutating>(object);
}

PyMethodDef methods[] = {P_KORVID_ATTACHMENT_FUNCTION_ROWS(Function)};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A callable function that writes to an attachment.\n\n"
                                  "Its first argument is an AttachmentMutating, then the parameters of its\n"
                                  "prototype.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_AttachmentMutatingFunction_Dealloc)},
    {Py_tp_call, reinterpret_cast<void*>(P_KorvidAttachmentFunctions::call<Function, StatePtr, mutatingOf, kRefusal>)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidAttachmentFunctions::repr<Function>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.AttachmentMutatingFunction", sizeof(P_KorvidShared<Function>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(AttachmentMutatingFunction, KORVID_UNITY_ID::spec, nullptr)

/*
 * Makes the Python class for functions that read attachments by instantiating the shared
 * templates. What it supplies is the runtime function type, the state type,
 * unwrapAttachmentGetting as the test of the first argument, and the text used when that test
 * fails.
 */
#include "P_KorvidAttachmentFunctions.h"

#include "Korvid_AttachmentGetting.h"
#include "Korvid_AttachmentGettingFunction.h"

P_KORVID_SHARED_FAMILY(AttachmentGettingFunction, Korvid::AttachmentGettingFunction)

namespace {
namespace KORVID_UNITY_ID {

using Function = Korvid::AttachmentGettingFunction;
using StatePtr = std::shared_ptr<Korvid::AttachmentGetting>;

// A named array because a string literal cannot be a template argument. The %s is filled with the
// function's representation.
constexpr char kRefusal[] = "%s: arg one must be AttachmentMutating or AttachmentGetting";

// The macro brings its own sentinel row, so none is added here.
PyMethodDef methods[] = {P_KORVID_ATTACHMENT_FUNCTION_ROWS(Function)};

// The call slot makes instances callable. StatePtr must match the return type of
// unwrapAttachmentGetting, or the template does not instantiate.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A callable function that reads an attachment.\n\n"
                                  "Its first argument is an AttachmentGetting (or AttachmentMutating), then\n"
                                  "the parameters of its prototype.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_AttachmentGettingFunction_Dealloc)},
    {Py_tp_call, reinterpret_cast<void*>(
                     P_KorvidAttachmentFunctions::call<Function, StatePtr, P_Korvid::unwrapAttachmentGetting, kRefusal>)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidAttachmentFunctions::repr<Function>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.AttachmentGettingFunction", sizeof(P_KorvidShared<Function>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(AttachmentGettingFunction, KORVID_UNITY_ID::spec, nullptr)

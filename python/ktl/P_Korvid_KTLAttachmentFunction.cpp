// korvid.KTLAttachmentFunction: an attachment function as declared.

#include "P_KorvidKTL.h"

#include "Korvid_KTLAttachmentFunction.h"
#include "Korvid_KTLFunctionPrototype.h"

P_KORVID_SHARED_FAMILY(KTLAttachmentFunction, Korvid::KTLAttachmentFunction)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLAttachmentFunction;

// The prototype row puts its converter in parentheses because the comma between the two template
// arguments would otherwise split it into two macro arguments. An empty prototype share comes back
// as None.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("prototype", KTLAttachmentFunction, prototype,
                        (P_KorvidKTL::shared<Korvid::KTLFunctionPrototype, P_Korvid_KTLFunctionPrototype_New>),
                        "Return the KTLFunctionPrototype: the function name, its parameters and\nits return type."),
    P_KORVID_KTL_GETTER("is_mutable", KTLAttachmentFunction, isMutable, P_Korvid::boolToPython,
                        "Return True if the function is mutable."),
    P_KORVID_KTL_GETTER("documentation", KTLAttachmentFunction, documentation, P_Korvid::stringToPython,
                        "Return the doc comment the function declaration carries in the KTL source."),
    {nullptr, nullptr, 0, nullptr},
};

// There is no repr slot, so unlike KTLAttachment this class prints with Python's default repr; the
// readable parts are reached through prototype().
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("An attachment function as declared: its prototype, and whether it\n"
                                  "mutates the document or only reads it.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLAttachmentFunction_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Instances cannot be made from Python: calling korvid.KTLAttachmentFunction() raises TypeError.
P_KORVID_KTL_VIEW_SPEC(KTLAttachmentFunction)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLAttachmentFunction, KORVID_UNITY_ID::spec, nullptr)

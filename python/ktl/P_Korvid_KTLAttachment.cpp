// korvid.KTLAttachment: an attachment as declared: its name, key and document types.

#include "P_KorvidKTL.h"

#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLType.h"

// The name has to match an entry of P_KORVID_KTL_SHARED_CLASSES in P_KorvidKTL.h, which declares
// the check, dealloc and new functions for it. A renamed class changes in both places.
P_KORVID_SHARED_FAMILY(KTLAttachment, Korvid::KTLAttachment)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLAttachment;

// Each row instantiates P_KorvidKTL::getter with a member and a converter, and the converter must
// accept what that member returns. The key goes through referenceOf, which expects a
// KTLTypeReference and gives None for an empty share; the document goes through wrapKTLType, which
// serves type expressions in general.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("type_name", KTLAttachment, typeName, P_Korvid::wrapTypeName,
                        "Return the TypeName."),
    P_KORVID_KTL_GETTER("key_type", KTLAttachment, keyType, P_KorvidKTL::referenceOf,
                        "Return the type reference of the key."),
    P_KORVID_KTL_GETTER("document_type", KTLAttachment, documentType, P_Korvid::wrapKTLType,
                        "Return the type reference of the document."),
    P_KORVID_KTL_GETTER("documentation", KTLAttachment, documentation, P_Korvid::stringToPython,
                        "Return the doc comment the attachment declaration carries in the KTL source."),
    P_KORVID_KTL_GETTER("runtime_id", KTLAttachment, runtimeId, P_Korvid::wrapUUId,
                        "Return the uuid assigned by the runtime."),
    P_KORVID_KTL_GETTER("representation", KTLAttachment, representation, P_Korvid::stringToPython,
                        "Return the KTL source of the declaration: attachment<key_type,\n"
                        "document_type> followed by the qualified name."),
    P_KORVID_KTL_GETTER("identifier", KTLAttachment, identifier, P_Korvid::stringToPython,
                        "Return the identifier \u2014 the key type representation and the attachment\n"
                        "name, joined by a dot."),
    {nullptr, nullptr, 0, nullptr},
};

// The repr slot calls the same member as the representation row, so repr(attachment) and
// attachment.representation() give the same text.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("An attachment as declared: its qualified name, the concept it keys on,\n"
                                  "and the type of the document it holds.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLAttachment_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLAttachment, &KTLAttachment::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Declares spec and refers to slots by name, so it has to come after that array. The macro brings
// its own semicolon.
P_KORVID_KTL_VIEW_SPEC(KTLAttachment)

} // namespace KORVID_UNITY_ID
} // namespace

// The null last argument means no base class, in line with the view spec.
P_KORVID_REGISTER(KTLAttachment, KORVID_UNITY_ID::spec, nullptr)

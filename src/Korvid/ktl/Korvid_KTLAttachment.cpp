/*
 * Builds attachment declarations and spells them as KTL text. The factory hands its arguments on
 * to the constructor unchecked, and the texts are computed from the stored name and types at each
 * call, so nothing has to be kept in step. Both types must be non-null before a text is asked for.
 */
#include "Korvid_KTLAttachment.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_NameSpace.h"

#include <utility>

namespace Korvid {

KTLAttachment::KTLAttachment(Private, TypeName typeName, std::shared_ptr<KTLTypeReference> keyType,
                             std::shared_ptr<KTLType> documentType, std::string documentation, const UUId& runtimeId)
    : _typeName(std::move(typeName)), _keyType(std::move(keyType)), _documentType(std::move(documentType)),
      _documentation(std::move(documentation)), _runtimeId(runtimeId) {}

std::shared_ptr<KTLAttachment> KTLAttachment::make(TypeName typeName, std::shared_ptr<KTLTypeReference> keyType,
                                                   std::shared_ptr<KTLType> documentType, std::string documentation,
                                                   const UUId& runtimeId) {
    return std::make_shared<KTLAttachment>(Private(), std::move(typeName), std::move(keyType), std::move(documentType),
                                           std::move(documentation), runtimeId);
}

std::string KTLAttachment::representation() const { return representationIn(_typeName.nameSpace()); }

// The name space shortens only the two types. The attachment's own name is written the same way
// for any name space.
std::string KTLAttachment::representationIn(const NameSpace& nameSpace) const {
    return KTLKeywords::attachmentKeyword + "<" + _keyType->representationIn(nameSpace) + ", " +
           _documentType->representationIn(nameSpace) + "> " + _typeName.representation();
}

// Namesakes of two name spaces on one key share an identifier, as they do in
// a registry: the attachment's own name space takes no part in it.
std::string KTLAttachment::identifier() const { return _keyType->representation() + "." + _typeName.name(); }

} // namespace Korvid

#include "Korvid_KTLEnumeration.h"

#include <utility>

namespace Korvid {

KTLEnumeration::KTLEnumeration(Private, TypeName typeName, std::vector<std::shared_ptr<KTLEnumerationCase>> members,
                               std::string documentation, const UUId& runtimeId)
    : _typeName(std::move(typeName)), _members(std::move(members)), _documentation(std::move(documentation)),
      _typeReference(KTLTypeReference::make(_typeName, KTLTypeReferenceDomain::Enumeration)), _runtimeId(runtimeId) {}

std::shared_ptr<KTLEnumeration> KTLEnumeration::make(TypeName typeName,
                                                     std::vector<std::shared_ptr<KTLEnumerationCase>> members,
                                                     std::string documentation, const UUId& runtimeId) {
    return std::make_shared<KTLEnumeration>(Private(), std::move(typeName), std::move(members),
                                            std::move(documentation), runtimeId);
}

std::string KTLEnumeration::representation() const { return _typeName.representation(); }

} // namespace Korvid

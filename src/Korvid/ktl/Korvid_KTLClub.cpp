/*
 * Builds club declarations together with the type reference by which other KTL types name them.
 * The reference is made once, at construction, and shared by its users.
 */
#include "Korvid_KTLClub.h"

#include <utility>

namespace Korvid {

// _typeReference reads the member _typeName, as the parameter has been moved from; this needs
// _typeName to be declared before it.
KTLClub::KTLClub(Private, TypeName typeName, std::vector<std::shared_ptr<KTLTypeReference>> members,
                 std::string documentation, const UUId& runtimeId)
    : _typeName(std::move(typeName)), _members(std::move(members)), _documentation(std::move(documentation)),
      _typeReference(KTLTypeReference::make(_typeName, KTLTypeReferenceDomain::Club)), _runtimeId(runtimeId) {}

std::shared_ptr<KTLClub> KTLClub::make(TypeName typeName, std::vector<std::shared_ptr<KTLTypeReference>> members,
                                       std::string documentation, const UUId& runtimeId) {
    return std::make_shared<KTLClub>(Private(), std::move(typeName), std::move(members), std::move(documentation),
                                     runtimeId);
}

std::string KTLClub::representation() const { return _typeName.representation(); }

} // namespace Korvid

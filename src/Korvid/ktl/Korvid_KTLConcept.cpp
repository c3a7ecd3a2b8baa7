/*
 * Builds concept declarations with an optional parent and a ready reference to the concept itself.
 * The parent is held as a reference by name, not as the parent's declaration.
 */
#include "Korvid_KTLConcept.h"

#include <utility>

namespace Korvid {

// The reference must be initialized after _typeName, whose member it copies from, and members are
// initialized in the order the class declares them.
KTLConcept::KTLConcept(Private, TypeName typeName, std::shared_ptr<KTLTypeReference> parent, std::string documentation,
                       const UUId& runtimeId)
    : _typeName(std::move(typeName)), _parent(std::move(parent)), _documentation(std::move(documentation)),
      _typeReference(KTLTypeReference::make(_typeName, KTLTypeReferenceDomain::Concept)), _runtimeId(runtimeId) {}

std::shared_ptr<KTLConcept> KTLConcept::make(TypeName typeName, std::shared_ptr<KTLTypeReference> parent,
                                             std::string documentation, const UUId& runtimeId) {
    return std::make_shared<KTLConcept>(Private(), std::move(typeName), std::move(parent), std::move(documentation),
                                        runtimeId);
}

std::string KTLConcept::representation() const { return _typeName.representation(); }

} // namespace Korvid

/*
 * Builds KTL structures from a name, fields, documentation and runtime id, and derives from the
 * name a type reference in the structure domain.
 */
#include "Korvid_KTLStructure.h"

#include <utility>

namespace Korvid {

KTLStructure::KTLStructure(Private, TypeName typeName, std::vector<std::shared_ptr<KTLStructureField>> fields,
                           std::string documentation, const UUId& runtimeId)
    : _typeName(std::move(typeName)), _fields(std::move(fields)), _documentation(std::move(documentation)),
      _typeReference(KTLTypeReference::make(_typeName, KTLTypeReferenceDomain::Structure)), _runtimeId(runtimeId) {}

std::shared_ptr<KTLStructure> KTLStructure::make(TypeName typeName,
                                                 std::vector<std::shared_ptr<KTLStructureField>> fields,
                                                 std::string documentation, const UUId& runtimeId) {
    return std::make_shared<KTLStructure>(Private(), std::move(typeName), std::move(fields), std::move(documentation),
                                          runtimeId);
}

std::string KTLStructure::representation() const { return _typeName.representation(); }

} // namespace Korvid

/*
 * Implements a keyword type that answers its texts from its TypeName, and the key type built over
 * it. Both objects are function-local statics, created on first use and then shared.
 */
#include "Korvid_TypeAnyConcept.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeKey.h"

#include <utility>

namespace Korvid {

TypeAnyConcept::TypeAnyConcept(TypeName typeName, const UUId& runtimeId)
    : Type(TypeCode::AnyConcept, runtimeId), _typeName(std::move(typeName)) {}

TypeAnyConcept::~TypeAnyConcept() = default;

std::string TypeAnyConcept::representation() const { return _typeName.representation(); }

std::string TypeAnyConcept::representationIn(const NameSpace& nameSpace) const {
    return _typeName.representationIn(nameSpace);
}

std::string TypeAnyConcept::description() const { return _typeName.representation(); }

std::string TypeAnyConcept::descriptionIn(const NameSpace& nameSpace) const {
    return _typeName.representationIn(nameSpace);
}

std::shared_ptr<TypeAnyConcept> TypeAnyConcept::instance() {
    // Later calls return this same pointer; the keyword feeds both the name and the runtime id.
    static const std::shared_ptr<TypeAnyConcept> type = std::make_shared<TypeAnyConcept>(
        TypeName(KTLKeywords::anyConceptKeyword), TypeHelper::primitiveRuntimeId(KTLKeywords::anyConceptKeyword));
    return type;
}

std::shared_ptr<TypeKey> TypeAnyConcept::keyType() {
    // Calling instance() here builds the element type first if needed, so the two accessors may be
    // called in either order, whatever the initialization order of other files.
    static const std::shared_ptr<TypeKey> type = TypeKey::make(instance());
    return type;
}

} // namespace Korvid

/*
 * Builds, casts and prints optional types. make refuses a bad element before it computes the
 * runtime id, which depends on the element alone, and each call gives a new object, so two equal
 * optionals share an id but not an address.
 */
#include "Korvid_TypeOptional.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_TypeCast.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kTypeOptionalComponent = "Korvid.TypeOptional";
}

TypeOptional::TypeOptional(std::shared_ptr<Type> elementType, const UUId& runtimeId)
    : Type(TypeCode::Optional, runtimeId), _elementType(std::move(elementType)) {}

TypeOptional::~TypeOptional() { release(_elementType); }

std::shared_ptr<TypeOptional> TypeOptional::make(const std::shared_ptr<Type>& elementType) {
    if (TypeHelper::isConceptLike(elementType->typeCode()))
        throw TypeErrors::expectedKey(kTypeOptionalComponent, "make", elementType);
    return std::shared_ptr<TypeOptional>(new TypeOptional(elementType, TypeHelper::optionalRuntimeId(elementType)));
}

std::shared_ptr<TypeOptional> TypeOptional::cast(const std::shared_ptr<Type>& type) {
    return castType<TypeOptional>(type, TypeCode::Optional, kTypeOptionalComponent, KTLKeywords::optionalKeyword);
}

std::string TypeOptional::representationIn(const NameSpace& nameSpace) const {
    // The level stays alive while the element writes its own text, so nested parameters are
    // counted inside it.
    const auto level = parametersLevel(kTypeOptionalComponent, "representation");
    return KTLKeywords::optionalKeyword + "<" + _elementType->representationIn(nameSpace) + ">";
}

} // namespace Korvid

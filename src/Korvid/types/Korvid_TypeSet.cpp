/*
 * Builds set types along with the vector type that lists their elements. make tests the element
 * first, so neither the vector type nor the id is made for one that is refused. The id is derived
 * from the element alone.
 */
#include "Korvid_TypeSet.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_TypeCast.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeVector.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kTypeSetComponent = "Korvid.TypeSet";
}

TypeSet::TypeSet(std::shared_ptr<Type> elementType, std::shared_ptr<TypeVector> elementsType,
                   const UUId& runtimeId)
    : Type(TypeCode::Set, runtimeId), _elementType(std::move(elementType)), _elementsType(std::move(elementsType)) {}

TypeSet::~TypeSet() { release(_elementType); }

std::shared_ptr<TypeSet> TypeSet::make(const std::shared_ptr<Type>& elementType) {
    if (TypeHelper::isConceptLike(elementType->typeCode()))
        throw TypeErrors::expectedKey(kTypeSetComponent, "make", elementType);
    auto elementsType = TypeVector::make(elementType);
    // The constructor is private, so std::make_shared cannot be used. The id reads elementType and
    // not the moved elementsType, so the order in which the arguments are evaluated does not
    // matter.
    return std::shared_ptr<TypeSet>(
        new TypeSet(elementType, std::move(elementsType), TypeHelper::setRuntimeId(elementType)));
}

std::shared_ptr<TypeSet> TypeSet::cast(const std::shared_ptr<Type>& type) {
    return castType<TypeSet>(type, TypeCode::Set, kTypeSetComponent, KTLKeywords::setKeyword);
}

std::string TypeSet::representationIn(const NameSpace& nameSpace) const {
    const auto level = parametersLevel(kTypeSetComponent, "representation");
    return KTLKeywords::setKeyword + "<" + _elementType->representationIn(nameSpace) + ">";
}

} // namespace Korvid

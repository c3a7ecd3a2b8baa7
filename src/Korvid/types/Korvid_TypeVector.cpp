#include "Korvid_TypeVector.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeCast.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kTypeVectorComponent = "Korvid.TypeVector";
}

TypeVector::TypeVector(std::shared_ptr<Type> elementType, const UUId& runtimeId)
    : Type(TypeCode::Vector, runtimeId), _elementType(std::move(elementType)) {}

TypeVector::~TypeVector() { release(_elementType); }

std::shared_ptr<TypeVector> TypeVector::make(const std::shared_ptr<Type>& elementType) {
    if (TypeHelper::isConceptLike(elementType->typeCode()))
        throw TypeErrors::expectedKey(kTypeVectorComponent, "make", elementType);
    return std::shared_ptr<TypeVector>(new TypeVector(elementType, TypeHelper::vectorRuntimeId(elementType)));
}

std::shared_ptr<TypeVector> TypeVector::cast(const std::shared_ptr<Type>& type) {
    return castType<TypeVector>(type, TypeCode::Vector, kTypeVectorComponent, KTLKeywords::vectorKeyword);
}

std::shared_ptr<TypeVector> TypeVector::vectorOfAny() {
    static const std::shared_ptr<TypeVector> type = make(TypeAny::instance());
    return type;
}

std::string TypeVector::representationIn(const NameSpace& nameSpace) const {
    const auto level = parametersLevel(kTypeVectorComponent, "representation");
    return KTLKeywords::vectorKeyword + "<" + _elementType->representationIn(nameSpace) + ">";
}

} // namespace Korvid

#include "Korvid_TypeXArray.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_TypeCast.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeVector.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kTypeXArrayComponent = "Korvid.TypeXArray";
}

TypeXArray::TypeXArray(std::shared_ptr<Type> elementType, std::shared_ptr<TypeVector> elementsType,
                   const UUId& runtimeId)
    : Type(TypeCode::XArray, runtimeId), _elementType(std::move(elementType)), _elementsType(std::move(elementsType)) {}

TypeXArray::~TypeXArray() { release(_elementType); }

std::shared_ptr<TypeXArray> TypeXArray::make(const std::shared_ptr<Type>& elementType) {
    if (TypeHelper::isConceptLike(elementType->typeCode()))
        throw TypeErrors::expectedKey(kTypeXArrayComponent, "make", elementType);
    auto elementsType = TypeVector::make(elementType);
    return std::shared_ptr<TypeXArray>(
        new TypeXArray(elementType, std::move(elementsType), TypeHelper::xarrayRuntimeId(elementType)));
}

std::shared_ptr<TypeXArray> TypeXArray::cast(const std::shared_ptr<Type>& type) {
    return castType<TypeXArray>(type, TypeCode::XArray, kTypeXArrayComponent, KTLKeywords::xarrayKeyword);
}

std::string TypeXArray::representationIn(const NameSpace& nameSpace) const {
    const auto level = parametersLevel(kTypeXArrayComponent, "representation");
    return KTLKeywords::xarrayKeyword + "<" + _elementType->representationIn(nameSpace) + ">";
}

} // namespace Korvid

#include "Korvid_TypeVec.h"

#include "Korvid_GeneralErrors.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_TypeCast.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeVector.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kTypeVecComponent = "Korvid.TypeVec";
}

TypeVec::TypeVec(std::shared_ptr<Type> elementType, uint64_t size, std::shared_ptr<TypeVector> elementsType,
                 const UUId& runtimeId)
    : Type(TypeCode::Vec, runtimeId), _elementType(std::move(elementType)), _size(size),
      _elementsType(std::move(elementsType)) {}

TypeVec::~TypeVec() = default;

std::shared_ptr<TypeVec> TypeVec::make(const std::shared_ptr<Type>& elementType, uint64_t size) {
    if (!TypeHelper::isNumeric(elementType->typeCode()))
        throw TypeErrors::notNumeric(kTypeVecComponent, "make", elementType);
    if (!TypeHelper::isArraySizeRepresentable(elementType->typeCode(), size))
        throw GeneralErrors::error(kTypeVecComponent, "the size of vec<" + elementType->representation() + ", " +
                                                   std::to_string(size) + "> exceeds 2^63 - 1 bytes [make].");
    auto elementsType = TypeVector::make(elementType);
    const UUId runtimeId = TypeHelper::vecRuntimeId(elementType, size);
    return std::shared_ptr<TypeVec>(new TypeVec(elementType, size, std::move(elementsType), runtimeId));
}

std::shared_ptr<TypeVec> TypeVec::cast(const std::shared_ptr<Type>& type) {
    return castType<TypeVec>(type, TypeCode::Vec, kTypeVecComponent, KTLKeywords::vecKeyword);
}

std::string TypeVec::representationIn(const NameSpace& nameSpace) const {
    return KTLKeywords::vecKeyword + "<" + _elementType->representationIn(nameSpace) + ", " + std::to_string(_size) +
           ">";
}

} // namespace Korvid

/*
 * Builds matrix types whose element count is known to fit in 64 bits. The private constructor
 * leaves make as the way in, so the size test there is what count() relies on when it multiplies
 * without a guard. The columns and rows go into the runtime id and the text, in that order.
 */
#include "Korvid_TypeMat.h"

#include "Korvid_GeneralErrors.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_TypeCast.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeVector.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kTypeMatComponent = "Korvid.TypeMat";
}

TypeMat::TypeMat(std::shared_ptr<Type> elementType, uint64_t columns, uint64_t rows,
                 std::shared_ptr<TypeVector> elementsType, const UUId& runtimeId)
    : Type(TypeCode::Mat, runtimeId), _elementType(std::move(elementType)), _columns(columns), _rows(rows),
      _elementsType(std::move(elementsType)) {}

TypeMat::~TypeMat() = default;

std::shared_ptr<TypeMat> TypeMat::make(const std::shared_ptr<Type>& elementType, uint64_t columns, uint64_t rows) {
    if (!TypeHelper::isNumeric(elementType->typeCode()))
        throw TypeErrors::notNumeric(kTypeMatComponent, "make", elementType);
    // The division must come before the product. With 2^32 columns and 2^32 rows the quotient is
    // 2^32 - 1, so the call is refused, whereas the product would wrap to 0 and look small. Zero
    // rows skip the division, and a product of 0 goes on to the byte test.
    if ((rows != 0 && columns > UINT64_MAX / rows) ||
        !TypeHelper::isArraySizeRepresentable(elementType->typeCode(), columns * rows))
        throw GeneralErrors::error(kTypeMatComponent, "the size of mat<" + elementType->representation() + ", " +
                                                   std::to_string(columns) + ", " + std::to_string(rows) +
                                                   "> exceeds 2^63 - 1 bytes [make].");
    auto elementsType = TypeVector::make(elementType);
    const UUId runtimeId = TypeHelper::matRuntimeId(elementType, columns, rows);
    return std::shared_ptr<TypeMat>(new TypeMat(elementType, columns, rows, std::move(elementsType), runtimeId));
}

std::shared_ptr<TypeMat> TypeMat::cast(const std::shared_ptr<Type>& type) {
    return castType<TypeMat>(type, TypeCode::Mat, kTypeMatComponent, KTLKeywords::matKeyword);
}

std::string TypeMat::representationIn(const NameSpace& nameSpace) const {
    return KTLKeywords::matKeyword + "<" + _elementType->representationIn(nameSpace) + ", " +
           std::to_string(_columns) + ", " + std::to_string(_rows) + ">";
}

} // namespace Korvid

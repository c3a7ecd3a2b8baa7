/*
 * Translates a blob layout into the runtime types that a value must have to be stored under it.
 * make looks up the scalar type first, then either reuses it as the element's type or wraps it in
 * a vec. Both are kept, so an encoder need not resolve them again for each value.
 */
#include "Korvid_BlobEncoderLayout.h"

#include "Korvid_PanicErrors.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt32.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeVec.h"

namespace Korvid {

namespace {

const std::string kBlobEncoderLayoutComponent = "Korvid.BlobEncoderLayout";

} // namespace

BlobEncoderLayout::BlobEncoderLayout(Private, BlobLayout blobLayout, std::shared_ptr<Type> elementType,
                                     std::shared_ptr<Type> type)
    : _blobLayout(blobLayout), _elementType(std::move(elementType)), _type(std::move(type)) {}

std::shared_ptr<BlobEncoderLayout> BlobEncoderLayout::make(BlobLayout blobLayout) {
    std::shared_ptr<Type> elementType = elementType_(blobLayout.dataType);
    // For one component both pointers name the same type object; Float with 3 components gives
    // vec<float, 3>. `elementType` is read here, so it is moved only afterwards.
    std::shared_ptr<Type> type = blobLayout.components == 1
                                     ? elementType
                                     : std::shared_ptr<Type>(TypeVec::make(elementType, blobLayout.components));
    return std::make_shared<BlobEncoderLayout>(Private{}, blobLayout, std::move(elementType), std::move(type));
}

std::shared_ptr<Type> BlobEncoderLayout::elementType_(BlobLayout::DataType dataType) {
    using DataType = BlobLayout::DataType;
    // There is no default case, so a compiler that warns about unhandled enumerators can point at
    // a data type added without a mapping.
    switch (dataType) {
    case DataType::UChar:
        return TypeUInt8::instance();
    case DataType::UShort:
        return TypeUInt16::instance();
    case DataType::UInt:
        return TypeUInt32::instance();
    case DataType::ULong:
        return TypeUInt64::instance();
    case DataType::Char:
        return TypeInt8::instance();
    case DataType::Short:
        return TypeInt16::instance();
    case DataType::Int:
        return TypeInt32::instance();
    case DataType::Long:
        return TypeInt64::instance();
    // Shares its type with UShort, so the element type alone cannot tell the two apart; only the
    // layout's `dataType` can.
    case DataType::Half:
        return TypeUInt16::instance();
    case DataType::Float:
        return TypeFloat::instance();
    case DataType::Double:
        return TypeDouble::instance();
    }
    // Reached when the enum holds a number that is none of the enumerators above, as a cast from a
    // raw integer can produce.
    throw PanicErrors::panic(kBlobEncoderLayoutComponent, "elementType_", "unhandled BlobLayout.DataType");
}

} // namespace Korvid

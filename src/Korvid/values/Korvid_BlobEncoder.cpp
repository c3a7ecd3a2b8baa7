// Appends element values in the little-endian binary form of a layout and hands them over as a blob.
#include "Korvid_BlobEncoder.h"

#include "Korvid_BlobEncoderLayout.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_NumericArray.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamBinaryEncoder.h"
#include "Korvid_Type.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueVec.h"
#include "Korvid_TypeVisit.h"

namespace Korvid {

namespace {

const std::string kBlobEncoderComponent = "Korvid.BlobEncoder";

} // namespace

BlobEncoder::BlobEncoder(Private, std::shared_ptr<BlobEncoderLayout> encoderLayout,
                         std::shared_ptr<StreamBinaryEncoder> encoder)
    : _encoderLayout(std::move(encoderLayout)), _encoder(std::move(encoder)) {}

BlobEncoder::~BlobEncoder() = default;

// Resolves the layout to its types once and pairs the result with a fresh stream encoder; write
// then uses both for each value.
std::shared_ptr<BlobEncoder> BlobEncoder::make(BlobLayout blobLayout) {
    return std::make_shared<BlobEncoder>(Private{}, BlobEncoderLayout::make(blobLayout), StreamBinaryEncoder::make());
}

const BlobLayout& BlobEncoder::blobLayout() const { return _encoderLayout->blobLayout(); }

void BlobEncoder::write(const std::shared_ptr<Value>& value) {
    // Null has to be refused first, because the type check is a call on the value itself.
    if (!value)
        throw ContainerErrors::unexpectedNullValue(kBlobEncoderComponent, "write");
    // The check is against the type of the whole element: a layout of three floats takes a vec of
    // three floats, not a lone float. The casts below rely on it having passed.
    value->checkType(kBlobEncoderComponent, "write", *_encoderLayout->type());
    // More than one component means the value is a vec, and its numeric array writes the
    // components to the stream in one call.
    if (_encoderLayout->blobLayout().components != 1) {
        ValueVec::cast(value)->numericArray()->write("write", *_encoder);
        return;
    }
    // With one component the element type is also the type just checked, so visiting it selects
    // the matching cast and write width. A half layout has uint16 as its element type and takes
    // the UInt16 case with its raw bits: 1.0 as a half is 0x3C00, written as the bytes 00 3C.
    const std::shared_ptr<Type>& elementType = _encoderLayout->elementType();
    visitType(*elementType, Overloaded{
        [&](const TypeUInt8&) { _encoder->writeUInt8(ValueUInt8::cast(value)->value()); },
        [&](const TypeUInt16&) { _encoder->writeUInt16(ValueUInt16::cast(value)->value()); },
        [&](const TypeUInt32&) { _encoder->writeUInt32(ValueUInt32::cast(value)->value()); },
        [&](const TypeUInt64&) { _encoder->writeUInt64(ValueUInt64::cast(value)->value()); },
        [&](const TypeInt8&) { _encoder->writeInt8(ValueInt8::cast(value)->value()); },
        [&](const TypeInt16&) { _encoder->writeInt16(ValueInt16::cast(value)->value()); },
        [&](const TypeInt32&) { _encoder->writeInt32(ValueInt32::cast(value)->value()); },
        [&](const TypeInt64&) { _encoder->writeInt64(ValueInt64::cast(value)->value()); },
        [&](const TypeFloat&) { _encoder->writeFloat(ValueFloat::cast(value)->value()); },
        [&](const TypeDouble&) { _encoder->writeDouble(ValueDouble::cast(value)->value()); },
        // Only numbers make blob components.
        [&](const auto&) { throw PanicErrors::unhandledType(kBlobEncoderComponent, "writeComponent", elementType); },
    });
}

// The encoded bytes and the ended state belong to the stream encoder; this class keeps no flag of
// its own.
std::shared_ptr<ValueBlob> BlobEncoder::endEncoding() { return ValueBlob::make(_encoder->endEncoding()); }

} // namespace Korvid

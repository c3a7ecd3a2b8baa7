// Reads a blob value element by element through a layout, in place, in the little-endian binary form.
#include "Korvid_BlobView.h"

#include "Korvid_BlobEncoderLayout.h"
#include "Korvid_BlobLayoutErrors.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_NumericArray.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamBinaryDecoder.h"
#include "Korvid_Type.h"
#include "Korvid_TypeVec.h"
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

namespace Korvid {

namespace {

const std::string kComponent = "Korvid.BlobView";

} // namespace

BlobView::BlobView(Private, std::shared_ptr<BlobEncoderLayout> encoderLayout, std::shared_ptr<ValueBlob> blob,
                   uint64_t count)
    : _encoderLayout(std::move(encoderLayout)), _blob(std::move(blob)), _count(count),
      _decoder(StreamBinaryDecoder::make(_blob->blob())) {}

BlobView::~BlobView() = default;

std::shared_ptr<BlobView> BlobView::make(BlobLayout blobLayout, std::shared_ptr<ValueBlob> blob) {
    if (!blob)
        throw ContainerErrors::unexpectedNullValue(kComponent, "make");
    const uint64_t s = blob->blob().size();
    const uint64_t e = blobLayout.byteCount();
    // A zero element size (a layout without components) holds only the empty blob.
    if (e == 0 ? s != 0 : s % e != 0)
        throw BlobLayoutErrors::sizeNotMultipleOfElement(kComponent, s, e);
    const uint64_t count = e == 0 ? 0 : s / e;
    return std::make_shared<BlobView>(Private{}, BlobEncoderLayout::make(blobLayout), std::move(blob), count);
}

const BlobLayout& BlobView::blobLayout() const { return _encoderLayout->blobLayout(); }

uint64_t BlobView::dataCount() const {
    const uint64_t d = blobLayout().dataTypeByteCount();
    return d == 0 ? 0 : _blob->blob().size() / d;
}

std::shared_ptr<Value> BlobView::at(uint64_t index) {
    if (index >= _count)
        throw ContainerErrors::indexOutOfRange(kComponent, "at", index);
    // index < count, so the offset lies inside the blob and cannot wrap.
    _decoder->setOffset(index * blobLayout().byteCount());
    if (blobLayout().components != 1) {
        auto vec = ValueVec::make(TypeVec::cast(_encoderLayout->type()));
        vec->numericArray()->read("at", *_decoder);
        return vec;
    }
    const TypeCode code = _encoderLayout->elementType()->typeCode();
    switch (code) {
    case TypeCode::UInt8:
        return ValueUInt8::make(_decoder->readUInt8());
    case TypeCode::UInt16:
        return ValueUInt16::make(_decoder->readUInt16());
    case TypeCode::UInt32:
        return ValueUInt32::make(_decoder->readUInt32());
    case TypeCode::UInt64:
        return ValueUInt64::make(_decoder->readUInt64());
    case TypeCode::Int8:
        return ValueInt8::make(_decoder->readInt8());
    case TypeCode::Int16:
        return ValueInt16::make(_decoder->readInt16());
    case TypeCode::Int32:
        return ValueInt32::make(_decoder->readInt32());
    case TypeCode::Int64:
        return ValueInt64::make(_decoder->readInt64());
    case TypeCode::Float:
        return ValueFloat::make(_decoder->readFloat());
    case TypeCode::Double:
        return ValueDouble::make(_decoder->readDouble());
    default:
        throw PanicErrors::unhandledTypeCode(kComponent, "readComponent", typeCodeName(static_cast<uint8_t>(code)));
    }
}

} // namespace Korvid

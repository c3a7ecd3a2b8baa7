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
#include "Korvid_TypeVisit.h"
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

const std::string kBlobViewComponent = "Korvid.BlobView";

} // namespace

// The decoder is built from the member `_blob`, since the parameter has been moved from by then.
// This relies on `_blob` being declared before `_decoder`, and on make having refused a null blob.
BlobView::BlobView(Private, std::shared_ptr<BlobEncoderLayout> encoderLayout, std::shared_ptr<ValueBlob> blob,
                   uint64_t count)
    : _encoderLayout(std::move(encoderLayout)), _blob(std::move(blob)), _count(count),
      _decoder(StreamBinaryDecoder::make(_blob->blob())) {}

BlobView::~BlobView() = default;

// Fixes the element count once, so that at() needs only one comparison. With 12-byte elements
// (three floats), a 36-byte blob gives count 3 and a 40-byte blob is refused, because 40 % 12 is
// 4.
std::shared_ptr<BlobView> BlobView::make(BlobLayout blobLayout, std::shared_ptr<ValueBlob> blob) {
    if (!blob)
        throw ContainerErrors::unexpectedNullValue(kBlobViewComponent, "make");
    const uint64_t s = blob->blob().size();
    const uint64_t e = blobLayout.byteCount();
    // A zero element size (a layout without components) holds only the empty blob.
    if (e == 0 ? s != 0 : s % e != 0)
        throw BlobLayoutErrors::sizeNotMultipleOfElement(kBlobViewComponent, s, e);
    const uint64_t count = e == 0 ? 0 : s / e;
    // The size and count are taken before this line because the blob is moved away here.
    return std::make_shared<BlobView>(Private{}, BlobEncoderLayout::make(blobLayout), std::move(blob), count);
}

const BlobLayout& BlobView::blobLayout() const { return _encoderLayout->blobLayout(); }

// Counts scalars, not elements: 36 bytes of three-float elements give 36 / 4 = 9 here but 3 from
// count(). The zero test keeps the division defined.
uint64_t BlobView::dataCount() const {
    const uint64_t d = blobLayout().dataTypeByteCount();
    return d == 0 ? 0 : _blob->blob().size() / d;
}

// The offset is set afresh on each call, so elements can be read in any order and a read does not
// depend on where the last one stopped. With 12-byte elements, index 2 starts at byte 24.
std::shared_ptr<Value> BlobView::at(uint64_t index) {
    if (index >= _count)
        throw ContainerErrors::indexOutOfRange(kBlobViewComponent, "at", index);
    // index < count, so the offset lies inside the blob and cannot wrap.
    _decoder->setOffset(index * blobLayout().byteCount());
    // More than one component gives a vec, filled in place by a single read. A layout without
    // components never gets this far: its count is 0, so the range check has already thrown.
    if (blobLayout().components != 1) {
        auto vec = ValueVec::make(TypeVec::cast(_encoderLayout->type()));
        vec->numericArray()->read("at", *_decoder);
        return vec;
    }
    const TypeCode code = _encoderLayout->elementType()->typeCode();
    using K = TypeCode;
    using Result = std::shared_ptr<Value>;
    StreamBinaryDecoder& decoder = *_decoder;
    // With one component the element is a bare scalar, not a vec of size 1. The chosen handler
    // reads one number of its own width from the offset set above.
    return visitTypeCode(code, Overloaded{
        [&](TypeKind<K::UInt8>) -> Result { return ValueUInt8::make(decoder.readUInt8()); },
        [&](TypeKind<K::UInt16>) -> Result { return ValueUInt16::make(decoder.readUInt16()); },
        [&](TypeKind<K::UInt32>) -> Result { return ValueUInt32::make(decoder.readUInt32()); },
        [&](TypeKind<K::UInt64>) -> Result { return ValueUInt64::make(decoder.readUInt64()); },
        [&](TypeKind<K::Int8>) -> Result { return ValueInt8::make(decoder.readInt8()); },
        [&](TypeKind<K::Int16>) -> Result { return ValueInt16::make(decoder.readInt16()); },
        [&](TypeKind<K::Int32>) -> Result { return ValueInt32::make(decoder.readInt32()); },
        [&](TypeKind<K::Int64>) -> Result { return ValueInt64::make(decoder.readInt64()); },
        [&](TypeKind<K::Float>) -> Result { return ValueFloat::make(decoder.readFloat()); },
        [&](TypeKind<K::Double>) -> Result { return ValueDouble::make(decoder.readDouble()); },
        // A layout's components are numbers.
        [&]<class Kind>(Kind) -> Result requires(!NumericKind<Kind>) {
            throw PanicErrors::unhandledTypeCode(kBlobViewComponent, "readComponent", static_cast<uint8_t>(code));
        },
    });
}

} // namespace Korvid

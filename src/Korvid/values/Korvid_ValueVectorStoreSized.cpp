// The packed vector store: elements of one fixed size kept only as their encodings, back to back.
#include "Korvid_ValueVectorStoreSized.h"

#include "Korvid_Codec.h"
#include "Korvid_Definitions.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamReading.h"
#include "Korvid_Type.h"
#include "Korvid_TypeSizer.h"
#include "Korvid_TypeVector.h"
#include "Korvid_Value.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueReader.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Korvid {

namespace {
const std::string kValueVectorStoreSizedComponent = "Korvid.ValueVectorStoreSized";

// Iterator arithmetic takes a signed distance, while the byte counts here are unsigned.
std::ptrdiff_t offsetOf(uint64_t bytes) { return static_cast<std::ptrdiff_t>(bytes); }

// The stream's scalar write, array write and scalar read of each payload
// kind; bool has no array write and goes one by one.
template <class Kind>
struct PayloadStream;

// The names are pasted onto the stream's methods: Int16 and Int16s give writeInt16, writeInt16s
// and readInt16. The array name is a separate argument because only the write side uses it.
#define KORVID_PAYLOAD_STREAM(Kind, Name, Names)                                                  \
    template <>                                                                                    \
    struct PayloadStream<Kind> {                                                                   \
        using Payload = Kind::Payload;                                                             \
        static void write(StreamWriting& stream, Payload value) { stream.write##Name(value); }    \
        static void writeAll(StreamWriting& stream, const Payload* values, uint64_t count) {      \
            stream.write##Names(values, count);                                                    \
        }                                                                                          \
        static Payload read(StreamReading& stream) { return stream.read##Name(); }                \
    };
KORVID_PAYLOAD_STREAM(ValueUInt8, UInt8, UInt8s)
KORVID_PAYLOAD_STREAM(ValueUInt16, UInt16, UInt16s)
KORVID_PAYLOAD_STREAM(ValueUInt32, UInt32, UInt32s)
KORVID_PAYLOAD_STREAM(ValueUInt64, UInt64, UInt64s)
KORVID_PAYLOAD_STREAM(ValueInt8, Int8, Int8s)
KORVID_PAYLOAD_STREAM(ValueInt16, Int16, Int16s)
KORVID_PAYLOAD_STREAM(ValueInt32, Int32, Int32s)
KORVID_PAYLOAD_STREAM(ValueInt64, Int64, Int64s)
KORVID_PAYLOAD_STREAM(ValueFloat, Float, Floats)
KORVID_PAYLOAD_STREAM(ValueDouble, Double, Doubles)
#undef KORVID_PAYLOAD_STREAM

template <>
struct PayloadStream<ValueBool> {
    static void write(StreamWriting& stream, bool value) { stream.writeBool(value); }
    static void writeAll(StreamWriting& stream, const bool* values, uint64_t count) {
        for (uint64_t i = 0; i < count; ++i)
            stream.writeBool(values[i]);
    }
    static bool read(StreamReading& stream) { return stream.readBool(); }
};
} // namespace

// The members are initialized in the order the class declares them, and _elementSize, _elementCode
// and _numbersInMemory read _typeVector and _codec, so those two must stay declared first. The
// codec must not be null, and the element size must not be zero, because size() and capacity()
// divide by it.
ValueVectorStoreSized::ValueVectorStoreSized(Private, std::shared_ptr<TypeVector>&& typeVector,
                                             std::shared_ptr<StreamCodecInstancing>&& codec)
    : _typeVector(std::move(typeVector)),
      _codec(std::move(codec)),
      _elementSize(TypeSizer::sizeOf(_typeVector->elementType(), *_codec->createSizer())),
      _definitions(Definitions::make()),
      _elementCode(_typeVector->elementType()->typeCode()),
      _numbersInMemory(Codec::holdsNumbersAsInMemory(_codec->name())) {}

ValueVectorStoreSized::~ValueVectorStoreSized() = default;

std::shared_ptr<ValueVectorStoreSized> ValueVectorStoreSized::make(std::shared_ptr<TypeVector> typeVector,
                                                                   std::shared_ptr<StreamCodecInstancing> codec) {
    return std::make_shared<ValueVectorStoreSized>(Private{}, std::move(typeVector), std::move(codec));
}

// With 8-byte elements, 2^61 of them would need 2^64 bytes, which wraps to 0; the checked
// multiplication throws instead of letting a tiny array pass for a huge one.
uint64_t ValueVectorStoreSized::bytesOf(uint64_t count) const {
    uint64_t bytes = 0;
    if (__builtin_mul_overflow(count, _elementSize, &bytes))
        throw std::length_error("ValueVectorStoreSized: element count exceeds the addressable size");
    return bytes;
}

// Values given to set, append, insert and find, and the default made by resize, all pass through
// here, so those methods can copy or compare _elementSize bytes without checking the length again.
Blob ValueVectorStoreSized::encoded(const std::shared_ptr<Value>& value) const {
    Blob bytes = ValueEncoder::encode(value, _codec);
    // The vector has checked the value's type, so this cannot differ; a
    // mismatch would write past the element, so it is refused outright.
    if (bytes.size() != _elementSize)
        throw PanicErrors::panic(kValueVectorStoreSizedComponent, "encode",
                                 "an element encoded to " + std::to_string(bytes.size()) + " bytes instead of " +
                                     std::to_string(_elementSize));
    return bytes;
}

void ValueVectorStoreSized::grow(uint64_t added) {
    const uint64_t size = _bytes.size();
    if (added <= _bytes.capacity() - size)
        return;
    // At least doubles the bytes in use, so repeated appends do not reallocate each time: 12 full
    // bytes plus 4 reserve 24, while 12 plus 100 reserve 112. An empty store reserves just what is
    // added.
    _bytes.reserve(size + std::max(size, added));
}

void ValueVectorStoreSized::fill(StreamReading& stream, uint64_t byteCount) {
    // The bytes are read into a new array first, so a read that throws leaves the old content in
    // place. A byteCount that is not a multiple of the element size would break the layout: 20
    // bytes of 8-byte elements count as 2 elements, and the next append would start at byte 20
    // instead of 16.
    Blob bytes(byteCount);
    stream.read(bytes.data(), byteCount);
    _bytes = std::move(bytes);
}

void ValueVectorStoreSized::checkKind(TypeCode code, const char* operation) const {
    const Type& element = *_typeVector->elementType();
    if (element.typeCode() != code)
        throw PanicErrors::panic(kValueVectorStoreSizedComponent, operation,
                                 "payloads of another kind than the elements' " + element.representation());
}

template <class Kind>
void ValueVectorStoreSized::appendPayloads(const typename Kind::Payload* payloads, uint64_t count) {
    // Comes before the test for an empty count, so a wrong kind panics even when there is nothing
    // to append.
    checkKind(Kind::code, "appendPayloads");
    if (count == 0)
        return;
    const uint64_t added = bytesOf(count);
    if constexpr (!std::is_same_v<Kind, ValueBool>) {
        if (_numbersInMemory) {
            // The payloads already lie as the codec encodes them.
            const auto* bytes = reinterpret_cast<const uint8_t*>(payloads);
            grow(added);
            _bytes.insert(_bytes.end(), bytes, bytes + added);
            return;
        }
    }
    const auto encoder = _codec->createEncoder();
    encoder->reserve(added);
    // The array write is used only where the codec writes an array just as it writes the single
    // elements; otherwise each payload gets its own scalar write. Either way the result has to be
    // the plain run of element encodings that at() and payloadAt() find by multiplying positions.
    if (Codec::writesArraysAsElements(_codec->name()))
        PayloadStream<Kind>::writeAll(*encoder, payloads, count);
    else
        for (uint64_t i = 0; i < count; ++i)
            PayloadStream<Kind>::write(*encoder, payloads[i]);
    const Blob bytes = encoder->endEncoding();
    // Checked before _bytes is touched, so a mismatch panics with the store unchanged. A run of
    // the wrong length would shift the start of whatever is appended after it.
    if (bytes.size() != added)
        throw PanicErrors::panic(kValueVectorStoreSizedComponent, "appendPayloads",
                                 std::to_string(count) + " elements encoded to " + std::to_string(bytes.size()) +
                                     " bytes instead of " + std::to_string(added));
    grow(added);
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
}

// A bool is always read by the codec, which decides what other bytes than
// 0 and 1 mean.
template <class Kind>
typename Kind::Payload ValueVectorStoreSized::decodedPayloadAt(uint64_t position) const {
    // payloadAt comes here for bools, for codecs that do not keep numbers as in memory, and for a
    // kind that differs from the elements', which this check then refuses.
    checkKind(Kind::code, "payloadAt");
    const std::shared_ptr<StreamDecoding> decoder = _codec->createDecoder(_bytes);
    decoder->setOffset(position * _elementSize);
    return PayloadStream<Kind>::read(*decoder);
}

// The template bodies live in this file, so each kind that other files use must be instantiated
// here, after the definitions. A new kind needs a line in this list and a PayloadStream
// specialization.
#define KORVID_PAYLOAD_KIND(Kind)                                                                  \
    template void ValueVectorStoreSized::appendPayloads<Kind>(const Kind::Payload*, uint64_t);     \
    template Kind::Payload ValueVectorStoreSized::decodedPayloadAt<Kind>(uint64_t) const;
KORVID_PAYLOAD_KIND(ValueBool)
KORVID_PAYLOAD_KIND(ValueUInt8)
KORVID_PAYLOAD_KIND(ValueUInt16)
KORVID_PAYLOAD_KIND(ValueUInt32)
KORVID_PAYLOAD_KIND(ValueUInt64)
KORVID_PAYLOAD_KIND(ValueInt8)
KORVID_PAYLOAD_KIND(ValueInt16)
KORVID_PAYLOAD_KIND(ValueInt32)
KORVID_PAYLOAD_KIND(ValueInt64)
KORVID_PAYLOAD_KIND(ValueFloat)
KORVID_PAYLOAD_KIND(ValueDouble)
#undef KORVID_PAYLOAD_KIND

std::shared_ptr<ValueVectorStoring> ValueVectorStoreSized::copy() const {
    // The new store works out its element size again from the same type and codec, so the copied
    // bytes split into the same elements.
    auto store = make(_typeVector, _codec);
    store->_bytes = _bytes;
    return store;
}

void ValueVectorStoreSized::set(uint64_t position, const std::shared_ptr<Value>& value) {
    // Encoding comes first, so a failure leaves the old element untouched. The new bytes have the
    // same length as the old ones, so no neighbour moves.
    const Blob bytes = encoded(value);
    std::memcpy(_bytes.data() + position * _elementSize, bytes.data(), _elementSize);
}

std::shared_ptr<Value> ValueVectorStoreSized::at(uint64_t position) const {
    // Reads the store's own array in place.
    const std::shared_ptr<StreamDecoding> decoder = _codec->createDecoder(_bytes);
    decoder->setOffset(position * _elementSize);
    const std::shared_ptr<StreamReading> stream = decoder;
    return ValueReader::read(_typeVector->elementType(), *stream, _definitions, true);
}

void ValueVectorStoreSized::append(std::shared_ptr<Value> value) {
    const Blob bytes = encoded(value);
    grow(bytes.size());
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
}

void ValueVectorStoreSized::insert(uint64_t position, const std::shared_ptr<Value>& value) {
    const Blob bytes = encoded(value);
    grow(bytes.size());
    // The iterator is taken after grow, which may move the array and make earlier iterators
    // invalid. With 4-byte elements, position 2 inserts at byte 8; a position equal to the size
    // lands at the end.
    _bytes.insert(_bytes.begin() + offsetOf(position * _elementSize), bytes.begin(), bytes.end());
}

void ValueVectorStoreSized::extend(const ValueVectorStoring& other) {
    // The cast is unchecked: `other` must be a packed store too.
    const auto& theirs = static_cast<const ValueVectorStoreSized&>(other);
    if (&theirs == this) {
        // Appending from the array being grown would read moved storage.
        const Blob own = _bytes;
        grow(own.size());
        _bytes.insert(_bytes.end(), own.begin(), own.end());
        return;
    }
    // Codecs are compared by name, not by object, so two stores with separate codec objects of one
    // name still take the quick byte copy below.
    if (theirs._codec->name() != _codec->name()) {
        // One array holds one codec's encodings only.
        const uint64_t n = theirs.size();
        for (uint64_t i = 0; i < n; ++i)
            append(theirs.at(i));
        return;
    }
    grow(theirs._bytes.size());
    _bytes.insert(_bytes.end(), theirs._bytes.begin(), theirs._bytes.end());
}

std::shared_ptr<Value> ValueVectorStoreSized::pop(uint64_t position) {
    // The value exists only as bytes, so it has to be decoded before they are erased. If decoding
    // throws, the element is still in the store.
    auto value = at(position);
    const auto first = _bytes.begin() + offsetOf(position * _elementSize);
    _bytes.erase(first, first + offsetOf(_elementSize));
    return value;
}

void ValueVectorStoreSized::clear() { _bytes.clear(); }

void ValueVectorStoreSized::resize(uint64_t size) {
    const uint64_t current = this->size();
    if (size == current)
        return;
    // Computed before any change, so a size too large to address throws with the content intact.
    const uint64_t target = bytesOf(size);
    if (size < current) {
        _bytes.resize(target);
        return;
    }
    // The default is made and encoded once, before the array grows, and its bytes are then copied
    // into each new position.
    const Blob fresh = encoded(Value::create(_typeVector->elementType()));
    const uint64_t start = _bytes.size();
    grow(target - start);
    _bytes.resize(target);
    // With 4-byte elements, growing from 3 to 5 gives start = 12 and target = 20, so the default
    // is written at bytes 12 and 16.
    for (uint64_t at = start; at < target; at += _elementSize)
        std::memcpy(_bytes.data() + at, fresh.data(), _elementSize);
}

std::optional<uint64_t> ValueVectorStoreSized::find(const std::shared_ptr<Value>& value) const {
    // The probe is encoded once and compared with the raw bytes, so no element is decoded during
    // the search. It is encoded even when the store is empty.
    const Blob probe = encoded(value);
    const uint64_t n = size();
    for (uint64_t i = 0; i < n; ++i)
        if (std::memcmp(_bytes.data() + i * _elementSize, probe.data(), _elementSize) == 0)
            return i;
    return std::nullopt;
}

void ValueVectorStoreSized::reserve(uint64_t count) {
    // `count` is the total number of elements to have room for, not the number to add; a count
    // within the present capacity changes nothing.
    const uint64_t bytes = bytesOf(count);
    if (bytes > _bytes.capacity())
        _bytes.reserve(bytes);
}

void ValueVectorStoreSized::shrinkToFit() {
    try {
        _bytes.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        // Keeping the larger array is as good as the smaller one.
    }
}

void ValueVectorStoreSized::exchange(uint64_t first, uint64_t second) {
    // std::swap_ranges requires ranges that do not overlap, and equal positions would give it the
    // same range twice. Different positions are at least one whole element apart.
    if (first == second)
        return;
    uint8_t* a = _bytes.data() + first * _elementSize;
    uint8_t* b = _bytes.data() + second * _elementSize;
    std::swap_ranges(a, a + _elementSize, b);
}

} // namespace Korvid

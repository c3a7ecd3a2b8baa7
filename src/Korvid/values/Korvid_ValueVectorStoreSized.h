#pragma once

#include "Korvid_Blob.h"
#include "Korvid_TypeCode.h"
#include "Korvid_ValueVectorStoring.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>

namespace Korvid {

class Definitions;
class StreamCodecInstancing;
class StreamReading;
class TypeVector;
class ValueBool;

// The packed vector store: every element kept only as its encoding in one
// codec, all of one fixed size, back to back in one byte array with nothing
// between them. A value handed in is encoded at once and not kept; every
// read decodes a new value. Meant for large vectors of fixed-size elements
// loaded from stored data and mostly read: loading is one copy of bytes and
// each element pays its decoding only when it is accessed.
class ValueVectorStoreSized final : public ValueVectorStoring {
    struct Private {
        explicit Private() = default;
    };

public:
    ValueVectorStoreSized(Private, std::shared_ptr<TypeVector>&& typeVector,
                          std::shared_ptr<StreamCodecInstancing>&& codec);
    ~ValueVectorStoreSized() override;

    // The element type must be sized (TypeSizer::isSized).
    static std::shared_ptr<ValueVectorStoreSized> make(std::shared_ptr<TypeVector> typeVector,
                                                       std::shared_ptr<StreamCodecInstancing> codec);

    const std::shared_ptr<StreamCodecInstancing>& codec() const { return _codec; }
    // The encoded size of one element in the store's codec.
    uint64_t elementSize() const { return _elementSize; }
    const Blob& bytes() const { return _bytes; }
    // Replaces the content by the next `byteCount` bytes of `stream`, taken
    // as they lie: element encodings of this store's codec. The caller has
    // checked that the stream holds them and that they make whole elements.
    void fill(StreamReading& stream, uint64_t byteCount);

    // For a store of bool or of one of the ten number kinds, `Kind` being the
    // element kind's value class (another kind is refused with a panic):
    // what appending values of these payloads would store, each encoded as
    // the kind's own write, with no value made.
    template <class Kind>
    void appendPayloads(const typename Kind::Payload* payloads, uint64_t count);
    // The payload a read of element `position` (below the size) decodes,
    // with no value made.
    template <class Kind>
    typename Kind::Payload payloadAt(uint64_t position) const {
        if constexpr (!std::is_same_v<Kind, ValueBool>) {
            if (_numbersInMemory && _elementCode == Kind::code) {
                // Nothing to decode, nothing that can fail.
                typename Kind::Payload payload;
                std::memcpy(&payload, _bytes.data() + position * _elementSize, sizeof payload);
                return payload;
            }
        }
        return decodedPayloadAt<Kind>(position);
    }
    // Whether payloadAt reads the numbers of this store straight from its
    // bytes (a codec that keeps them as they lie in memory).
    bool holdsNumbersInMemory() const { return _numbersInMemory; }

    std::shared_ptr<ValueVectorStoring> copy() const override;
    void set(uint64_t position, const std::shared_ptr<Value>& value) override;
    std::shared_ptr<Value> at(uint64_t position) const override;
    void append(std::shared_ptr<Value> value) override;
    void insert(uint64_t position, const std::shared_ptr<Value>& value) override;
    // Bytes are copied as they stand only between stores of one codec;
    // elements of another codec are decoded and encoded again one by one.
    void extend(const ValueVectorStoring& other) override;
    std::shared_ptr<Value> pop(uint64_t position) override;
    void clear() override;
    // New positions hold the encoding of the element type's default value.
    void resize(uint64_t size) override;
    // Compares encodings, not values: 0.0 and -0.0 differ, a NaN matches
    // only the same NaN bits.
    std::optional<uint64_t> find(const std::shared_ptr<Value>& value) const override;
    bool empty() const override { return _bytes.empty(); }
    uint64_t size() const override { return _bytes.size() / _elementSize; }
    void reserve(uint64_t count) override;
    uint64_t capacity() const override { return _bytes.capacity() / _elementSize; }
    void shrinkToFit() override;
    void exchange(uint64_t first, uint64_t second) override;

private:
    // The encoding of one element, exactly elementSize bytes long.
    Blob encoded(const std::shared_ptr<Value>& value) const;
    // Room for `added` more bytes: byte count + max(byte count, added).
    void grow(uint64_t added);
    // n elements in bytes; past 2^64 the standard length error.
    uint64_t bytesOf(uint64_t count) const;
    // Refuses a payload kind that is not the element kind.
    void checkKind(TypeCode code, const char* operation) const;
    template <class Kind>
    typename Kind::Payload decodedPayloadAt(uint64_t position) const;

    std::shared_ptr<TypeVector> _typeVector;
    std::shared_ptr<StreamCodecInstancing> _codec;
    uint64_t _elementSize;
    std::shared_ptr<Definitions> _definitions;
    TypeCode _elementCode;
    // The codec lays numbers out as they lie in memory.
    bool _numbersInMemory;
    Blob _bytes;
};

} // namespace Korvid

#pragma once

#include "Korvid_StreamReading.h"
#include "Korvid_TypeCode.h"
#include "Korvid_WaitCheck.h"

#include <cstdint>
#include <memory>

namespace Korvid {

class Definitions;
class Type;
class Value;
class ValueVector;

// Reads a value of a known type back from the value stream layout that
// ValueWriter writes. The registry resolves only the type held by an any
// and the concept of a key; enumerations and structures are read against
// the type given. Input from outside is bounded: no reservation exceeds what
// the stream still holds, elements that take no bytes are counted up to a
// fixed bound per container and, across containers, drawn from the decode's
// DecodeBudget, and nesting stops at TypeReader::maximumDepth. Every value
// read counts for the thread's WaitCheck, whose stop ends a long read. One
// reader serves one call.
class ValueReader {
public:
    // The most elements of a kind encoded in no bytes at all (void, tuple<>,
    // vec<T, 0>, ...) one container accepts beyond what the stream holds in
    // bytes; their count is all that bounds them.
    static constexpr uint64_t maximumEmptyElements = uint64_t(1) << 20;

    ValueReader(StreamReading& streamReading, const std::shared_ptr<Definitions>& definitions, bool packSized);

    // One new value of `type`. With `packSized`, vectors of sized elements
    // keep their elements as the stream's own bytes, decoded on access.
    static std::shared_ptr<Value> read(const std::shared_ptr<Type>& type, const std::shared_ptr<StreamReading>& stream,
                                       const std::shared_ptr<Definitions>& definitions, bool packSized) {
        return read(type, *stream, definitions, packSized);
    }
    // The same over a borrowed stream.
    static std::shared_ptr<Value> read(const std::shared_ptr<Type>& type, StreamReading& stream,
                                       const std::shared_ptr<Definitions>& definitions, bool packSized);

    // The recursive step over one value.
    std::shared_ptr<Value> readValue(const std::shared_ptr<Type>& type);

private:
    std::shared_ptr<Value> readVec(const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> readMat(const std::shared_ptr<Type>& type);
    // Reads a tuple or structure through `readKind`, drawing on the decode
    // budget when it took no bytes.
    using ReadKind = std::shared_ptr<Value> (ValueReader::*)(const std::shared_ptr<Type>&);
    std::shared_ptr<Value> readComposite(ReadKind readKind, const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> readTuple(const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> readOptional(const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> readVector(const std::shared_ptr<Type>& type);
    // The `count` elements of an empty generic vector of a number kind, made
    // in runs; false, nothing read, for a packed vector or another kind.
    bool readNumberElements(ValueVector& vector, TypeCode kind, uint64_t count, uint64_t room);
    std::shared_ptr<Value> readSet(const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> readMap(const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> readXArray(const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> readAny();
    std::shared_ptr<Value> readVariant(const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> readEnumeration(const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> readStructure(const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> readKey(const std::shared_ptr<Type>& type);
    // Refuses a count of elements that cannot all be in the stream.
    void checkCount(const std::string& operation, uint64_t count, const std::shared_ptr<Type>& elementType,
                    const std::shared_ptr<Type>& otherType = nullptr) const;

    StreamReading* _streamReading;
    const std::shared_ptr<Definitions>& _definitions;
    bool _packSized;
    uint64_t _depth = 0;
    WaitCheck::Countdown _countdown;
};

} // namespace Korvid

#pragma once

#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace Korvid {

class Definitions;
class Type;
class TypeEnumeration;
class TypeKey;
class TypeMap;
class TypeMat;
class TypeOptional;
class TypeSet;
class TypeStructure;
class TypeTuple;
class TypeVariant;
class TypeVec;
class TypeVector;
class TypeXArray;
class Value;

// Random values of any type, for exercising codecs and round trips. Every
// decision is drawn from one MT19937-64 engine seeded by the kept seed, in a
// fixed order, so a fuzzer made over equal definitions with the same seed and
// settings produces the same values call by call. Not safe for concurrent use.
class Fuzzer {
    struct Private {
        explicit Private() = default;
    };

public:
    Fuzzer(Private, std::shared_ptr<Definitions> definitions, uint64_t seed);

    // Seeded from the system's non-deterministic random device.
    static std::shared_ptr<Fuzzer> make(std::shared_ptr<Definitions> definitions);
    static std::shared_ptr<Fuzzer> make(std::shared_ptr<Definitions> definitions, uint64_t seed);
    // One value of `type` from a new randomly seeded fuzzer.
    static std::shared_ptr<Value> fuzzOnce(const std::shared_ptr<Type>& type, std::shared_ptr<Definitions> definitions,
                                           std::optional<BlobId> blobId);

    // A random value of `type`; concept, club and any_concept raise
    // PanicErrors::unhandledType.
    std::shared_ptr<Value> fuzzType(const std::shared_ptr<Type>& type);
    // A random value of a type chosen from the candidate list.
    std::shared_ptr<Value> fuzzRandomType();

    uint64_t seed() const { return _seed; }
    // The scalar candidates, then the enumerations, structures and key types
    // of the definitions as they were when the fuzzer was made.
    const std::vector<std::shared_ptr<Type>>& types() const { return _types; }

    uint64_t vectorSize() const { return _vectorSize; }
    void setVectorSize(uint64_t size) { _vectorSize = size; }
    uint64_t setSize() const { return _setSize; }
    void setSetSize(uint64_t size) { _setSize = size; }
    uint64_t mapSize() const { return _mapSize; }
    void setMapSize(uint64_t size) { _mapSize = size; }
    uint64_t xarraySize() const { return _xarraySize; }
    void setXArraySize(uint64_t size) { _xarraySize = size; }
    uint64_t stringSize() const { return _stringSize; }
    void setStringSize(uint64_t size) { _stringSize = size; }
    uint64_t blobSize() const { return _blobSize; }
    void setBlobSize(uint64_t size) { _blobSize = size; }
    // When set, every blob_id value carries this id and costs no draw.
    const std::optional<BlobId>& blobId() const { return _blobId; }
    void setBlobId(std::optional<BlobId> blobId) { _blobId = std::move(blobId); }

    std::shared_ptr<Value> fuzzBool();
    std::shared_ptr<Value> fuzzUInt8();
    std::shared_ptr<Value> fuzzUInt16();
    std::shared_ptr<Value> fuzzUInt32();
    std::shared_ptr<Value> fuzzUInt64();
    std::shared_ptr<Value> fuzzInt8();
    std::shared_ptr<Value> fuzzInt16();
    std::shared_ptr<Value> fuzzInt32();
    std::shared_ptr<Value> fuzzInt64();
    std::shared_ptr<Value> fuzzFloat();
    std::shared_ptr<Value> fuzzDouble();
    std::shared_ptr<Value> fuzzBlobId();
    std::shared_ptr<Value> fuzzCommitId();
    std::shared_ptr<Value> fuzzUUId();
    std::shared_ptr<Value> fuzzString();
    std::shared_ptr<Value> fuzzBlob();
    std::shared_ptr<Value> fuzzVec(const std::shared_ptr<TypeVec>& type);
    std::shared_ptr<Value> fuzzMat(const std::shared_ptr<TypeMat>& type);
    std::shared_ptr<Value> fuzzTuple(const std::shared_ptr<TypeTuple>& type);
    std::shared_ptr<Value> fuzzOptional(const std::shared_ptr<TypeOptional>& type);
    std::shared_ptr<Value> fuzzVector(const std::shared_ptr<TypeVector>& type);
    std::shared_ptr<Value> fuzzSet(const std::shared_ptr<TypeSet>& type);
    std::shared_ptr<Value> fuzzMap(const std::shared_ptr<TypeMap>& type);
    std::shared_ptr<Value> fuzzXArray(const std::shared_ptr<TypeXArray>& type);
    std::shared_ptr<Value> fuzzAny();
    std::shared_ptr<Value> fuzzVariant(const std::shared_ptr<TypeVariant>& type);
    std::shared_ptr<Value> fuzzEnumeration(const std::shared_ptr<TypeEnumeration>& type);
    std::shared_ptr<Value> fuzzStructure(const std::shared_ptr<TypeStructure>& type);
    std::shared_ptr<Value> fuzzKey(const std::shared_ptr<TypeKey>& type);

    BlobId randomBlobId();
    CommitId randomCommitId();
    UUId randomUUId();
    // A uniform choice from the candidate list.
    std::shared_ptr<Type> randomType();

private:
    // Uniform over the `count` consecutive values from `low` (multiply and
    // reject); a count of 0 gives `low` after one draw.
    uint64_t uniform(uint64_t count);
    int64_t uniformFrom(int64_t low, uint64_t count);
    // Uniform in [-10, 10), computed in T.
    template <class T>
    T uniformReal();
    uint8_t randomByte();
    template <std::size_t N>
    std::array<uint8_t, N> randomBytes();

    std::shared_ptr<Definitions> _definitions;
    std::optional<BlobId> _blobId;
    uint64_t _vectorSize = 3;
    uint64_t _setSize = 3;
    uint64_t _mapSize = 3;
    uint64_t _xarraySize = 3;
    uint64_t _stringSize = 3;
    uint64_t _blobSize = 3;
    uint64_t _seed;
    std::mt19937_64 _engine;
    std::vector<std::shared_ptr<Type>> _types;
};

} // namespace Korvid

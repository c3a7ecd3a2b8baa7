// Random values of a type, for fuzzing encoders and decoders.
#include "Korvid_Fuzzer.h"

#include "Korvid_Definitions.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_Type.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeBlobId.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt32.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueXArray.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace Korvid {

namespace {

const std::string kFuzzerComponent = "Korvid.Fuzzer";
// The length and order of this text decide which letter a draw gives, so changing it changes the
// strings of every seed.
const std::string kLetters = "abcdefghijklmnopqrstuvwxyz";

} // namespace

// Fills the pool that randomType draws from. It is a snapshot: definitions added later do not
// enter it, whereas fuzzKey asks the registry again for any_concept. Void, commit ids and bare
// containers are not in the pool, so randomType never returns them; a container can still come up
// as the field of a structure. The definitions must not be null, as they are read here.
Fuzzer::Fuzzer(Private, std::shared_ptr<Definitions> definitions, uint64_t seed)
    : _definitions(std::move(definitions)), _seed(seed), _engine(seed) {
    // The order of this list is part of what a seed reproduces.
    _types = {TypeBool::instance(),   TypeUInt8::instance(),  TypeUInt16::instance(), TypeUInt32::instance(),
              TypeUInt64::instance(), TypeInt8::instance(),   TypeInt16::instance(),  TypeInt32::instance(),
              TypeInt64::instance(),  TypeFloat::instance(),  TypeDouble::instance(), TypeUUId::instance(),
              TypeBlobId::instance(), TypeString::instance(), TypeBlob::instance()};
    for (const auto& enumeration : _definitions->enumerations())
        _types.push_back(enumeration);
    for (const auto& structure : _definitions->structures())
        _types.push_back(structure);
    // Concepts and clubs enter as key types, because fuzzType refuses a bare concept.
    for (const auto& conceptType : _definitions->concepts())
        _types.push_back(TypeKey::make(conceptType));
    for (const auto& club : _definitions->clubs())
        _types.push_back(TypeKey::make(club));
    // Added whatever the registry holds, so even with empty definitions the pool has 16 entries.
    _types.push_back(TypeAnyConcept::keyType());
}

// Seeds from the system's random device, so each call gives another sequence. Use the overload
// with a seed to replay a run.
std::shared_ptr<Fuzzer> Fuzzer::make(std::shared_ptr<Definitions> definitions) {
    std::random_device device;
    // The device gives 32 bits a draw: the first makes the high half.
    const uint64_t high = device();
    const uint64_t low = device();
    // The mask keeps the low draw from spilling into the high half where the device's result type
    // is wider than 32 bits. Draws of 1 and then 2 give 0x100000002.
    return make(std::move(definitions), (high << 32) | (low & 0xffffffffu));
}

// The same seed repeats the same values only with the same definitions and the same order of
// calls, since all draws come from one engine.
std::shared_ptr<Fuzzer> Fuzzer::make(std::shared_ptr<Definitions> definitions, uint64_t seed) {
    return std::make_shared<Fuzzer>(Private{}, std::move(definitions), seed);
}

// Builds a whole fuzzer, pool included, for a single value and under a seed the caller never sees.
// For many values, or for a run to be replayed, keep one fuzzer instead.
std::shared_ptr<Value> Fuzzer::fuzzOnce(const std::shared_ptr<Type>& type, std::shared_ptr<Definitions> definitions,
                                        std::optional<BlobId> blobId) {
    auto fuzzer = make(std::move(definitions));
    // Must come before fuzzType, which may reach fuzzBlobId at any depth.
    fuzzer->setBlobId(std::move(blobId));
    return fuzzer->fuzzType(type);
}

// Returns a number in [0, count) without the bias of a plain modulo. The engine must deliver full
// 64-bit draws. A count of 0 yields 0, which is no valid index into an empty list, so a caller has
// to think of that case itself.
uint64_t Fuzzer::uniform(uint64_t count) {
    // Lemire's multiply-and-reject: the high word of x * count is uniform
    // once the few low words below (2^64 - count) mod count are rejected.
    uint64_t x = _engine();
    unsigned __int128 product = static_cast<unsigned __int128>(x) * count;
    auto low = static_cast<uint64_t>(product);
    // The threshold is below count, so a low word of at least count can be accepted without
    // computing it. This spares the division in nearly all calls with a small count.
    if (low < count) {
        // 0 - count wraps to 2^64 - count. For count 10 the threshold is 6, so low words 0 to 5
        // are drawn again; for a power of two it is 0 and nothing is rejected.
        const uint64_t threshold = (0 - count) % count;
        while (low < threshold) {
            x = _engine();
            product = static_cast<unsigned __int128>(x) * count;
            low = static_cast<uint64_t>(product);
        }
    }
    // For count 256 this is simply the top byte of the draw.
    return static_cast<uint64_t>(product >> 64);
}

// Returns one of count consecutive integers starting at low. The sum is made in unsigned
// arithmetic, where wrapping is defined: for low -10 and a draw of 10 it wraps round to 0. So
// (-10, 21) covers -10 to 10, and (1, 10) covers 1 to 10.
int64_t Fuzzer::uniformFrom(int64_t low, uint64_t count) {
    return static_cast<int64_t>(static_cast<uint64_t>(low) + uniform(count));
}

// Gives a real in [-10, 10) from one draw. A draw of 2^63 becomes 0.5, then 10, then 0.
template <class T>
T Fuzzer::uniformReal() {
    const uint64_t x = _engine();
    // Scaling by a power of two is exact; only the conversion rounds.
    T unit = static_cast<T>(x) * static_cast<T>(0x1p-64);
    // The largest draws round up to 2^64 when converted to T, which would make unit exactly 1 and
    // the result 10. The step down to the next smaller value keeps the upper end open.
    if (unit >= T(1))
        unit = std::nextafter(T(1), T(0));
    // Product and difference stay separate statements: in one expression a compiler may fuse them
    // into a single rounding, and a seed could then give slightly different reals on different
    // builds.
    const T scaled = unit * T(20);
    return scaled - T(10);
}

uint8_t Fuzzer::randomByte() { return static_cast<uint8_t>(uniform(256)); }

// Spends one engine draw for each byte, in index order. Filling several bytes from one draw would
// shift everything that follows under the same seed.
template <std::size_t N>
std::array<uint8_t, N> Fuzzer::randomBytes() {
    std::array<uint8_t, N> bytes{};
    for (auto& b : bytes)
        b = randomByte();
    return bytes;
}

// The id is drawn, not computed from content, so no blob should be expected behind it. Use
// setBlobId where the id has to refer to a real one.
BlobId Fuzzer::randomBlobId() { return BlobId(randomBytes<20>()); }

CommitId Fuzzer::randomCommitId() { return CommitId(randomBytes<20>()); }

// All 16 bytes are drawn; no version or variant bits are set here.
UUId Fuzzer::randomUUId() { return UUId(randomBytes<16>()); }

// Each pool entry has the same chance, so many registered structures make the basic types rarer.
std::shared_ptr<Type> Fuzzer::randomType() { return _types.at(uniform(_types.size())); }

std::shared_ptr<Value> Fuzzer::fuzzRandomType() { return fuzzType(randomType()); }

std::shared_ptr<Value> Fuzzer::fuzzBool() { return ValueBool::make(uniform(2) == 1); }

// Unsigned integers of every width stay within 1 to 10, so zero and the limits of the type do not
// occur.
std::shared_ptr<Value> Fuzzer::fuzzUInt8() { return ValueUInt8::make(static_cast<uint8_t>(uniformFrom(1, 10))); }

std::shared_ptr<Value> Fuzzer::fuzzUInt16() { return ValueUInt16::make(static_cast<uint16_t>(uniformFrom(1, 10))); }

std::shared_ptr<Value> Fuzzer::fuzzUInt32() { return ValueUInt32::make(static_cast<uint32_t>(uniformFrom(1, 10))); }

std::shared_ptr<Value> Fuzzer::fuzzUInt64() { return ValueUInt64::make(static_cast<uint64_t>(uniformFrom(1, 10))); }

// Signed integers of every width run from -10 to 10, zero included, which fits even the narrowest
// type.
std::shared_ptr<Value> Fuzzer::fuzzInt8() { return ValueInt8::make(static_cast<int8_t>(uniformFrom(-10, 21))); }

std::shared_ptr<Value> Fuzzer::fuzzInt16() { return ValueInt16::make(static_cast<int16_t>(uniformFrom(-10, 21))); }

std::shared_ptr<Value> Fuzzer::fuzzInt32() { return ValueInt32::make(static_cast<int32_t>(uniformFrom(-10, 21))); }

std::shared_ptr<Value> Fuzzer::fuzzInt64() { return ValueInt64::make(uniformFrom(-10, 21)); }

std::shared_ptr<Value> Fuzzer::fuzzFloat() { return ValueFloat::make(uniformReal<float>()); }

std::shared_ptr<Value> Fuzzer::fuzzDouble() { return ValueDouble::make(uniformReal<double>()); }

// A preset id is used for every blob id, at any depth, and takes no draw. The values that follow
// therefore differ from those of the same seed without a preset.
std::shared_ptr<Value> Fuzzer::fuzzBlobId() {
    if (_blobId)
        return ValueBlobId::make(*_blobId);
    return ValueBlobId::make(randomBlobId());
}

std::shared_ptr<Value> Fuzzer::fuzzCommitId() { return ValueCommitId::make(randomCommitId()); }

std::shared_ptr<Value> Fuzzer::fuzzUUId() { return ValueUUId::make(randomUUId()); }

// The length is fixed at `_stringSize`, not random; a size of 0 gives the empty string.
std::shared_ptr<Value> Fuzzer::fuzzString() {
    std::string text;
    text.reserve(_stringSize);
    for (uint64_t i = 0; i < _stringSize; ++i)
        text += kLetters.at(uniform(kLetters.size()));
    return ValueString::make(std::move(text));
}

// Exactly `_blobSize` bytes, unrelated to any preset blob id.
std::shared_ptr<Value> Fuzzer::fuzzBlob() {
    Blob bytes;
    bytes.reserve(_blobSize);
    for (uint64_t i = 0; i < _blobSize; ++i)
        bytes.push_back(randomByte());
    return ValueBlob::make(std::move(bytes));
}

std::shared_ptr<Value> Fuzzer::fuzzVec(const std::shared_ptr<TypeVec>& type) {
    auto vec = ValueVec::make(type);
    for (uint64_t i = 0; i < type->size(); ++i)
        vec->set(i, fuzzType(type->elementType()));
    return vec;
}

// Goes column by column, and this order is part of what a seed reproduces.
std::shared_ptr<Value> Fuzzer::fuzzMat(const std::shared_ptr<TypeMat>& type) {
    auto mat = ValueMat::make(type);
    for (uint64_t column = 0; column < type->columns(); ++column)
        for (uint64_t row = 0; row < type->rows(); ++row)
            mat->set(column, row, fuzzType(type->elementType()));
    return mat;
}

// Members are drawn in the order of the type's list, so each value stands at the place of its own
// type.
std::shared_ptr<Value> Fuzzer::fuzzTuple(const std::shared_ptr<TypeTuple>& type) {
    ValueTuple::Values members;
    members.reserve(type->types().size());
    for (const auto& member : type->types())
        members.push_back(fuzzType(member));
    return ValueTuple::make(type, std::move(members));
}

// Empty in half of the cases, and then the element type is not visited and takes no draws.
std::shared_ptr<Value> Fuzzer::fuzzOptional(const std::shared_ptr<TypeOptional>& type) {
    if (uniform(2) == 0)
        return ValueOptional::make(type);
    return ValueOptional::make(type, fuzzType(type->elementType()));
}

std::shared_ptr<Value> Fuzzer::fuzzVector(const std::shared_ptr<TypeVector>& type) {
    auto vector = ValueVector::make(type, false, StreamBinaryCodec::instance());
    for (uint64_t i = 0; i < _vectorSize; ++i)
        vector->append(fuzzType(type->elementType()));
    return vector;
}

// `_setSize` counts the additions, not the distinct elements: a set of bool has only two values to
// draw from, however often one is added.
std::shared_ptr<Value> Fuzzer::fuzzSet(const std::shared_ptr<TypeSet>& type) {
    auto set = ValueSet::make(type);
    for (uint64_t i = 0; i < _setSize; ++i)
        set->add(fuzzType(type->elementType()));
    return set;
}

// As with sets, `_mapSize` counts the calls to set, and the same key may be drawn more than once.
std::shared_ptr<Value> Fuzzer::fuzzMap(const std::shared_ptr<TypeMap>& type) {
    auto map = ValueMap::make(type);
    for (uint64_t i = 0; i < _mapSize; ++i) {
        // Key and element are drawn in separate statements because C++ leaves the order of
        // function arguments open; drawn inside the call, a seed could give different maps on
        // different compilers.
        auto key = fuzzType(type->keyType());
        auto element = fuzzType(type->elementType());
        map->set(key, element);
    }
    return map;
}

std::shared_ptr<Value> Fuzzer::fuzzXArray(const std::shared_ptr<TypeXArray>& type) {
    auto xarray = ValueXArray::make(type);
    for (uint64_t i = 0; i < _xarraySize; ++i)
        xarray->append(fuzzType(type->elementType()));
    return xarray;
}

// The pool does not contain the any type itself, so an any within an any arises only through the
// field of a structure.
std::shared_ptr<Value> Fuzzer::fuzzAny() {
    auto type = randomType();
    return ValueAny::make(fuzzType(type));
}

// Picks the alternative first, each with the same chance, and then a value of it. An alternative
// with few values comes up as often as one with many.
std::shared_ptr<Value> Fuzzer::fuzzVariant(const std::shared_ptr<TypeVariant>& type) {
    const auto& alternatives = type->types();
    const auto& chosen = alternatives.at(uniform(alternatives.size()));
    return ValueVariant::make(type, fuzzType(chosen));
}

std::shared_ptr<Value> Fuzzer::fuzzEnumeration(const std::shared_ptr<TypeEnumeration>& type) {
    const auto& cases = type->cases();
    return ValueEnumeration::make(type, cases.at(uniform(cases.size())));
}

// Every field is drawn and set, in the order the type lists them, so none keeps the value it had
// from make.
std::shared_ptr<Value> Fuzzer::fuzzStructure(const std::shared_ptr<TypeStructure>& type) {
    auto structure = ValueStructure::make(type);
    for (const auto& field : type->fields())
        structure->set(field->name(), fuzzType(field->type()));
    return structure;
}

// Pairs a concept with a random instance id, so the key refers to no known instance. Which concept
// it is depends on the kind of key type: the concept itself, a member of the club, or any
// registered one.
std::shared_ptr<Value> Fuzzer::fuzzKey(const std::shared_ptr<TypeKey>& type) {
    if (type->isConcept())
        return ValueKey::make(type, TypeConcept::cast(type->elementType()), randomUUId());
    if (type->isClub()) {
        const auto members = TypeClub::cast(type->elementType())->members();
        // A club without members offers no concept to choose, so the default key is returned and
        // no draw is spent.
        if (members.empty())
            return ValueKey::makeDefault(type);
        auto chosen = members.at(uniform(members.size()));
        // The key carries the chosen member as its concept, while its type remains the key of the
        // club.
        return ValueKey::make(type, std::move(chosen), randomUUId());
    }
    // any_concept: whatever the registry holds now.
    const auto concepts = _definitions->concepts();
    // With no concepts registered, the key gets the invalid concept but still a random id.
    if (concepts.empty())
        return ValueKey::make(type, TypeConcept::invalid(), randomUUId());
    std::shared_ptr<TypeConcept> chosen = concepts.at(uniform(concepts.size()));
    return ValueKey::make(type, std::move(chosen), randomUUId());
}

// Every nested value comes back through here, so this is the one place that limits depth. A new
// type needs a handler below, and also a place in the constructor's pool if randomType is to
// return it; adding it there changes what existing seeds give.
std::shared_ptr<Value> Fuzzer::fuzzType(const std::shared_ptr<Type>& type) {
    // The type leads: a value as deep as the type, refused past the bound.
    std::optional<WalkLevel> level;
    // The level is optional so that types without inner values skip it. It lives until this
    // function returns, so the calls for nested values run while it is held.
    if (Value::holdsValues(type->typeCode()))
        level.emplace(WalkLevel::Walk::Types, kFuzzerComponent, "fuzzType");
    using Result = std::shared_ptr<Value>;
    // The visitor gets the type by reference, but the handlers cast the shared pointer instead,
    // because the values made from it need shared ownership of their type.
    return visitType<Result>(*type, Overloaded{
        [](const TypeVoid&) { return ValueVoid::make(); },
        [&](const TypeBool&) { return fuzzBool(); },
        [&](const TypeUInt8&) { return fuzzUInt8(); },
        [&](const TypeUInt16&) { return fuzzUInt16(); },
        [&](const TypeUInt32&) { return fuzzUInt32(); },
        [&](const TypeUInt64&) { return fuzzUInt64(); },
        [&](const TypeInt8&) { return fuzzInt8(); },
        [&](const TypeInt16&) { return fuzzInt16(); },
        [&](const TypeInt32&) { return fuzzInt32(); },
        [&](const TypeInt64&) { return fuzzInt64(); },
        [&](const TypeFloat&) { return fuzzFloat(); },
        [&](const TypeDouble&) { return fuzzDouble(); },
        [&](const TypeBlobId&) { return fuzzBlobId(); },
        [&](const TypeCommitId&) { return fuzzCommitId(); },
        [&](const TypeUUId&) { return fuzzUUId(); },
        [&](const TypeString&) { return fuzzString(); },
        [&](const TypeBlob&) { return fuzzBlob(); },
        [&](const TypeVec&) { return fuzzVec(TypeVec::cast(type)); },
        [&](const TypeMat&) { return fuzzMat(TypeMat::cast(type)); },
        [&](const TypeTuple&) { return fuzzTuple(TypeTuple::cast(type)); },
        [&](const TypeOptional&) { return fuzzOptional(TypeOptional::cast(type)); },
        [&](const TypeVector&) { return fuzzVector(TypeVector::cast(type)); },
        [&](const TypeSet&) { return fuzzSet(TypeSet::cast(type)); },
        [&](const TypeMap&) { return fuzzMap(TypeMap::cast(type)); },
        [&](const TypeXArray&) { return fuzzXArray(TypeXArray::cast(type)); },
        [&](const TypeAny&) { return fuzzAny(); },
        [&](const TypeVariant&) { return fuzzVariant(TypeVariant::cast(type)); },
        [&](const TypeEnumeration&) { return fuzzEnumeration(TypeEnumeration::cast(type)); },
        [&](const TypeStructure&) { return fuzzStructure(TypeStructure::cast(type)); },
        [&](const TypeKey&) { return fuzzKey(TypeKey::cast(type)); },
        // Concepts have no values.
        [&](const TypeOfCategory<TypeCategory::ConceptLike> auto&) -> Result {
            throw PanicErrors::unhandledType(kFuzzerComponent, "fuzzType", type);
        },
        [&](StrayType) -> Result { throw PanicErrors::unhandledType(kFuzzerComponent, "fuzzType", type); },
    });
}

} // namespace Korvid

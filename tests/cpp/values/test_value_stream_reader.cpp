// Tests of ValueReader: round trips in every codec, refusals, truncations, bounds on counts and nesting.
#include "Korvid_CodecErrors.h"
#include "Korvid_DecodeBudget.h"
#include "Korvid_Definitions.h"
#include "Korvid_NumericArray.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamBinaryReader.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeReader.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueDecoder.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueReader.h"
#include "Korvid_ValueVector.h"
#include "test_value_stream_support.h"
#include "test_value_vector_support.h"

#include <gtest/gtest.h>
#include <cmath>

#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;
using KorvidTest::idOf;
using KorvidTest::spaced;
using KorvidTest::unspaced;

namespace {

// Counts are eight bytes, lowest byte first, so "02 00 …" is 2 and kHuge is 2^64 - 1, the largest
// count the field can carry.
const std::string kCount0 = "00 00 00 00 00 00 00 00";
const std::string kCount1 = "01 00 00 00 00 00 00 00";
const std::string kCount2 = "02 00 00 00 00 00 00 00";
const std::string kHuge = "ff ff ff ff ff ff ff ff";
const std::string kNil = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

// The round trip, truncation and number vector tests loop over this list, so a codec added here
// goes through all three at once.
std::vector<std::shared_ptr<StreamCodecInstancing>> codecs() {
    return {StreamBinaryCodec::instance(), StreamRawCodec::instance(), StreamTokenBinaryCodec::instance()};
}

// Takes readable hex, strips the spaces and decodes it as plain binary. The default registry is
// made anew at each call and is empty, so a test whose bytes name a declared type or concept must
// pass its own definitions to get past the lookup.
std::shared_ptr<Value> fromBinary(const std::string& bytes, const std::shared_ptr<Type>& type,
                                  bool packSized = false,
                                  const std::shared_ptr<Definitions>& definitions = Definitions::make()) {
    return ValueDecoder::decode(unspaced(bytes), StreamBinaryCodec::instance(), type, definitions, packSized);
}

// A binary stream that names a codec no registry knows.
class StrayCodecReader : public StreamBinaryReader {
public:
    // Bytes are read exactly as in the plain binary stream; only the reported name differs. A
    // failure seen with this reader therefore comes from looking the codec up by name, not from
    // the layout.
    explicit StrayCodecReader(std::shared_ptr<StreamRawReading> source)
        : StreamBinaryReader(std::move(source), false) {}
    std::string codecName() const override { return "StreamMystery"; }
};

} // namespace

TEST(ValueReader, EncodeDecodeEncodeGivesTheSameBytesInEveryCodec) {
    const KorvidTest::StreamTypes t;
    const auto& definitions = t.definitions;
    for (const auto& codec : codecs()) {
        for (const auto& sample : KorvidTest::everyKind(t)) {
            const std::string where = sample.name + " in " + codec->name();
            const Blob blob = ValueEncoder::encode(sample.value, codec);
            // The pack-sized flag is a choice of storage on the reading side. The same blob must
            // decode under both settings, to equal values that write identical bytes.
            for (const bool packSized : {false, true}) {
                const auto back = ValueDecoder::decode(blob, codec, sample.value->type(), definitions, packSized);
                // The assertion stops the test here because the lines below dereference the
                // result.
                ASSERT_TRUE(back) << where;
                EXPECT_NE(back.get(), nullptr);
                EXPECT_TRUE(back->equal(sample.value)) << where << ": " << back->representation();
                // Encoding again is a stricter check than equal(): it also catches a difference in
                // the stored form that equality would overlook.
                EXPECT_EQ(ValueEncoder::encode(back, codec), blob) << where;
            }
        }
    }
}

// The types are handed over ready made, so the failures come from ids met inside the bytes: these
// must be looked up in the definitions given, and an empty registry knows none of them.
TEST(ValueReader, DeclaredTypesAndConceptsNeedTheirRegistry) {
    // Against an empty registry: the held structure's id, the key's concept.
    const KorvidTest::StreamTypes t;
    for (const auto& sample : KorvidTest::everyKind(t)) {
        // Samples that carry no declared id decode without a registry, so they would raise no
        // error here and are left out.
        if (!sample.needsRegistry)
            continue;
        const auto error = caught([&] {
            ValueDecoder::decode(KorvidTest::binaryOf(sample.value), StreamBinaryCodec::instance(),
                                 sample.value->type(), Definitions::make(), false);
        });
        EXPECT_EQ(error.component(), "Korvid.Definitions") << sample.name;
        EXPECT_EQ(error.code(), 85) << sample.name;
    }
    // The key type is built on one concept and the value holds another, admin. The expected
    // message names admin, which shows that the id in the stream is what is looked up, not the
    // concept of the type passed in.
    const auto key = ValueKey::make(TypeKey::make(t.user), t.admin, idOf(9));
    expectError(caught([&] { fromBinary(spaced(KorvidTest::binaryOf(key)), key->type()); }), "Korvid.Definitions",
                "TypeErrors", 85, "unregistered TypeConcept " + t.admin->runtimeId().bracedRepresentation() +
                                      " [checkConcept].");
}

TEST(ValueReader, ScalarReadsAndSharedConstants) {
    // Comparing shared pointers compares addresses, so these lines ask for the shared constant
    // itself and not merely for an equal value. The void and NaN lines below work the same way.
    EXPECT_EQ(fromBinary("01", TypeBool::instance()), ValueBool::True());
    EXPECT_EQ(fromBinary("00", TypeBool::instance()), ValueBool::False());
    EXPECT_EQ(fromBinary("", TypeVoid::instance()), ValueVoid::make());
    // Lowest byte first this is 0x7fc00000, a quiet NaN. NaN never equals itself as a number, so
    // the check relies on the address of the one shared NaN.
    EXPECT_EQ(fromBinary("00 00 c0 7f", TypeFloat::instance()), ValueFloat::NaN());
    // The two bytes form 0xfffe, which is -2 as a signed 16-bit number; a reader that widened
    // without the sign would give 65534.
    EXPECT_EQ(ValueInt16::cast(fromBinary("fe ff", TypeInt16::instance()))->value(), -2);
    // The length 2 is passed explicitly because a plain literal would end at the zero byte. The
    // count in the stream decides the length, so a zero inside a string survives.
    EXPECT_EQ(ValueString::cast(fromBinary(kCount2 + " 61 00", TypeString::instance()))->string(),
              std::string("a\0", 2));

    // Void consumes nothing; what follows stays for the next read.
    const Blob blob = unspaced("07");
    // The decoder is kept under its own type to ask for its offset, while the reads go through the
    // StreamReading interface on the same object and so move the same position.
    const auto decoder = StreamBinaryCodec::instance()->createDecoder(blob);
    const std::shared_ptr<StreamReading> stream = decoder;
    const auto definitions = Definitions::make();
    ValueReader::read(TypeVoid::instance(), *stream, definitions, false);
    EXPECT_EQ(decoder->offset(), 0u);
    // The second read starts where the void read left off and gets the byte 07, proving that it
    // was neither skipped nor consumed.
    EXPECT_EQ(ValueUInt8::cast(ValueReader::read(TypeUInt8::instance(), *stream, definitions, false))->value(), 7);
}

// The component in each expectation tells which layer refuses: the reader itself for layout, the
// type or value class for its own rules, the decoder when bytes run out.
TEST(ValueReader, RefusalsOfTheLayout) {
    const KorvidTest::StreamTypes t;
    const auto variant = TypeVariant::make({TypeString::instance(), TypeInt64::instance()});
    // Two members make 0 and 1 the valid indexes, so 2 is the first one out of range. It is
    // refused by readVariant before a member type could be chosen.
    expectError(caught([&] { fromBinary("02 00", variant); }), "Korvid.ValueReader", "TypeErrors", 73,
                "the index 2 is not a member of variant string|int64 [readVariant].");
    expectError(caught([&] { fromBinary("03", t.color); }), "Korvid.TypeEnumeration", "TypeErrors", 34,
                "the index 3 is not defined for enum App::Color [Korvid.EnumerationCase.make].");
    // The byte ff cannot occur in UTF-8. The count of 1 is satisfied by the stream, so the refusal
    // is about the content of the string and not its length.
    expectError(caught([&] { fromBinary(kCount1 + " ff", TypeString::instance()); }), "Korvid.ValueString",
                "TypeErrors", 130,
                "the value is not valid UTF-8; a string holds UTF-8 text (use a blob for arbitrary bytes).");
    // A concept serves as the element of a key type and has no values of its own to read. Asking
    // for one is a caller's mistake, hence a panic in place of a stream or type error.
    expectError(caught([&] { fromBinary("00", t.user); }), "Korvid.ValueReader", "PanicErrors", 0,
                "Panic: unhandled type App::User [readType].");
    // The type an any holds is read through the type reader.
    expectError(caught([&] { fromBinary("01 1c " + spaced(t.point->runtimeId()), TypeAny::instance()); }),
                "Korvid.Definitions", "TypeErrors", 85,
                "unregistered TypeStructure " + t.point->runtimeId().bracedRepresentation() + " [checkStructure].");
    // One byte is present where an int32 needs four. The decoder reports this under the name of
    // its own operation, and the reader passes the error on unchanged.
    expectError(caught([&] { fromBinary("00", TypeInt32::instance()); }), "Korvid.StreamBinaryDecoder",
                "StreamErrors", 2, KorvidTest::premature("readInt32"));
}

TEST(ValueReader, VectorsResolveTheStreamCodec) {
    // A count of zero leaves no element to read, so the lookup of the codec is the one step that
    // can fail. It must happen even for an empty vector.
    const Blob blob = unspaced(kCount0);
    const std::shared_ptr<StreamReading> stream =
        std::make_shared<StrayCodecReader>(std::make_shared<KorvidTest::FakeSource>(blob));
    expectError(caught([&] {
                    ValueReader::read(TypeVector::make(TypeInt8::instance()), *stream, Definitions::make(), false);
                }),
                "Korvid.Codec", "CodecErrors", 0, "unknown codec named StreamMystery.");
}

TEST(ValueReader, ContainersKeepWhatTheirOperationsKeep) {
    // A set keeps one of equal elements; a map the last value of a key.
    const auto set = ValueSet::cast(fromBinary(kCount2 + " 05 05", TypeSet::make(TypeInt8::instance())));
    // The count in the stream says 2, yet the size is 1: counts tell how many elements to read,
    // not how many the container ends up with.
    EXPECT_EQ(set->size(), 1u);
    // The pairs are 1 to 0x0a and then 1 to 0x0b. Inserting in stream order lets the second
    // replace the first, so changing the order of insertion would change the result.
    const auto map = ValueMap::cast(
        fromBinary(kCount2 + " 01 0a 01 0b", TypeMap::make(TypeInt8::instance(), TypeInt8::instance())));
    ASSERT_EQ(map->size(), 1u);
    EXPECT_EQ(ValueInt8::cast(map->at(ValueInt8::make(1)))->value(), 0x0b);

    // Fields are assigned by position to the type given.
    const KorvidTest::StreamTypes t;
    // The bytes hold two int64 numbers, 5 and 6, and no field names. The order of the fields in
    // the declared type alone decides that x gets 5 and y gets 6.
    const auto point = ValueStructure::cast(
        fromBinary("05 00 00 00 00 00 00 00 06 00 00 00 00 00 00 00", t.point));
    EXPECT_EQ(point->representation(), "{x=5, y=6}");

    // Xarray lists go in as read: a repeated position stays, the first
    // value of a repeated position wins, the end marker may be missing.
    const UUId p = idOf(3);
    // Three lists follow one another, each with its own count: two positions, both p; no disabled
    // positions; then two values, p with 1 and p with 2.
    const auto xarray = ValueXArray::cast(fromBinary(kCount2 + " " + spaced(p) + " " + spaced(p) + " " + kCount0 +
                                                         " " + kCount2 + " " + spaced(p) + " 01 " + spaced(p) + " 02",
                                                     TypeXArray::make(TypeInt8::instance())));
    const auto layout = xarray->layout();
    // Both copies of p remain in the positions, while the values keep a single entry for p holding
    // 1. This is the reverse of the map above, where the last value wins.
    EXPECT_EQ(layout.positions, (std::vector<UUId>{p, p}));
    ASSERT_EQ(layout.values.size(), 1u);
    EXPECT_EQ(ValueInt8::cast(layout.values.at(p))->value(), 1);
}

TEST(ValueReader, KeysResolveAndCheckTheirConcept) {
    const KorvidTest::StreamTypes t;
    // Guest is created in the same registry, so its id resolves. The refusals below then come from
    // the check against the key's element and not from a failed lookup.
    const auto guest = t.definitions->createConcept(KorvidTest::kApp, "Guest", "");
    // The layout of a key is the instance id first and the concept id second. The element type is
    // not in the bytes; it comes from the key type passed in, which lets one layout be tried
    // against a concept, a club and any concept.
    const auto read = [&](const std::shared_ptr<TypeConcept>& instanceConcept, const std::shared_ptr<Type>& element) {
        return fromBinary(spaced(idOf(1)) + " " + spaced(instanceConcept->runtimeId()), TypeKey::make(element), false,
                          t.definitions);
    };
    const auto key = ValueKey::cast(read(t.admin, t.user));
    EXPECT_EQ(key->typeConcept(), t.admin);
    EXPECT_EQ(key->instanceId(), idOf(1));
    // A club accepts a concept that is a member or descends from one, and the resulting key still
    // carries the concept read from the stream, not the club.
    EXPECT_EQ(ValueKey::cast(read(t.admin, t.staff))->typeConcept(), t.admin);
    EXPECT_EQ(ValueKey::cast(read(guest, TypeAnyConcept::instance()))->typeConcept(), guest);
    // The relation runs one way: admin is accepted for a key of user above, but user is refused
    // for a key of admin.
    expectError(caught([&] { read(t.user, t.admin); }), "Korvid.ValueReader", "TypeErrors", 11,
                "the concept App::User is not a descendant of App::Admin.");
    expectError(caught([&] { read(guest, t.staff); }), "Korvid.ValueReader", "TypeErrors", 20,
                "the concept App::Guest is neither a member of club App::Staff nor a descendant of a member.");
}

TEST(ValueReader, AnyResolvesTheDeclaredTypeItHolds) {
    const KorvidTest::StreamTypes t;
    // The bytes hold, in order, a mark that a value is present, the type with the structure's id,
    // and then the fields 1 and 2. The type has to be resolved first, since it tells how the rest
    // is to be read.
    const auto any = ValueAny::cast(fromBinary("01 1c " + spaced(t.point->runtimeId()) +
                                                   " 01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00",
                                               TypeAny::instance(), false, t.definitions));
    // The pointers are compared, so the held value must refer to the very structure in the
    // registry and not to a copy with the same fields.
    EXPECT_EQ(any->unwrap()->type(), t.point);
    EXPECT_EQ(any->unwrap()->representation(), "{x=1, y=2}");
}

TEST(ValueReader, DefaultKeysReadBackWithoutARegistry) {
    // The nil concept id is the placeholder, and it fits every key type.
    const KorvidTest::StreamTypes t;
    // A concept, a club and any concept are covered alongside the placeholder, because a default
    // key of each of these types is written with the same placeholder concept.
    for (const auto& typeKey : {TypeKey::make(TypeConcept::invalid()), TypeKey::make(t.user),
                                TypeKey::make(t.staff), TypeKey::make(TypeAnyConcept::instance())}) {
        // No definitions are passed, so the registry is empty. An ordinary concept id would be
        // refused there as unregistered, which means the placeholder must be recognised before the
        // lookup.
        const auto key = ValueKey::cast(fromBinary(kNil + " " + kNil, typeKey));
        EXPECT_EQ(key->typeConcept(), TypeConcept::invalid());
        EXPECT_FALSE(key->instanceId().isValid());
        EXPECT_TRUE(key->equal(ValueKey::makeDefault(typeKey)));
    }
}

TEST(ValueReader, PackSizedVectorsKeepTheStreamBytes) {
    const Blob ints = unspaced(kCount2 + " 01 00 00 00 fe ff ff ff");
    const auto definitions = Definitions::make();
    // The last argument asks for packed storage. Int32 elements have a fixed size of four bytes,
    // so the request can be met; the data is 1 and then fe ff ff ff, which is -2.
    const auto packed = ValueVector::cast(ValueDecoder::decode(
        ints, StreamBinaryCodec::instance(), TypeVector::make(TypeInt32::instance()), definitions, true));
    EXPECT_TRUE(packed->isPackSized());
    EXPECT_EQ(packed->representation(), "[1, -2]");
    const auto generic = ValueVector::cast(ValueDecoder::decode(
        ints, StreamBinaryCodec::instance(), TypeVector::make(TypeInt32::instance()), definitions, false));
    EXPECT_FALSE(generic->isPackSized());
    // Equality compares the elements and not the storage, so a packed vector and a generic one
    // with the same numbers are equal.
    EXPECT_TRUE(packed->equal(generic));

    // Strings have no fixed size: read element by element.
    const auto strings = ValueVector::cast(fromBinary(kCount1 + " " + kCount1 + " 61",
                                                      TypeVector::make(TypeString::instance()), true));
    // Asking for packed storage is a wish, not a guarantee. A caller that passes true must still
    // look at isPackSized() before relying on the layout.
    EXPECT_FALSE(strings->isPackSized());
    EXPECT_EQ(strings->representation(), "['a']");

    // Token-binary elements keep their tokens in the store.
    const auto token = StreamTokenBinaryCodec::instance();
    // The generic vector is encoded again with the token codec, so the packed copy comes from a
    // different byte layout and still has to equal the original built from plain binary.
    const auto tokenPacked = ValueVector::cast(
        ValueDecoder::decode(ValueEncoder::encode(generic, token), token, generic->type(), definitions, true));
    EXPECT_TRUE(tokenPacked->isPackSized());
    EXPECT_TRUE(tokenPacked->equal(generic));
}

TEST(ValueReader, EveryTruncationEndsInAnError) {
    const KorvidTest::StreamTypes t;
    const auto& definitions = t.definitions;
    for (const auto& codec : codecs()) {
        for (const auto& sample : KorvidTest::everyKind(t)) {
            const Blob whole = ValueEncoder::encode(sample.value, codec);
            // The loop runs from the empty stream up to one byte short of the whole, so the
            // complete encoding is never tried. A sample that encodes to no bytes adds no case.
            for (std::size_t n = 0; n < whole.size(); ++n) {
                const Blob part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
                for (const bool packSized : {false, true}) {
                    const auto error = caught(
                        [&] { ValueDecoder::decode(part, codec, sample.value->type(), definitions, packSized); });
                    // Only the domain is checked, because the component and message depend on
                    // which read the cut falls in. A decode that succeeded or failed for another
                    // reason would show here.
                    EXPECT_EQ(error.domain(), "StreamErrors") << sample.name << " " << codec->name() << " " << n;
                }
            }
        }
    }
}

// A count is a claim by the stream and must be held against the bytes that remain before room is
// made for it. Reserving 2^64 - 1 elements first would fail in the allocation and not with the
// premature end expected here.
TEST(ValueReader, HugeCountsNeverReserveBeyondTheStream) {
    struct Case {
        const char* name;
        std::shared_ptr<Type> type;
        std::string bytes;
        bool packSized;
    };
    const auto i64 = TypeInt64::instance();
    // The packed overflow case has the count 2^61. Times eight bytes an int64 that is 2^64, which
    // wraps to 0 in 64 bits, so a check of the product would let it pass. The xarray rows put zero
    // counts first to reach the second and third lists.
    const std::vector<Case> cases{
        {"vector", TypeVector::make(i64), kHuge + " 01", false},
        {"packed vector", TypeVector::make(i64), kHuge + " 01", true},
        {"packed vector whose bytes overflow", TypeVector::make(i64), "00 00 00 00 00 00 00 20 01", true},
        {"set", TypeSet::make(i64), kHuge + " 01", false},
        {"map", TypeMap::make(i64, i64), kHuge + " 01", false},
        {"xarray positions", TypeXArray::make(i64), kHuge + " 01", false},
        {"xarray disabled", TypeXArray::make(i64), kCount0 + " " + kHuge + " 01", false},
        {"xarray values", TypeXArray::make(i64), kCount0 + " " + kCount0 + " " + kHuge + " 01", false},
        {"string", TypeString::instance(), kHuge + " 61", false},
        {"blob", TypeBlob::instance(), kHuge + " 61", false},
        // A vec and a mat whose size comes with them inside an any.
        {"vec in any", TypeAny::instance(), "01 11 0b 00 00 00 00 00 01 00 00 01", false},
        {"mat in any", TypeAny::instance(),
         "01 12 02 00 00 10 00 00 00 00 00 00 00 10 00 00 00 00 00 01", false},
    };
    for (const auto& c : cases) {
        const auto error = caught([&] { fromBinary(c.bytes, c.type, c.packSized); });
        EXPECT_EQ(error.domain(), "StreamErrors") << c.name << ": " << error.message();
        // Code 2 is the premature end, the same code expectError uses with premature() below, so
        // other stream errors do not count as a pass.
        EXPECT_EQ(error.code(), 2) << c.name;
    }
    // Two cases are repeated to pin the operation too: the refusal comes from the reader's own
    // check in readVector and readVec, before the decoder is asked for an element.
    expectError(caught([&] { fromBinary("00 00 00 00 00 00 00 20 01", TypeVector::make(i64), true); }),
                "Korvid.ValueReader", "StreamErrors", 2, KorvidTest::premature("readVector"));
    expectError(caught([&] { fromBinary("01 11 0b 00 00 00 00 00 01 00 00 01", TypeAny::instance()); }),
                "Korvid.ValueReader", "StreamErrors", 2, KorvidTest::premature("readVec"));
}

TEST(ValueReader, ElementsOfNoBytesAreCountedUpToABound) {
    // A tuple without members writes nothing. It stands in for elements whose number the stream
    // length cannot limit, since any count of them fits in the bytes left.
    const auto empty = TypeTuple::make(std::vector<std::shared_ptr<Type>>{});
    // Within the bound they read back as written, with no bytes behind them.
    const auto voids = ValueVector::cast(fromBinary("e8 03 00 00 00 00 00 00", TypeVector::make(TypeVoid::instance())));
    EXPECT_EQ(voids->size(), 1000u);
    // The count e8 03 is 0x03e8, or 1000. All the empty tuples are equal, so the set reads 1000 of
    // them and keeps one.
    EXPECT_EQ(ValueSet::cast(fromBinary("e8 03 00 00 00 00 00 00", TypeSet::make(empty)))->size(), 1u);

    struct Case {
        const char* name;
        std::shared_ptr<Type> type;
        const char* operation;
    };
    // The rows cover nested forms as well: a vec of size 0 and a tuple made of empty parts take no
    // bytes either. A map belongs here only when key and value are both empty.
    const std::vector<Case> cases{
        {"vector<void>", TypeVector::make(TypeVoid::instance()), "readVector"},
        {"vector<tuple<>> packed or not", TypeVector::make(empty), "readVector"},
        {"vector<vec<float, 0>>", TypeVector::make(TypeVec::make(TypeFloat::instance(), 0)), "readVector"},
        {"set<tuple<void, tuple<>>>", TypeSet::make(TypeTuple::make({TypeVoid::instance(), empty})), "readSet"},
        {"map<void, tuple<>>", TypeMap::make(TypeVoid::instance(), empty), "readMap"},
    };
    for (const auto& c : cases) {
        // Packed storage must not open a way round the bound, so both settings have to give the
        // same error.
        for (const bool packSized : {false, true}) {
            const auto error = caught([&] { fromBinary(kHuge, c.type, packSized); });
            expectError(error, "Korvid.ValueReader", "GeneralErrors", 0,
                        "the count 18446744073709551615 of elements encoded in no bytes exceeds 1048576 [" +
                            std::string(c.operation) + "].");
        }
    }
    // A map whose values take bytes is bounded by the stream as usual.
    EXPECT_EQ(caught([&] { fromBinary(kHuge, TypeMap::make(TypeVoid::instance(), TypeInt8::instance())); }).domain(),
              "StreamErrors");
}

TEST(ValueReader, ElementsOfNoBytesDrawOnOneBudgetAcrossContainers) {
    const auto voids = TypeVector::make(TypeVoid::instance());
    // The encoded vector is just its eight-byte count, however many voids it holds. Building it as
    // a value lets the tests choose the exact number of elements drawn from the budget.
    auto vectorOfVoids = [&](uint64_t count) {
        auto vector = ValueVector::make(voids, false, StreamBinaryCodec::instance());
        for (uint64_t i = 0; i < count; ++i)
            vector->append(ValueVoid::make());
        return vector;
    };
    // Makes a vector of void vectors, one for each count given, so that the elements of no bytes
    // are spread over several containers within one decode.
    auto outer = [&](std::vector<uint64_t> counts) {
        auto vector = ValueVector::make(TypeVector::make(voids), false, StreamBinaryCodec::instance());
        for (const uint64_t count : counts)
            vector->append(vectorOfVoids(count));
        return vector;
    };
    const uint64_t budget = DecodeBudget::minimum;
    auto decode = [](const std::shared_ptr<Value>& value) {
        return ValueDecoder::decode(KorvidTest::binaryOf(value), StreamBinaryCodec::instance(), value->type(),
                                    Definitions::make(), false);
    };
    // Up to the budget, across containers, they read back.
    EXPECT_TRUE(decode(outer({budget / 2, budget / 2}))->equal(outer({budget / 2, budget / 2})));
    EXPECT_EQ(ValueVector::cast(decode(vectorOfVoids(budget)))->size(), budget);

    struct Case {
        const char* name;
        std::shared_ptr<Value> value;
        const char* operation;
    };
    // Each container is within its own bound; together they are not. A
    // container that cannot fit what is left is refused before its
    // elements are made, else the element past the budget is.
    const auto tupleOfVoids = TypeTuple::make({TypeVoid::instance(), TypeVoid::instance()});
    // Half the budget in tuples passes the check on the container's count. With the tuple and its
    // two voids that makes three values an element, 1.5 times the budget, so the refusal comes
    // midway and names readValue.
    auto tuples = ValueVector::make(TypeVector::make(tupleOfVoids), false, StreamBinaryCodec::instance());
    for (uint64_t i = 0; i < budget / 2; ++i)
        tuples->append(ValueTuple::make(tupleOfVoids, {ValueVoid::make(), ValueVoid::make()}));
    // In the second row the first vector leaves half the budget and the next asks for one more
    // than that. It is turned down by readVector from its count, before any of its elements exist.
    const std::vector<Case> cases{
        {"one container too many", vectorOfVoids(budget + 1), "readVector"},
        {"two containers", outer({budget / 2, budget / 2 + 1}), "readVector"},
        // The tuple of voids takes no bytes either: three values an element.
        {"vector<tuple<void, void>>", tuples, "readValue"},
    };
    for (const auto& c : cases) {
        // The message quotes the length of the stream, so the value is encoded here once more to
        // learn it.
        const auto bytes = KorvidTest::binaryOf(c.value);
        expectError(caught([&] { decode(c.value); }), "Korvid.ValueReader", "GeneralErrors", 0,
                    "the work of a decode of " + std::to_string(bytes.size()) + " bytes exceeds its budget of " +
                        std::to_string(budget) + " [" + c.operation + "].");
    }

    // Values that take bytes are paid for by them and draw nothing.
    const auto paidTuple = TypeTuple::make({TypeUInt8::instance(), TypeVoid::instance()});
    auto paid = ValueVector::make(TypeVector::make(paidTuple), false, StreamBinaryCodec::instance());
    // Ten more elements than the largest accepted vector of voids. They decode because each brings
    // a byte of its own, the uint8, and is not charged as an element of no bytes.
    for (uint64_t i = 0; i < budget + 10; ++i)
        paid->append(ValueTuple::make(paidTuple, {ValueUInt8::make(1), ValueVoid::make()}));
    EXPECT_EQ(ValueVector::cast(decode(paid))->size(), budget + 10);
}

// What a value of no bytes makes is what it draws: an empty mat is a value and
// its array, many times the slot of a void, so fewer of them fit the budget.
TEST(ValueReader, ValuesOfNoBytesDrawWhatTheyMake) {
    // Zero rows by five columns leaves no elements, so nothing is written, yet decoding still has
    // to make an object for each mat.
    const auto emptyMat = TypeMat::make(TypeDouble::instance(), 0, 5);
    const uint64_t weight = DecodeBudget::unitsOf(sizeof(ValueMat) + sizeof(NumericArray));
    // Guards the premise of the test: were a mat to weigh about as much as a void, the limit below
    // would no longer tell the two apart.
    EXPECT_GT(weight, 4u);
    auto mats = [&](uint64_t count) {
        auto vector = ValueVector::make(TypeVector::make(emptyMat), false, StreamBinaryCodec::instance());
        for (uint64_t i = 0; i < count; ++i)
            vector->append(ValueMat::make(emptyMat));
        return vector;
    };
    auto decode = [](const std::shared_ptr<Value>& value) {
        return ValueDecoder::decode(KorvidTest::binaryOf(value), StreamBinaryCodec::instance(), value->type(),
                                    Definitions::make(), false);
    };
    // The division rounds down, so this many mats stay within the budget while one more must go
    // over it.
    const uint64_t fitting = DecodeBudget::minimum / weight;
    EXPECT_EQ(ValueVector::cast(decode(mats(fitting)))->size(), fitting);
    const auto bytes = KorvidTest::binaryOf(mats(fitting + 1));
    // The number of mats is far below the budget, so the check on the vector's count lets it
    // through. It is the weight of the last mat that fails, hence readMat in the message.
    expectError(caught([&] { decode(mats(fitting + 1)); }), "Korvid.ValueReader", "GeneralErrors", 0,
                "the work of a decode of " + std::to_string(bytes.size()) + " bytes exceeds its budget of " +
                    std::to_string(DecodeBudget::minimum) + " [readMat].");
}

TEST(ValueReader, NestingIsBounded) {
    // Anys of anys, two bytes a level, around an int8.
    auto anys = [](uint64_t levels) {
        std::string bytes;
        for (uint64_t i = 0; i < levels; ++i)
            bytes += "01 19 ";
        return bytes.substr(0, bytes.size() - 3) + " 06 2a";
    };
    // 255 anys and the int8: the deepest value accepted.
    const auto deepest = fromBinary(anys(TypeReader::maximumDepth - 1), TypeAny::instance());
    EXPECT_EQ(deepest->typeCode(), TypeCode::Any);
    // With 256 anys the int8 would sit on level 257, one past the limit. The value is refused
    // although its bytes are complete.
    expectError(caught([&] { fromBinary(anys(TypeReader::maximumDepth), TypeAny::instance()); }),
                "Korvid.ValueReader", "GeneralErrors", 0, "the value nests deeper than 256 levels [readValue].");
    // The same error at 100000 levels shows that the descent stops at the bound. Following the
    // bytes to the end would recurse until the stack ran out.
    expectError(caught([&] { fromBinary(anys(100000), TypeAny::instance()); }), "Korvid.ValueReader",
                "GeneralErrors", 0, "the value nests deeper than 256 levels [readValue].");

    // A deep type inside an any stops in the type reader.
    std::string optionals = "01 ";
    for (int i = 0; i < 100000; ++i)
        optionals += "14 ";
    // The type of a held value is read before the value, so the type reader meets its own limit
    // first and the error carries its name.
    expectError(caught([&] { fromBinary(optionals + "09", TypeAny::instance()); }), "Korvid.TypeReader",
                "GeneralErrors", 0, "the type nests deeper than 256 levels [readType].");

    // A caller's type nests as deep as it likes; the values are still
    // bounded: vectors of vectors each holding one, around an int8.
    auto nestedVectors = [](int levels) {
        std::shared_ptr<Type> type = TypeInt8::instance();
        std::string bytes;
        for (int i = 0; i < levels; ++i) {
            type = TypeVector::make(type);
            bytes += kCount1 + " ";
        }
        return std::make_pair(type, bytes + "2a");
    };
    // 255 vectors and the int8 make exactly 256 levels; the 256 vectors below make 257. The limit
    // falls in the same place as for anys, though here the stream carries no types.
    const auto [accepted, acceptedBytes] = nestedVectors(255);
    EXPECT_EQ(fromBinary(acceptedBytes, accepted)->typeCode(), TypeCode::Vector);
    const auto [refused, refusedBytes] = nestedVectors(256);
    expectError(caught([&] { fromBinary(refusedBytes, refused); }), "Korvid.ValueReader", "GeneralErrors", 0,
                "the value nests deeper than 256 levels [readValue].");
}

TEST(ValueReader, VectorsOfNumbersReadEachElementAsItsValue) {
    // The elements of a generic vector of numbers are made together; each is
    // the value its read gives (the shared constants, the one NaN), the
    // vector's room is what reading them one by one would have taken, and
    // a stream that ends early fails at the element's own read.
    const auto definitions = Definitions::make();
    // The list mixes widths and signs with values that are easy to lose: the largest uint64, a
    // negative zero, and a NaN with a payload of its own, which has to come back as the one NaN.
    const std::vector<std::shared_ptr<Value>> samples{
        ValueUInt8::make(200),  ValueInt16::make(-300),       ValueUInt32::make(70000),
        ValueInt64::make(-5),   ValueUInt64::make(~uint64_t{0}), ValueFloat::make(-0.0f),
        ValueDouble::make(0.5), ValueDouble::make(1.0),       ValueDouble::make(std::nan("7")),
    };
    for (const auto& codec : codecs()) {
        for (const auto& sample : samples) {
            for (const uint64_t count : {uint64_t{1}, uint64_t{3}, uint64_t{5000}}) {
                SCOPED_TRACE(codec->name() + " " + sample->description() + " x" + std::to_string(count));
                auto vector = ValueVector::make(TypeVector::make(sample->type()), false, codec);
                for (uint64_t i = 0; i < count; ++i)
                    vector->append(sample);
                const Blob blob = ValueEncoder::encode(vector, codec);
                const auto read = ValueVector::cast(ValueDecoder::decode(blob, codec, vector->type(), definitions, false));
                ASSERT_EQ(read->size(), count);
                // Capacity equal to the count means that the room was reserved once from the
                // count. Growing step by step would usually leave spare slots.
                EXPECT_EQ(read->capacity(), count);
                EXPECT_TRUE(read->equal(vector));
                // A single read of the same sample serves as the reference for what an element of
                // the vector has to be.
                const auto one = ValueDecoder::decode(ValueEncoder::encode(sample, codec), codec, sample->type(),
                                                      definitions, false);
                // The first and the last element are checked; for a count of 1 both are index 0.
                for (const uint64_t i : {uint64_t{0}, count - 1}) {
                    EXPECT_TRUE(read->at(i)->equal(one));
                    // A constant is the very constant the value read is.
                    EXPECT_EQ(read->at(i).get() == one.get(), one.get() == ValueDecoder::decode(
                                                                              ValueEncoder::encode(sample, codec), codec,
                                                                              sample->type(), definitions, false)
                                                                              .get());
                }
                // Dropping one byte damages the last element alone. The elements before it are
                // complete, so the error must come from the end of the stream and not from the
                // count.
                const Blob cut(blob.begin(), blob.end() - 1);
                const auto error =
                    caught([&] { ValueDecoder::decode(cut, codec, vector->type(), definitions, false); });
                EXPECT_EQ(error.domain(), "StreamErrors");
                EXPECT_EQ(error.code(), 2);
            }
        }
    }
    // The count is 2 but four bytes follow: the first int32 is read as 1 and the second finds
    // nothing. The error names the decoder's readInt32, as a read one by one would, and not
    // readVector.
    expectError(caught([&] { fromBinary("02 00 00 00 00 00 00 00 01 00 00 00", TypeVector::make(TypeInt32::instance())); }),
                "Korvid.StreamBinaryDecoder", "StreamErrors", 2, KorvidTest::premature("readInt32"));
}

TEST(ValueReader, NumbersInAVectorCountOneLevelDeeper) {
    // Anys of anys around a vector of int8: its elements are one level
    // below it, whether or not they are made together.
    auto around = [](uint64_t anys, const std::string& vector) {
        std::string bytes;
        for (uint64_t i = 1; i < anys; ++i)
            bytes += "01 19 ";
        return bytes + "01 15 06 " + vector;
    };
    // The two elements are 7 and 8. The empty vector has a level of its own but nothing below it,
    // which is what tells the next two cases apart.
    const std::string two = "02 00 00 00 00 00 00 00 07 08";
    const std::string none = "00 00 00 00 00 00 00 00";
    // 254 anys, the vector and its elements: the deepest accepted.
    EXPECT_EQ(fromBinary(around(TypeReader::maximumDepth - 2, two), TypeAny::instance())->typeCode(), TypeCode::Any);
    // 255 anys and the empty vector come to 256 levels and are accepted. With two elements the
    // same nesting reaches 257 and is refused below, so making numbers together must not skip the
    // depth check.
    EXPECT_EQ(fromBinary(around(TypeReader::maximumDepth - 1, none), TypeAny::instance())->typeCode(), TypeCode::Any);
    expectError(caught([&] { fromBinary(around(TypeReader::maximumDepth - 1, two), TypeAny::instance()); }),
                "Korvid.ValueReader", "GeneralErrors", 0, "the value nests deeper than 256 levels [readValue].");
}

} // namespace KORVID_UNITY_ID

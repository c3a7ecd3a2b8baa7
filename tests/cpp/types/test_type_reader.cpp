// Tests of TypeReader: round trips in every codec, layouts, declared types, truncations and nesting bounds.
#include "Korvid_Definitions.h"
#include "Korvid_Error.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeDecoder.h"
#include "Korvid_TypeEncoder.h"
#include "Korvid_TypeReader.h"
#include "test_value_stream_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;
using KorvidTest::spaced;
using KorvidTest::unspaced;

namespace {

const std::string kCount0 = "00 00 00 00 00 00 00 00";
const std::string kNil = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

std::vector<std::shared_ptr<StreamCodecInstancing>> codecs() {
    return {StreamBinaryCodec::instance(), StreamRawCodec::instance(), StreamTokenBinaryCodec::instance()};
}

std::shared_ptr<Type> decodedBinary(const std::string& bytes,
                                    const std::shared_ptr<Definitions>& definitions = Definitions::make()) {
    return TypeDecoder::decode(unspaced(bytes), StreamBinaryCodec::instance(), definitions);
}

// Types of every kind that need no declaration, nested ones included.
std::vector<std::shared_ptr<Type>> undeclaredTypes() {
    const auto i64 = TypeInt64::instance();
    const auto str = TypeString::instance();
    return {
        TypeVoid::instance(),
        TypeBool::instance(),
        TypeUInt16::instance(),
        TypeDouble::instance(),
        TypeBlob::instance(),
        TypeAny::instance(),
        TypeVec::make(TypeFloat::instance(), 3),
        TypeMat::make(TypeDouble::instance(), 4, 3),
        TypeTuple::make(std::vector<std::shared_ptr<Type>>{}),
        TypeTuple::make({TypeBool::instance(), TypeUUId::instance()}),
        TypeOptional::make(i64),
        TypeVector::make(str),
        TypeSet::make(TypeInt8::instance()),
        TypeMap::make(str, TypeVector::make(i64)),
        TypeXArray::make(TypeUInt8::instance()),
        TypeVariant::make({str, i64}),
        TypeKey::make(TypeAnyConcept::instance()),
        TypeKey::make(TypeConcept::invalid()),
        TypeTuple::make({TypeOptional::make(TypeMap::make(TypeKey::make(TypeAnyConcept::instance()),
                                                          TypeSet::make(TypeVector::make(TypeInt8::instance())))),
                         TypeVariant::make({TypeVec::make(TypeFloat::instance(), 2), str}), TypeAny::instance()}),
    };
}

} // namespace

TEST(TypeReader, RoundTripsInEveryCodec) {
    for (const auto& codec : codecs()) {
        for (const auto& type : undeclaredTypes()) {
            const Blob blob = TypeEncoder::encode(type, codec);
            const auto back = TypeDecoder::decode(blob, codec, Definitions::make());
            EXPECT_EQ(back->typeCode(), type->typeCode()) << type->representation() << " " << codec->name();
            EXPECT_EQ(back->runtimeId(), type->runtimeId()) << type->representation() << " " << codec->name();
            EXPECT_EQ(TypeEncoder::encode(back, codec), blob) << type->representation() << " " << codec->name();
        }
    }
}

TEST(TypeReader, KeywordKindsAreTheSharedInstances) {
    EXPECT_EQ(decodedBinary("09"), TypeInt64::instance());
    EXPECT_EQ(decodedBinary("19"), TypeAny::instance());
    EXPECT_EQ(decodedBinary("20"), TypeAnyConcept::instance());
    EXPECT_EQ(decodedBinary("10"), TypeBlob::instance());
}

TEST(TypeReader, LayoutExamples) {
    EXPECT_EQ(decodedBinary("17 0f 15 09")->representation(), "map<string, vector<int64>>");
    EXPECT_EQ(decodedBinary("12 0b 04 00 00 00 00 00 00 00 03 00 00 00 00 00 00 00")->representation(),
              "mat<double, 4, 3>");
    // The declared order survives.
    const auto variant = TypeVariant::cast(decodedBinary("1a 02 00 00 00 00 00 00 00 0f 09"));
    ASSERT_EQ(variant->types().size(), 2u);
    EXPECT_EQ(variant->types()[0]->typeCode(), TypeCode::String);
    EXPECT_EQ(variant->types()[1]->typeCode(), TypeCode::Int64);
    EXPECT_EQ(TypeTuple::cast(decodedBinary("13 " + kCount0))->types().size(), 0u);
    EXPECT_EQ(TypeDecoder::decode(unspaced("01 15 01 0f"), StreamTokenBinaryCodec::instance(), Definitions::make())
                  ->representation(),
              "vector<string>");
}

TEST(TypeReader, BytesAfterTheTypeAreLeftAlone) {
    const Blob blob = unspaced("15 0f 09 ff");
    const auto decoder = StreamBinaryCodec::instance()->createDecoder(blob);
    const std::shared_ptr<StreamReading> stream = decoder;
    const auto definitions = Definitions::make();
    EXPECT_EQ(TypeReader::read(*stream, definitions)->representation(), "vector<string>");
    EXPECT_EQ(decoder->offset(), 2u);
    EXPECT_EQ(TypeReader::read(*stream, definitions), TypeInt64::instance());
    EXPECT_EQ(decodedBinary("15 0f 09 ff")->representation(), "vector<string>");
}

TEST(TypeReader, PlaceholderConceptReadsBackAsWritten) {
    const auto key = TypeKey::cast(decodedBinary("1d 1e " + kNil));
    EXPECT_EQ(key->elementType(), TypeConcept::invalid());
    EXPECT_EQ(key->runtimeId(), TypeKey::make(TypeConcept::invalid())->runtimeId());
    EXPECT_EQ(decodedBinary("1e " + kNil), TypeConcept::invalid());
}

TEST(TypeReader, WhatMakeRefusesIsRefusedWhenRead) {
    struct Case {
        const char* name;
        std::string bytes;
        int64_t code;
    };
    const std::vector<Case> cases{
        {"variant without alternatives", "1a " + kCount0, 70},
        {"key of int64", "1d 09", 0},
        {"optional of a concept", "14 1e " + kNil, 1},
        {"vec of bool", "11 01 02 00 00 00 00 00 00 00", 50},
        {"variant repeating int64", "1a 02 00 00 00 00 00 00 00 09 09", 72},
    };
    for (const auto& c : cases) {
        const auto error = caught([&] { decodedBinary(c.bytes); });
        EXPECT_EQ(error.domain(), "TypeErrors") << c.name;
        EXPECT_EQ(error.code(), c.code) << c.name << ": " << error.message();
    }
    const auto error = caught([&] { decodedBinary("1a " + kCount0); });
    EXPECT_EQ(error.message(), "a variant expect at least on type.");
}

TEST(TypeReader, DeclaredTypesResolveToTheRegisteredObjects) {
    const KorvidTest::StreamTypes t;
    const std::vector<std::shared_ptr<Type>> declared{t.color, t.point, t.labelled, t.user, t.admin, t.staff};
    for (const auto& codec : codecs()) {
        for (const auto& type : declared)
            EXPECT_EQ(TypeDecoder::decode(TypeEncoder::encode(type, codec), codec, t.definitions), type)
                << type->representation();
        const auto nested = TypeMap::make(TypeKey::make(t.admin),
                                          TypeVector::make(TypeVariant::make({t.labelled, TypeKey::make(t.staff)})));
        const Blob blob = TypeEncoder::encode(nested, codec);
        const auto back = TypeDecoder::decode(blob, codec, t.definitions);
        EXPECT_EQ(back->runtimeId(), nested->runtimeId()) << codec->name();
        EXPECT_EQ(TypeEncoder::encode(back, codec), blob) << codec->name();
    }
}

TEST(TypeReader, UnregisteredDeclaredIdsRaise85) {
    const UUId id = KorvidTest::idOf(77);
    struct Case {
        const char* byte;
        const char* kind;
        const char* context;
    };
    const std::vector<Case> cases{{"1b", "TypeEnumeration", "checkEnumeration"},
                                  {"1c", "TypeStructure", "checkStructure"},
                                  {"1e", "TypeConcept", "checkConcept"},
                                  {"1f", "TypeClub", "checkClub"}};
    for (const auto& c : cases) {
        const auto error = caught([&] { decodedBinary("14 14 " + std::string(c.byte) + " " + spaced(id)); });
        expectError(error, "Korvid.Definitions", "TypeErrors", 85,
                    std::string("unregistered ") + c.kind + " " + id.bracedRepresentation() + " [" + c.context +
                        "].");
    }
    // The nil id is the placeholder only for concepts.
    expectError(caught([&] { decodedBinary("1f " + kNil); }), "Korvid.Definitions", "TypeErrors", 85,
                "unregistered TypeClub {00000000-0000-0000-0000-000000000000} [checkClub].");
}

TEST(TypeReader, CodeAboveAnyConceptIsAPanic) {
    const auto error = caught([] { decodedBinary("15 21"); });
    const auto expected = PanicErrors::unhandledTypeCode("Korvid.TypeReader", "readType", 33);
    expectError(error, "Korvid.TypeReader", "PanicErrors", 1, expected.message());
    EXPECT_NE(error.message().find("[readType]."), std::string::npos);
}

TEST(TypeReader, EveryTruncationEndsInAnError) {
    const auto type = undeclaredTypes().back();
    for (const auto& codec : codecs()) {
        const Blob whole = TypeEncoder::encode(type, codec);
        for (std::size_t n = 0; n < whole.size(); ++n) {
            const Blob part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            const auto error = caught([&] { TypeDecoder::decode(part, codec, Definitions::make()); });
            EXPECT_EQ(error.domain(), "StreamErrors") << codec->name() << " " << n;
        }
    }
}

TEST(TypeReader, HugeMemberCountsRunOutOfStream) {
    // 2^64 - 1 members: nothing of that size is reserved, the stream ends first.
    for (const char* code : {"13", "1a"}) {
        const auto error = caught([&] { decodedBinary(std::string(code) + " ff ff ff ff ff ff ff ff 09 09"); });
        EXPECT_EQ(error.domain(), "StreamErrors") << code;
        EXPECT_EQ(error.code(), 2) << code;
    }
}

TEST(TypeReader, NestingIsBounded) {
    // Optionals of optionals, one byte a level: the deepest accepted layout,
    // then one level more.
    auto nested = [](uint64_t levels) {
        std::string bytes;
        for (uint64_t i = 1; i < levels; ++i)
            bytes += "14 ";
        return bytes + "09";
    };
    const auto deepest = decodedBinary(nested(TypeReader::maximumDepth));
    EXPECT_EQ(deepest->typeCode(), TypeCode::Optional);
    const auto error = caught([&] { decodedBinary(nested(TypeReader::maximumDepth + 1)); });
    expectError(error, "Korvid.TypeReader", "GeneralErrors", 0, "the type nests deeper than 256 levels [readType].");
    // Far deeper layouts, through every kind that nests, fail the same way.
    for (const char* level : {"14 ", "15 ", "16 ", "18 ", "17 09 ", "13 01 00 00 00 00 00 00 00 ",
                              "1a 01 00 00 00 00 00 00 00 "}) {
        std::string bytes;
        for (int i = 0; i < 100000; ++i)
            bytes += level;
        const auto deep = caught([&] { decodedBinary(bytes + "09"); });
        EXPECT_EQ(deep.domain(), "GeneralErrors") << level;
    }
}

} // namespace KORVID_UNITY_ID

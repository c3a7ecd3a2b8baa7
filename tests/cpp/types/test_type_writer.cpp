// Tests of TypeWriter: the type stream layout in each codec, declared kinds by runtime id, nesting.
#include "Korvid_Error.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeEncoder.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_TypeWriter.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_TestSupport.h"
#include "test_type_stand_in.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

// A fixed id in place of a created one keeps this namespace the same in each run.
const NameSpace kApp(UUId::parse("9e000000-0000-0000-0000-0000000000a1"), "app");

// "17 0f 15 09"
std::string spaced(const Blob& blob) {
    // Two lowercase digits per byte with single spaces between them, so the result can be compared
    // directly with the expected literals. An empty blob gives an empty string.
    std::string text;
    for (const uint8_t byte : blob) {
        // Two digits and the terminating null need three characters, so the text is never cut
        // short.
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        if (!text.empty())
            text += ' ';
        text += digits;
    }
    return text;
}

// Prints the id in the order in which bytes() holds it, which is also how the stream is expected
// to carry it.
std::string idBytes(const UUId& id) {
    const auto& bytes = id.bytes();
    return spaced(Blob(bytes.begin(), bytes.end()));
}

// Encodes into a stream of its own. The codec is a parameter so that the same type can be compared
// across layouts.
std::string encoded(const std::shared_ptr<Type>& type, const std::shared_ptr<StreamCodecInstancing>& codec) {
    return spaced(TypeEncoder::encode(type, codec));
}

// A count of zero as a uint64 still takes eight bytes, so an empty tuple is not just its code.
const std::string kZeroCount = "00 00 00 00 00 00 00 00";

} // namespace

// A type is written as one code byte followed by what that kind needs: element types, a count or
// dimensions. Nothing marks the end of a type.
TEST(TypeWriter, BinaryLayoutExamples) {
    const auto str = TypeString::instance();
    const auto i64 = TypeInt64::instance();
    const auto structure = Testing::standIn(TypeCode::Structure, kApp, "Point");
    struct Case {
        const char* name;
        std::shared_ptr<Type> type;
        std::string bytes;
    };
    // The map reads 17 for map, 0f for its string key, 15 for vector and 09 for int64. Counts and
    // dimensions are eight bytes with the lowest first, so 3 is 03 and seven zeros. A count
    // precedes the members, while a dimension follows the element type; for the matrix 4 comes
    // before 3, as in make().
    const std::vector<Case> cases{
        {"int64", i64, "09"},
        {"void", TypeVoid::instance(), "00"},
        {"blob", TypeBlob::instance(), "10"},
        {"any", TypeAny::instance(), "19"},
        {"any_concept", TypeAnyConcept::instance(), "20"},
        {"vector<string>", TypeVector::make(str), "15 0f"},
        {"map<string, vector<int64>>", TypeMap::make(str, TypeVector::make(i64)), "17 0f 15 09"},
        {"vec<float, 3>", TypeVec::make(TypeFloat::instance(), 3), "11 0a 03 00 00 00 00 00 00 00"},
        {"mat<double, 4, 3>", TypeMat::make(TypeDouble::instance(), 4, 3),
         "12 0b 04 00 00 00 00 00 00 00 03 00 00 00 00 00 00 00"},
        {"tuple<bool, uuid>", TypeTuple::make({TypeBool::instance(), TypeUUId::instance()}),
         "13 02 00 00 00 00 00 00 00 01 0e"},
        {"tuple<>", TypeTuple::make(std::vector<std::shared_ptr<Type>>{}), "13 " + kZeroCount},
        {"variant int64|string", TypeVariant::make({i64, str}), "1a 02 00 00 00 00 00 00 00 09 0f"},
        // Declared order, although the sorted list puts int64 first.
        {"variant string|int64", TypeVariant::make({str, i64}), "1a 02 00 00 00 00 00 00 00 0f 09"},
        {"optional of a struct", TypeOptional::make(structure), "14 1c " + idBytes(structure->runtimeId())},
        {"key<any_concept>", TypeKey::make(TypeAnyConcept::instance()), "1d 20"},
        {"set<int8>", TypeSet::make(TypeInt8::instance()), "16 06"},
        {"xarray<uint8>", TypeXArray::make(TypeUInt8::instance()), "18 02"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encoded(c.type, StreamBinaryCodec::instance()), c.bytes) << c.name;
}

// Enumerations, structures, concepts and clubs are written as their code and the 16 bytes of the
// runtime id. Neither the name nor any fields enter the stream.
TEST(TypeWriter, DeclaredKindsTravelByRuntimeId) {
    struct Case {
        TypeCode code;
        const char* byte;
    };
    const std::vector<Case> cases{
        {TypeCode::Enumeration, "1b"}, {TypeCode::Structure, "1c"}, {TypeCode::Concept, "1e"}, {TypeCode::Club, "1f"}};
    for (const auto& c : cases) {
        const auto declared = Testing::standIn(c.code, kApp, "Thing");
        EXPECT_EQ(encoded(declared, StreamBinaryCodec::instance()),
                  std::string(c.byte) + " " + idBytes(declared->runtimeId()))
            << c.byte;
    }
}

TEST(TypeWriter, NestedKindsMixLoopAndRecursion) {
    // Chains of single-element kinds, a map key written before its element,
    // and members after a chain all keep their places.
    const auto concept_ = Testing::standIn(TypeCode::Concept, kApp, "User");
    // Traced: 13 and the count 3 open the tuple; 14 17 1d 1e and the id give the optional, the map
    // and its key; 16 15 06 is the map's element. Then 1a with the count 2 opens the variant,
    // where the vec ends with its dimension before 0f for string. The closing 19 is the tuple's
    // last member.
    const auto type = TypeTuple::make({
        TypeOptional::make(TypeMap::make(TypeKey::make(concept_), TypeSet::make(TypeVector::make(TypeInt8::instance())))),
        TypeVariant::make({TypeVec::make(TypeFloat::instance(), 2), TypeString::instance()}),
        TypeAny::instance(),
    });
    EXPECT_EQ(encoded(type, StreamBinaryCodec::instance()),
              "13 03 00 00 00 00 00 00 00 "
              "14 17 1d 1e " + idBytes(concept_->runtimeId()) + " 16 15 06 "
              "1a 02 00 00 00 00 00 00 00 11 0a 02 00 00 00 00 00 00 00 0f "
              "19");
}

// The token codec changes the framing but not the order of the values, so removing the tokens
// leaves the binary layout.
TEST(TypeWriter, TokenBinaryPrecedesEachValueWithItsToken) {
    const auto structure = Testing::standIn(TypeCode::Structure, kApp, "Point");
    struct Case {
        const char* name;
        std::shared_ptr<Type> type;
        std::string bytes;
    };
    // The token is 01 before a uint8, 04 before a uint64 and 0d before an id. Thus 15 0f becomes
    // 01 15 01 0f, and a count gets one token for its eight bytes, not one per byte.
    const std::vector<Case> cases{
        {"vector<string>", TypeVector::make(TypeString::instance()), "01 15 01 0f"},
        {"map<string, vector<int64>>",
         TypeMap::make(TypeString::instance(), TypeVector::make(TypeInt64::instance())), "01 17 01 0f 01 15 01 09"},
        {"tuple<>", TypeTuple::make(std::vector<std::shared_ptr<Type>>{}), "01 13 04 " + kZeroCount},
        {"variant int64|string", TypeVariant::make({TypeInt64::instance(), TypeString::instance()}),
         "01 1a 04 02 00 00 00 00 00 00 00 01 09 01 0f"},
        {"key<any_concept>", TypeKey::make(TypeAnyConcept::instance()), "01 1d 01 20"},
        {"optional of a struct", TypeOptional::make(structure),
         "01 14 01 1c 0d " + idBytes(structure->runtimeId())},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encoded(c.type, StreamTokenBinaryCodec::instance()), c.bytes) << c.name;
}

TEST(TypeWriter, RawCodecMatchesBinaryOnThisHost) {
    // uint8, little-endian uint64 and the 16 id bytes: the machine order of
    // an x86-64 host is the binary layout.
    const auto type = TypeTuple::make({TypeMap::make(TypeString::instance(), TypeVector::make(TypeInt64::instance())),
                                       TypeMat::make(TypeDouble::instance(), 4, 3),
                                       TypeKey::make(TypeAnyConcept::instance())});
    // Compares the two codecs with each other and not with a literal. The sample holds a count and
    // two dimensions, the multibyte numbers on which a different byte order would show.
    EXPECT_EQ(encoded(type, StreamRawCodec::instance()), encoded(type, StreamBinaryCodec::instance()));
}

TEST(TypeWriter, WriteAppendsToTheGivenStream) {
    const auto encoder = StreamBinaryCodec::instance()->createEncoder();
    // A byte written beforehand shows that the writer neither resets the stream nor starts one of
    // its own.
    encoder->writeUInt8(0xff);
    TypeWriter::write(TypeVector::make(TypeString::instance()), *encoder);
    // The second type follows the first without a separator: ff, then 15 0f for the vector, then
    // 09. Ending the encoding is left to the caller.
    TypeWriter::write(TypeInt64::instance(), *encoder);
    EXPECT_EQ(spaced(encoder->endEncoding()), "ff 15 0f 09");
}

TEST(TypeWriter, CodeAboveAnyConceptIsAPanic) {
    // 33 is one above any_concept, whose code is written as 20 in hexadecimal, that is 32. The
    // cast is needed because the enumeration has no name for it.
    const auto stray = Testing::standIn(static_cast<TypeCode>(33), kApp, "Stray");
    // The unknown type sits inside a vector, so it is met after the outer kind was accepted. The
    // message must name the inner type, app::Stray, and not the vector around it.
    const auto error = KorvidTest::caught(
        [&] { TypeEncoder::encode(TypeVector::make(stray), StreamBinaryCodec::instance()); });
    KorvidTest::expectError(error, "Korvid.TypeWriter", "PanicErrors", 0,
                            "Panic: unhandled type app::Stray [writeType].");
}

} // namespace KORVID_UNITY_ID

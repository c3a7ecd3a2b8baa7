// Tests of value opcode lists: their binary layout, round trips in every codec, cut and garbled bytes.
#include "Korvid_Base64.h"
#include "Korvid_DecodeBudget.h"
#include "Korvid_Definitions.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamDecoding.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueOpcodeDecoder.h"
#include "Korvid_ValueOpcodeEncoder.h"
#include "Korvid_ValueOpcodeReader.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"
#include "test_value_opcode_support.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <random>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::hexOf;
using KorvidTest::keyOf;

namespace {

using Opcodes = std::vector<std::shared_ptr<ValueOpcode>>;

// The local static is created on the first call and lives until the program ends, so the returned
// reference stays valid for every caller.
const std::shared_ptr<StreamCodecInstancing>& binary() {
    static const auto codec = StreamBinaryCodec::instance();
    return codec;
}

// Each call decodes against a new, empty registry, so the lists passed here must not need
// registered structures or enumerations. Errors from the decoder pass through to the caller.
Opcodes decoded(const Blob& blob) { return ValueOpcodeDecoder::decode(blob, binary(), Definitions::make()); }

// Counts in bytes, not digits: zeros(8) is sixteen characters, the hex form of eight zero bytes.
std::string zeros(size_t bytes) { return std::string(bytes * 2, '0'); }

// A list of every kind, as bytes.
Blob everyKindBlob() { return ValueOpcodeEncoder::encode(KorvidTest::opcodesOfEveryKind(), binary()); }

} // namespace

// The sizes add up as 8 bytes of count, 1 of opcode type, 48 of key, 1 ahead of the value and 8
// for the int64, which makes 66. The numbers are little-endian, so both the count 1 and the value
// 5 show in the first byte of their field.
TEST(ValueOpcodeList, BinaryLayout) {
    // An empty list is not an empty blob: the count is still written.
    EXPECT_EQ(hexOf(ValueOpcodeEncoder::encode({}, binary())), zeros(8));
    EXPECT_TRUE(decoded(Blob(8, 0)).empty());

    // Three default ids of 16 bytes each give the 48 zero bytes of the key.
    const Opcodes one{ValueOpcodeDocumentSet::make(ValueOpcodeKey(UUId(), UUId(), UUId()), ValueInt64::make(5))};
    const Blob blob = ValueOpcodeEncoder::encode(one, binary());
    EXPECT_EQ(blob.size(), 66u);
    EXPECT_EQ(hexOf(blob), "0100000000000000"
                           "00" +
                               zeros(48) +
                               "09"
                               "0500000000000000");
}

// The codec is not recorded by the test anywhere but in its loop variable, so the same one has to
// be handed to both encode and decode.
TEST(ValueOpcodeList, RoundTripsInEveryCodec) {
    const Opcodes opcodes = KorvidTest::opcodesOfEveryKind();
    for (const auto& codec :
         {StreamBinaryCodec::instance(), StreamTokenBinaryCodec::instance(), StreamRawCodec::instance()}) {
        SCOPED_TRACE(codec->name());
        const Opcodes back =
            ValueOpcodeDecoder::decode(ValueOpcodeEncoder::encode(opcodes, codec), codec, Definitions::make());
        // Fatal, because the loop below indexes back with positions taken from opcodes.
        ASSERT_EQ(back.size(), opcodes.size());
        for (size_t i = 0; i < opcodes.size(); ++i)
            KorvidTest::expectSameOpcode(opcodes[i], back[i]);
    }
}

TEST(ValueOpcodeList, TypeBytesComeFromTheOpcodes) {
    const Blob blob = everyKindBlob();
    // The reader finds each type byte where the list writer put it.
    const auto decoder = binary()->createDecoder(blob);
    // The reads must follow the layout: taking the eight bytes of the count moves the decoder on
    // to the first type byte, which is 0.
    EXPECT_EQ(decoder->readUInt64(), 10u);
    EXPECT_EQ(decoder->readUInt8(), 0u);
    const Opcodes back = decoded(blob);
    // Holds only while opcodesOfEveryKind lists the kinds in the order of their numbers, with kind
    // i at position i.
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(static_cast<size_t>(back[i]->type()), i);
}

TEST(ValueOpcodeList, BytesAfterTheListAreIgnored) {
    Blob blob = everyKindBlob();
    // Reading an eleventh opcode would meet 0xff, which is no known type, and throw; stopping at
    // the announced ten never gets there.
    blob.insert(blob.end(), {0xff, 0x01, 0x02});
    EXPECT_EQ(decoded(blob).size(), 10u);
}

TEST(ValueOpcodeList, UnknownTypeByteEndsTheRead) {
    // The known types are 0 to 9, so the loop below takes 10 as the first unknown one and 255 as
    // the largest a byte can hold.
    const Opcodes one{ValueOpcodeDocumentSet::make(keyOf(1, 2, 3), ValueInt64::make(5))};
    for (const uint8_t bad : {uint8_t(10), uint8_t(255)}) {
        // Two announced: a good opcode, then the bad type byte.
        Blob blob = ValueOpcodeEncoder::encode(one, binary());
        // The lowest byte of the little-endian count, raised from 1 to 2.
        blob[0] = 2;
        blob.push_back(bad);
        // Padding, so that the failure comes from the type byte and not from running out of data.
        // The check on remaining() expects all 60 bytes to be left.
        blob.insert(blob.end(), 60, 0);
        // The reader is called directly here because decoded would hide the decoder, whose
        // position is checked after the failure.
        const auto decoder = binary()->createDecoder(blob);
        const Error e = KorvidTest::caught([&] { ValueOpcodeReader::readOpcodes(decoder, Definitions::make()); });
        KorvidTest::expectError(e, "Korvid.ValueOpcodeReader", "PanicErrors", 2,
                                "Panic: unhandled opcode type " + std::to_string(bad) + " [readOpcode].");
        // Left just after the bad byte.
        EXPECT_EQ(decoder->remaining(), 60u);
    }
}

TEST(ValueOpcodeList, CountsBeyondTheBytesFailWithPrematureEnd) {
    Blob two = everyKindBlob();
    // Announces eleven opcodes where ten follow, so the read fails after the last complete one.
    two[0] = 11;
    // Eight 0xff bytes announce 2^64 - 1 opcodes. The second blob ends right there; the third goes
    // on with a type byte and 40 bytes, too few for the 48 of a key.
    for (const Blob& blob : {two, KorvidTest::concat({KorvidTest::repeat(0xff, 8)}),
                             KorvidTest::concat({KorvidTest::repeat(0xff, 8), Blob{0}, KorvidTest::repeat(0, 40)})}) {
        const Error e = KorvidTest::caught([&] { decoded(blob); });
        EXPECT_EQ(e.domain(), "StreamErrors") << e.what();
        EXPECT_EQ(e.code(), 2);
    }
}

TEST(ValueOpcodeList, EveryCutListFailsWithAnError) {
    for (const auto& codec : {StreamBinaryCodec::instance(), StreamTokenBinaryCodec::instance()}) {
        const Blob blob = ValueOpcodeEncoder::encode(KorvidTest::opcodesOfEveryKind(), codec);
        // Runs from the empty blob to one byte short of the full list, which is left out because
        // it decodes.
        for (size_t size = 0; size < blob.size(); ++size) {
            const Blob cut(blob.begin(), blob.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_THROW(ValueOpcodeDecoder::decode(cut, codec, Definitions::make()), Error)
                << codec->name() << " cut at " << size;
        }
    }
}

TEST(ValueOpcodeList, GarbledListsDecodeOrFailWithAnError) {
    const Blob blob = everyKindBlob();
    // A constant seed makes mt19937 give the same sequence in each run, so the round named in a
    // failure can be repeated.
    std::mt19937 random(20261215);
    for (int round = 0; round < 3000; ++round) {
        Blob garbled = blob;
        // One to four writes. They may hit the same position or write the byte already there, so a
        // garbled list can still be a good one.
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < changes; ++c) {
            const size_t at = random() % garbled.size();
            // Mostly bytes that make counts, codes and kinds odd.
            const uint8_t choices[] = {0x00, 0xff, 0x7f, 0x80, 0x16, 0x17, 0x19, static_cast<uint8_t>(random())};
            // Seven of the eight choices are fixed bytes and the last is random, so about one
            // write in eight takes an arbitrary value.
            garbled[at] = choices[random() % 8];
        }
        // Decoding without complaint and throwing an Error both count as success; another standard
        // exception is reported as a failure and the rounds go on.
        try {
            decoded(garbled);
        } catch (const Error&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << "round " << round << ": not an Error: " << e.what();
        }
    }
}

TEST(ValueOpcodeList, DeeplyNestedTypesFailWithAnError) {
    // A Document_Set whose type is optional<optional<...>> nested far beyond
    // any real document: the readers refuse it instead of recursing on.
    Blob blob = KorvidTest::concat({Blob{1, 0, 0, 0, 0, 0, 0, 0}, Blob{0}, KorvidTest::repeat(0, 48)});
    // The header before this point takes 57 bytes: count, opcode type and key. Each 0x14 then
    // opens one more optional.
    blob.insert(blob.end(), 100000, 0x14);
    // Closes the chain with the byte that precedes the int64 in BinaryLayout, so the nesting has
    // an innermost type.
    blob.push_back(0x09);
    EXPECT_THROW(decoded(blob), Error);
}

TEST(ValueOpcodeList, ValuesOfNoBytesDrawOnOneBudgetForTheWholeList) {
    // An XArray_Update whose path holds anys of vectors of empty mats: each
    // container within its own bound, a million values all the same. Refused
    // at once, before they are made.
    const Blob hostile = Base64::decode(
        "5XAa//eKALMIAAAAAAAAQR8AAAAAAAADAAAAAADic+WQvo1/AABvvo1/AGD6AAAAAABb//+78U8AAAAAEhISEhISFRIGEhgVFRUSAAAAAAAA"
        "AAAAAAABDQAAAAAAACIsICIwMDD/////////////////////////////////////////////////////////////////Dv//////////////"
        "/////////////////////////////////////zAAAAAAAAAkANAxu7s=");
    // Both messages below name the minimum, as the two inputs are too short to earn a larger
    // budget.
    const std::string budget = std::to_string(DecodeBudget::minimum);
    KorvidTest::expectError(
        KorvidTest::caught([&] { ValueOpcodeDecoder::decode(hostile, StreamRawCodec::instance(), Definitions::make()); }),
        "Korvid.ValueReader", "GeneralErrors", 0,
        "the work of a decode of 203 bytes exceeds its budget of " + budget + " [readVector].");

    // Opcodes that each fit the budget share it: together they do not.
    const auto voids = TypeVector::make(TypeVoid::instance());
    auto vectorOfVoids = ValueVector::make(voids, false, binary());
    // Just over half the budget. With a minimum of 1000, one vector would hold 501 voids and fit,
    // while two would need 1002 and go beyond it.
    for (uint64_t i = 0; i < DecodeBudget::minimum / 2 + 1; ++i)
        vectorOfVoids->append(ValueVoid::make());
    const auto set = ValueOpcodeDocumentSet::make(keyOf(1, 1, 3), vectorOfVoids);
    EXPECT_EQ(decoded(ValueOpcodeEncoder::encode({set}, binary())).size(), 1u);
    const Blob two = ValueOpcodeEncoder::encode({set, set}, binary());
    KorvidTest::expectError(KorvidTest::caught([&] { decoded(two); }), "Korvid.ValueReader", "GeneralErrors", 0,
                            "the work of a decode of " + std::to_string(two.size()) + " bytes exceeds its budget of " +
                                budget + " [readVector].");
}

} // namespace KORVID_UNITY_ID

// Tests of single value opcodes: their keys, binary layout, payloads and round trips of every kind.
#include "Korvid_Definitions.h"
#include "Korvid_Path.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamDecoding.h"
#include "Korvid_StreamEncoding.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeWriter.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueWriter.h"
#include "test_value_opcode_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <unordered_set>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::hexOf;
using KorvidTest::keyOf;
using KorvidTest::uuidOf;

namespace {

// Writes the opcode through an encoder of its own, so the blob holds that opcode's bytes and
// nothing else. No kind code is among them, which is why a reader has to know the kind beforehand.
Blob payloadOf(const std::shared_ptr<ValueOpcode>& opcode) {
    const auto encoder = StreamBinaryCodec::instance()->createEncoder();
    opcode->write(encoder);
    return encoder->endEncoding();
}

// Reads one payload of the opcode's kind back.
template <class Kind>
std::shared_ptr<Kind> readBack(const Blob& payload) {
    // Each call starts a new decoder at the first byte of the payload. Kind must match the opcode
    // that was written, since the bytes carry the key and the value's type but not the kind.
    const auto decoder = StreamBinaryCodec::instance()->createDecoder(payload);
    return Kind::read(decoder, Definitions::make());
}

// Hex text of that many zero bytes, two digits to a byte: zeros(8) is sixteen characters.
std::string zeros(size_t bytes) { return std::string(bytes * 2, '0'); }

} // namespace

TEST(ValueOpcodeKey, HashCombinesTheThreeIds) {
    const UUId a = UUId::parse("00112233-4455-6677-8899-aabbccddeeff");
    const UUId b = UUId::parse("0f0e0d0c-0b0a-0908-0706-050403020100");
    const UUId c = UUId::parse("ffffffff-0000-0000-1111-111111111111");
    const uint64_t k = 0x9e3779b97f4a7c15ull;
    // The expected hash is folded by hand: the attachment's hash is the seed, then the instance
    // and the concept are mixed in by the same step. The order matters, because every step shifts
    // what came before. The sums are unsigned and wrap at 64 bits.
    uint64_t h = a.hash();
    h ^= (h >> 2) + (h << 6) + b.hash() + k;
    h ^= (h >> 2) + (h << 6) + c.hash() + k;
    const ValueOpcodeKey key(a, b, c);
    EXPECT_EQ(key.hash(), h);
    EXPECT_EQ(key.attachmentRuntimeId(), a);
    EXPECT_EQ(key.instanceId(), b);
    EXPECT_EQ(key.conceptRuntimeId(), c);
    // Three nil ids: the rule applied to zeros.
    uint64_t n = 0;
    // The terms for the second and third id are left out because a nil id adds zero. The first
    // step therefore gives k itself, and only the second one has bits to shift.
    n ^= (n >> 2) + (n << 6) + k;
    n ^= (n >> 2) + (n << 6) + k;
    EXPECT_EQ(ValueOpcodeKey(UUId(), UUId(), UUId()).hash(), n);
}

TEST(ValueOpcodeKey, EqualityAndOrder) {
    EXPECT_EQ(keyOf(1, 2, 3), keyOf(1, 2, 3));
    EXPECT_NE(keyOf(1, 2, 3), keyOf(1, 2, 4));
    EXPECT_NE(keyOf(1, 2, 3), keyOf(9, 2, 3));
    // The instance decides first, whatever the attachment.
    EXPECT_LT(keyOf(9, 1, 9), keyOf(1, 2, 1));
    // The instances tie at 2, so attachment 1 against 2 decides, although the concepts (9 and 1)
    // point the other way.
    EXPECT_LT(keyOf(1, 2, 9), keyOf(2, 2, 1));
    // The concept counts last, once instance and attachment are both equal.
    EXPECT_LT(keyOf(1, 2, 1), keyOf(1, 2, 2));
    EXPECT_FALSE(keyOf(1, 2, 3) < keyOf(1, 2, 3));
    EXPECT_GE(keyOf(1, 2, 3), keyOf(1, 2, 3));
    // Instance 3 beats 2 even though both the attachment and the concept are smaller.
    EXPECT_GT(keyOf(1, 3, 0), keyOf(5, 2, 9));
    // Needs hashing and equality to agree: the two equal keys collapse into one entry, while (2,
    // 1, 3), with attachment and instance swapped, stays apart.
    std::unordered_set<ValueOpcodeKey> keys{keyOf(1, 2, 3), keyOf(1, 2, 3), keyOf(2, 1, 3)};
    EXPECT_EQ(keys.size(), 2u);
}

TEST(ValueOpcode, DocumentSetBinaryLayout) {
    const ValueOpcodeKey key{UUId(), UUId(), UUId()};
    const auto opcode = ValueOpcodeDocumentSet::make(key, ValueInt64::make(5));
    EXPECT_EQ(opcode->type(), ValueOpcodeType::Document_Set);
    const Blob payload = payloadOf(opcode);
    // Three ids of 16 bytes make 48, the type code adds 1 and the int64 adds 8, which gives 57.
    EXPECT_EQ(payload.size(), 57u);
    // The type code 09 precedes the number, and the number is written with its lowest byte first,
    // so 5 starts with 05.
    EXPECT_EQ(hexOf(payload), zeros(48) + "09"
                                          "0500000000000000");
    const auto back = readBack<ValueOpcodeDocumentSet>(payload);
    EXPECT_EQ(back->key(), key);
    EXPECT_EQ(back->key().hash(), key.hash());
    EXPECT_EQ(ValueInt64::cast(back->value())->value(), 5);
}

TEST(ValueOpcode, PayloadPiecesInOrder) {
    const ValueOpcodeKey key(uuidOf(1), uuidOf(2), uuidOf(3));
    // The key comes first in every payload, as attachment, instance and concept. Each id made by
    // uuidOf is fifteen zero bytes followed by its number.
    const std::string keyHex = hexOf(KorvidTest::concat(
        {KorvidTest::repeat(0, 15), Blob{1}, KorvidTest::repeat(0, 15), Blob{2}, KorvidTest::repeat(0, 15), Blob{3}}));
    // A path without steps still takes eight bytes, all zero.
    const std::string rootPath = zeros(8);
    const std::string before = zeros(15) + "14";
    const std::string position = zeros(15) + "15";
    // Insert: no type and no value, before-position then the new one.
    EXPECT_EQ(hexOf(payloadOf(ValueOpcodeXArrayInsert::make(key, Path::make(), uuidOf(0x14), uuidOf(0x15)))),
              keyHex + rootPath + before + position);
    EXPECT_EQ(hexOf(payloadOf(ValueOpcodeXArrayRemove::make(key, Path::make(), uuidOf(0x15)))),
              keyHex + rootPath + position);
    // The position stands between the path and the typed value, so a reader that took them in
    // another order would misread both.
    EXPECT_EQ(hexOf(payloadOf(ValueOpcodeXArrayUpdate::make(key, Path::make(), uuidOf(0x15), ValueInt64::make(1)))),
              keyHex + rootPath + position +
                  "09"
                  "0100000000000000");
    // The same layout as the array update, less the position.
    EXPECT_EQ(hexOf(payloadOf(ValueOpcodeDocumentUpdate::make(key, Path::make(), ValueInt64::make(1)))),
              keyHex + rootPath +
                  "09"
                  "0100000000000000");
    // A set writes its own set type: code 22, the element type, then the count and elements.
    EXPECT_EQ(hexOf(payloadOf(ValueOpcodeSetUnion::make(key, Path::make(), KorvidTest::int64Set({2})))),
              keyHex + rootPath +
                  "1609"
                  "0100000000000000"
                  "0200000000000000");
}

TEST(ValueOpcode, EveryKindRoundTrips) {
    for (const auto& opcode : KorvidTest::opcodesOfEveryKind()) {
        // Names the kind by its number in any failure below, since all kinds share the same
        // checks.
        SCOPED_TRACE(static_cast<int>(opcode->type()));
        const Blob payload = payloadOf(opcode);
        std::shared_ptr<ValueOpcode> back;
        // The kind is taken from the original opcode because the payload does not tell it. A kind
        // without a case here would leave back null for the comparison.
        switch (opcode->type()) {
        case ValueOpcodeType::Document_Set: back = readBack<ValueOpcodeDocumentSet>(payload); break;
        case ValueOpcodeType::Document_Update: back = readBack<ValueOpcodeDocumentUpdate>(payload); break;
        case ValueOpcodeType::Set_Union: back = readBack<ValueOpcodeSetUnion>(payload); break;
        case ValueOpcodeType::Set_Subtract: back = readBack<ValueOpcodeSetSubtract>(payload); break;
        case ValueOpcodeType::Map_Union: back = readBack<ValueOpcodeMapUnion>(payload); break;
        case ValueOpcodeType::Map_Subtract: back = readBack<ValueOpcodeMapSubtract>(payload); break;
        case ValueOpcodeType::Map_Update: back = readBack<ValueOpcodeMapUpdate>(payload); break;
        case ValueOpcodeType::XArray_Insert: back = readBack<ValueOpcodeXArrayInsert>(payload); break;
        case ValueOpcodeType::XArray_Update: back = readBack<ValueOpcodeXArrayUpdate>(payload); break;
        case ValueOpcodeType::XArray_Remove: back = readBack<ValueOpcodeXArrayRemove>(payload); break;
        }
        KorvidTest::expectSameOpcode(opcode, back);
    }
}

// An opcode must not change when the caller goes on using what it passed to make. Each part
// changes the argument afterwards and expects the opcode to hold the old state.
TEST(ValueOpcode, MakeKeepsCopies) {
    auto set = KorvidTest::int64Set({1});
    auto path = Path::fromField("a");
    const auto setUnion = ValueOpcodeSetUnion::make(keyOf(1, 1, 1), path, set);
    set->add(ValueInt64::make(2));
    // Extends the caller's path in place; an opcode sharing that path would no longer answer ".a".
    path->index(4);
    EXPECT_EQ(setUnion->value()->size(), 1u);
    EXPECT_EQ(setUnion->path()->representation(), ".a");

    auto map = KorvidTest::stringInt64Map({{"a", 1}});
    const auto mapUnion = ValueOpcodeMapUnion::make(keyOf(1, 1, 1), Path::make(), map);
    map->set(ValueString::make(std::string("b")), ValueInt64::make(2));
    EXPECT_EQ(mapUnion->value()->size(), 1u);

    auto document = KorvidTest::int64Set({1});
    const auto documentSet = ValueOpcodeDocumentSet::make(keyOf(1, 1, 1), document);
    document->add(ValueInt64::make(3));
    EXPECT_EQ(ValueSet::cast(documentSet->value())->size(), 1u);
}

TEST(ValueOpcode, SetKindHoldingAMapFailsAfterTheWholeValue) {
    // A Set_Union payload whose value is a map: written as Map_Union's.
    const auto mapUnion =
        ValueOpcodeMapUnion::make(keyOf(1, 1, 1), Path::make(), KorvidTest::stringInt64Map({{"a", 1}}));
    // Both kinds lay out key, path and typed value alike, so the set reader gets through the key
    // and the path and meets the map only at the value.
    const Blob payload = payloadOf(mapUnion);
    const auto decoder = StreamBinaryCodec::instance()->createDecoder(payload);
    const Error e = KorvidTest::caught([&] { ValueOpcodeSetUnion::read(decoder, Definitions::make()); });
    // The error comes from the cast to a set, hence the component of the set class and not one of
    // the opcode.
    EXPECT_EQ(e.component(), "Korvid.ValueSet");
    EXPECT_EQ(e.domain(), "TypeErrors");
    EXPECT_EQ(e.code(), 110);
    EXPECT_NE(e.message().find("expected set, got map<string, int64> [cast]."), std::string::npos) << e.message();
    // The value is decoded by its own type code before the cast is tried, so the decoder already
    // stands at the end of the payload when the error is thrown.
    EXPECT_FALSE(decoder->hasMore());

    const auto setUnion = ValueOpcodeSetUnion::make(keyOf(1, 1, 1), Path::make(), KorvidTest::int64Set({1}));
    const Blob setPayload = payloadOf(setUnion);
    // The reverse case: a map kind reading a set's payload fails with the same code.
    const Error m = KorvidTest::caught([&] {
        ValueOpcodeMapUpdate::read(StreamBinaryCodec::instance()->createDecoder(setPayload), Definitions::make());
    });
    EXPECT_EQ(m.code(), 110);
    EXPECT_NE(m.message().find("expected map, got "), std::string::npos) << m.message();
}

TEST(ValueOpcode, CutPayloadFailsWithPrematureEnd) {
    const Blob payload = payloadOf(ValueOpcodeDocumentSet::make(keyOf(1, 2, 3), ValueInt64::make(5)));
    // Leaves 56 of the 57 bytes: key and type code are whole, and the int64 has seven of its eight
    // bytes.
    const Blob cut(payload.begin(), payload.end() - 1);
    const Error e = KorvidTest::caught([&] { readBack<ValueOpcodeDocumentSet>(cut); });
    EXPECT_EQ(e.domain(), "StreamErrors");
    EXPECT_EQ(e.code(), 2);
}

} // namespace KORVID_UNITY_ID

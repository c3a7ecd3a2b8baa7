/*
 * Compares the bytes PathEncoder produces with hex strings written out by hand, so that a change
 * to the stored path layout shows up as a failing test. The layout checks go through binaryHex,
 * which fixes the binary codec, and the last test sets the token and raw codecs beside it. The
 * count at the head is twice the number of components, since each is written as a kind and a
 * payload.
 */
#include "Korvid_Path.h"
#include "Korvid_PathEncoder.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::hexOf;

namespace {

std::string binaryHex(const std::shared_ptr<Path>& path) {
    return hexOf(PathEncoder::encode(path, StreamBinaryCodec::instance()));
}

} // namespace

TEST(PathStream, RootIsAZeroCount) {
    EXPECT_EQ(binaryHex(Path::make()), "0000000000000000");
}

TEST(PathStream, BinaryLayoutOfEveryKind) {
    const std::string count4 = "0400000000000000";
    const std::string count2 = "0200000000000000";
    // Field "name", then Index 3: the 38 bytes of the stored layout.
    EXPECT_EQ(binaryHex(Path::fromField("name")->index(3)), count4 +
                                                               "010204"
                                                               "010f" "0400000000000000" "6e616d65"
                                                               "010201"
                                                               "0105" "0300000000000000");
    // The sum is 8 for the count, 3 for a kind, 14 for the string (2 of header, 8 of length, 4 of
    // text), 3 for a kind and 10 for the uint64.
    EXPECT_EQ(PathEncoder::encode(Path::fromField("name")->index(3), StreamBinaryCodec::instance()).size(), 38u);

    const UUId position = UUId::parse("00112233-4455-6677-8899-aabbccddeeff");
    // Payloads differ in shape: void has no bytes after its type, a uuid has sixteen and no
    // length, -2 is little-endian two's complement, and a string puts a uint64 length before its
    // text.
    const struct {
        std::shared_ptr<Path> path;
        std::string hex;
    } cases[] = {
        {Path::fromUnwrap(), count2 + "010200" "0100"},
        {Path::fromElement(1), count2 + "010206" "0105" "0100000000000000"},
        {Path::fromPosition(position), count2 + "010203" "010e" "00112233445566778899aabbccddeeff"},
        {Path::fromKey(ValueInt64::make(-2)), count2 + "010202" "0109" "feffffffffffffff"},
        {Path::fromEntry(ValueString::make("k")), count2 + "010205" "010f" "0100000000000000" "6b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(binaryHex(c.path), c.hex) << c.path->representation();
}

TEST(PathStream, DeclaredKeyTypesWriteTheirRuntimeId) {
    const auto color = KorvidTest::enumerationOf("Color", {"red", "green"});
    const auto path = Path::fromKey(ValueEnumeration::make(color, std::string("green")));
    const std::string hex = binaryHex(path);
    // Offsets count hex digits, two to a byte: 16 for the count, 6 for the kind and 4 for the
    // payload's header.
    EXPECT_EQ(hex.substr(0, 16 + 6 + 4), "0200000000000000" "010202" "011b");
    const auto id = color->runtimeId().bytes();
    // From digit 26 come the enumeration's id and then one byte for the case. Green is the second
    // case, so its index is 1.
    EXPECT_EQ(hex.substr(26), hexOf(Blob(id.begin(), id.end())) + "01");
}

TEST(PathStream, TokenBinaryAndRawCodecs) {
    const auto path = Path::fromField("n")->index(3);
    // Every typed write preceded by its token: bool 0, uint8 1, uint64 4, string 14.
    EXPECT_EQ(hexOf(PathEncoder::encode(path, StreamTokenBinaryCodec::instance())),
              "04" "0400000000000000"
              "0001" "0102" "0104"
              "0001" "010f" "0e" "0100000000000000" "6e"
              "0001" "0102" "0101"
              "0001" "0105" "04" "0300000000000000");
    // The host is little-endian: raw is the binary layout.
    EXPECT_EQ(hexOf(PathEncoder::encode(path, StreamRawCodec::instance())), binaryHex(path));
}

} // namespace KORVID_UNITY_ID

/*
 * Decodes path streams with PathDecoder and checks both the paths that come back and the errors
 * that malformed bytes raise. Round trips start from PathEncoder output, while the malformed
 * streams are joined by hand from u64 counts and short byte lists. A stream is a count followed by
 * that many values, two for a component: its kind, then its payload. Declared types are looked up
 * in a Definitions registry, so a test that uses them has to pass the registry it filled.
 */
#include "Korvid_Definitions.h"
#include "Korvid_Path.h"
#include "Korvid_PathDecoder.h"
#include "Korvid_PathEncoder.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeVector.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::concat;
using KorvidTest::expectError;

namespace {

// Writes x as eight bytes, least significant first, which is how the binary codec stores counts
// and uint64 payloads: u64(2) gives 02 and then seven zero bytes.
Blob u64(uint64_t x) {
    Blob b(8);
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<uint8_t>(x >> (8 * i));
    return b;
}

// The default argument is evaluated anew on each call, so a caller that omits it decodes against a
// registry to which the test has added no types.
std::shared_ptr<Path> decode(const Blob& blob, const std::shared_ptr<Definitions>& definitions = Definitions::make()) {
    return PathDecoder::decode(blob, StreamBinaryCodec::instance(), definitions);
}

std::shared_ptr<ValueVector> int64s(const std::vector<int64_t>& xs) {
    auto vector = ValueVector::make(TypeVector::make(TypeInt64::instance()), false, nullptr);
    for (int64_t x : xs)
        vector->append(ValueInt64::make(x));
    return vector;
}

} // namespace

TEST(PathReader, RoundTripsEveryKindInEveryCodec) {
    auto definitions = Definitions::make();
    auto descriptor = TypeEnumerationDescriptor::make("Color", "");
    descriptor->addCase("red", "");
    descriptor->addCase("green", "");
    const auto color = definitions->createEnumeration(KorvidTest::kApp, descriptor);

    // Nine components cover the seven kinds. Keys appear as a string, a vector and, in the entry,
    // an enumeration, so payloads that carry nested or declared types are read back too.
    const auto path = Path::fromField("points")
                          ->index(2)
                          ->unwrap()
                          ->key("k")
                          ->key(int64s({1, 2}))
                          ->position(UUId::parse("00112233-4455-6677-8899-aabbccddeeff"))
                          ->entry(ValueEnumeration::make(color, std::string("green")))
                          ->index(0)
                          ->element(7);
    for (const auto& codec :
         {StreamBinaryCodec::instance(), StreamRawCodec::instance(), StreamTokenBinaryCodec::instance()}) {
        // Both directions must use the same codec, because the token codec's bytes differ from the
        // binary ones.
        const auto back = PathDecoder::decode(PathEncoder::encode(path, codec), codec, definitions);
        EXPECT_TRUE(back->isEqual(path));
        EXPECT_EQ(back->representation(), path->representation());
    }
    EXPECT_TRUE(decode(u64(0))->isRoot());

    // A declared key type reads back only where the registry holds it.
    const Error e = caught([&] { decode(PathEncoder::encode(path, StreamBinaryCodec::instance())); });
    EXPECT_EQ(e.domain(), "TypeErrors");
    EXPECT_EQ(e.code(), 85);
}

TEST(PathReader, TrailingBytesAreIgnored) {
    const auto path = Path::fromField("a");
    Blob blob = PathEncoder::encode(path, StreamBinaryCodec::instance());
    blob.push_back(0xee);
    blob.push_back(0x01);
    EXPECT_TRUE(decode(blob)->isEqual(path));
}

TEST(PathReader, UnwrapValueIsNotLookedAt) {
    // The payload is a uint64 of 9 where the encoder writes void. For an unwrap the decoder reads
    // past it and yields void.
    const auto path = decode(concat({u64(2), {1, 2, 0}, {1, 5}, u64(9)}));
    ASSERT_EQ(path->components().size(), 1u);
    EXPECT_EQ(path->components()[0]->type(), PathComponentType::Unwrap);
    EXPECT_EQ(path->components()[0]->value(), ValueVoid::make());
}

TEST(PathReader, MalformedPairsInCheckOrder) {
    // A leading 0 is an empty any, {1, 5} announces a uint64, and {1, 2, k} is a uint8 holding
    // kind k. With a count of 1 the kind at place 0 is there but its payload at place 1 is not,
    // hence the index error. The last four rows have a valid kind whose payload has the wrong
    // type.
    const struct {
        Blob bytes;
        std::string component;
        std::string domain;
        int64_t code;
        std::string message;
    } cases[] = {
        {concat({u64(2), {0}, {1, 0}}), "Korvid.ValueAny", "ContainerErrors", 10, "Try to unwrap empty any [unwrap]."},
        {concat({u64(2), {1, 5}, u64(4), {1, 0}}), "Korvid.ValueUInt8", "TypeErrors", 110,
         "expected uint8, got uint64 [cast]."},
        {concat({u64(1), {1, 2, 4}}), "Korvid.ValueVector", "ContainerErrors", -2, "Index 1 is out of range [at]."},
        {concat({u64(2), {1, 2, 4}, {0}}), "Korvid.ValueAny", "ContainerErrors", 10,
         "Try to unwrap empty any [unwrap]."},
        {concat({u64(2), {1, 2, 7}, {1, 0}}), "Korvid.PathReader", "PathErrors", 2,
         "unexpected path component type 7 [read]."},
        {concat({u64(2), {1, 2, 255}, {1, 0}}), "Korvid.PathReader", "PathErrors", 2,
         "unexpected path component type 255 [read]."},
        {concat({u64(2), {1, 2, 1}, {1, 0}}), "Korvid.ValueUInt64", "TypeErrors", 110,
         "expected uint64, got void [cast]."},
        {concat({u64(2), {1, 2, 3}, {1, 5}, u64(1)}), "Korvid.ValueUUId", "TypeErrors", 110,
         "expected uuid, got uint64 [cast]."},
        {concat({u64(2), {1, 2, 4}, {1, 5}, u64(1)}), "Korvid.ValueString", "TypeErrors", 110,
         "expected string, got uint64 [cast]."},
        {concat({u64(2), {1, 2, 6}, {1, 0}}), "Korvid.ValueUInt64", "TypeErrors", 110,
         "expected uint64, got void [cast]."},
    };
    for (const auto& c : cases)
        expectError(caught([&] { decode(c.bytes); }), c.component, c.domain, c.code, c.message);
}

TEST(PathReader, OutsideInputCannotExhaustMemoryOrStack) {
    // A count far beyond the bytes held fails as a cut stream would.
    EXPECT_EQ(caught([] { decode(concat({u64(uint64_t(1) << 60), {1, 2, 4}})); }).domain(), "StreamErrors");
    // Three bytes cannot hold the eight-byte count, so the read fails before any component.
    EXPECT_EQ(caught([] { decode({1, 0, 0}); }).domain(), "StreamErrors");

    // A key of anys nested far deeper than any document.
    Blob deep = concat({u64(2), {1, 2, 2}});
    // Each pair of bytes opens one more any inside the last, giving 200000 levels, and the closing
    // 0 is an empty any. Unlimited recursion could exhaust the stack here, so the decoder has to
    // raise an Error instead.
    for (int i = 0; i < 200000; ++i) {
        deep.push_back(1);
        deep.push_back(25);
    }
    deep.push_back(0);
    EXPECT_THROW(decode(deep), Error);
}

} // namespace KORVID_UNITY_ID

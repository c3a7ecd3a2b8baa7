/*
 * Checks that encoding, decoding and hashing of values agree with each other. A value goes through
 * ValueEncoder with a chosen codec to a blob, and ValueDecoder needs the same codec plus the type
 * to rebuild it, optionally into a packed store. ValueHasher feeds a type's id and then the
 * value's binary form into a hashing object that the caller supplies and afterwards reads. The
 * tests compare bytes and digests instead of values, so that a difference equality might hide
 * still shows.
 */
#include "Korvid_Definitions.h"
#include "Korvid_HashSHA1.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TestSupport.h"
#include "Korvid_ValueDecoder.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueHasher.h"
#include "test_value_stream_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::spaced;
using KorvidTest::unspaced;

namespace {

// Builds a new SHA1 for each call, so digests taken from different values cannot influence one
// another.
std::string digestOf(const std::shared_ptr<Value>& value) {
    const auto sha1 = HashSHA1::make();
    ValueHasher::hash(value, sha1);
    return sha1->hexDigest();
}

} // namespace

// The same nil optional takes one byte in one codec and two in the other, so a blob can be read
// back only with the codec that wrote it. A void value has no content and encodes to an empty
// blob.
TEST(ValueEncoder, EncodesWithTheGivenCodec) {
    const auto nil = ValueOptional::make(TypeOptional::make(TypeInt32::instance()));
    EXPECT_EQ(spaced(ValueEncoder::encode(nil, StreamBinaryCodec::instance())), "00");
    EXPECT_EQ(spaced(ValueEncoder::encode(nil, StreamTokenBinaryCodec::instance())), "00 00");
    EXPECT_EQ(spaced(ValueEncoder::encode(ValueVoid::make(), StreamBinaryCodec::instance())), "");
}

TEST(ValueDecoder, ReadsFromTheStartAndIgnoresTheRest) {
    const auto definitions = Definitions::make();
    const auto binary = StreamBinaryCodec::instance();
    // An int8 takes one byte, so 05 is read and the two ff bytes stay unread without an error. A
    // caller that needs the whole blob used up has to check that for itself.
    EXPECT_EQ(ValueInt8::cast(ValueDecoder::decode(unspaced("05 ff ff"), binary, TypeInt8::instance(), definitions,
                                                   false))
                  ->value(),
              5);
    // Void reads no bytes, so even an empty blob will do. The pointers are compared here, which
    // means decoding returns the same shared void object as make.
    EXPECT_EQ(ValueDecoder::decode(Blob{}, binary, TypeVoid::instance(), definitions, false), ValueVoid::make());
    KorvidTest::expectError(
        KorvidTest::caught([&] { ValueDecoder::decode(Blob{}, binary, TypeInt32::instance(), definitions, false); }),
        "Korvid.StreamBinaryDecoder", "StreamErrors", 2, KorvidTest::premature("readInt32"));
}

TEST(ValueDecoder, PackedResultSharesNothingWithTheBlob) {
    Blob blob = unspaced("02 00 00 00 00 00 00 00 01 02");
    const auto vector = ValueVector::cast(ValueDecoder::decode(
        blob, StreamBinaryCodec::instance(), TypeVector::make(TypeUInt8::instance()), Definitions::make(), true));
    ASSERT_TRUE(vector->isPackSized());
    // Overwriting the bytes and then releasing the storage exposes a vector that still points into
    // the blob: it would show 238 for each element, or read freed memory, instead of 1 and 2.
    blob.assign(blob.size(), 0xee);
    blob.clear();
    blob.shrink_to_fit();
    EXPECT_EQ(vector->representation(), "[1, 2]");
}

TEST(ValueHasher, DigestsTheTypeIdAndTheBinaryForm) {
    const auto value = ValueString::make("abc");
    // By hand: the 16 id bytes, then the StreamBinary encoding.
    const auto sha1 = HashSHA1::make();
    const auto id = value->type()->runtimeId().bytes();
    sha1->update(id.data(), id.size());
    // The binary form is used for the digest no matter which codec the value was read with, which
    // is what lets equal vectors from different codecs share a digest.
    const Blob binary = KorvidTest::binaryOf(value);
    sha1->update(binary.data(), binary.size());
    EXPECT_EQ(digestOf(value), sha1->hexDigest());
    EXPECT_EQ(digestOf(value).size(), 40u);
}

TEST(ValueHasher, ResetsTheHashingFirst) {
    const auto sha1 = HashSHA1::make();
    const auto value = ValueInt64::make(9);
    ValueHasher::hash(value, sha1);
    const std::string first = sha1->hexDigest();
    // These bytes land in a hashing object that already holds a finished value. If hash did not
    // reset it first, they would become part of the second digest and the two would differ.
    sha1->update(reinterpret_cast<const uint8_t*>("junk"), 4);
    ValueHasher::hash(value, sha1);
    EXPECT_EQ(sha1->hexDigest(), first);
}

TEST(ValueHasher, TypesTellEqualLookingValuesApart) {
    // Both hold 7, so it is the type id at the front of the hashed bytes that has to keep the
    // digests apart.
    EXPECT_NE(digestOf(ValueInt32::make(7)), digestOf(ValueUInt32::make(7)));
    EXPECT_NE(digestOf(ValueOptional::make(TypeOptional::make(TypeInt32::instance()))),
              digestOf(ValueOptional::make(TypeOptional::make(TypeInt64::instance()))));
}

TEST(ValueHasher, PackedAndGenericVectorsAgree) {
    // Whatever store or codec a vector was read into, it encodes and
    // digests alike.
    const auto type = TypeVector::make(TypeDouble::instance());
    auto generic = ValueVector::make(type, false, nullptr);
    generic->append(ValueDouble::make(1.5));
    // Negative zero compares equal to 0.0 but has its sign bit set, so the byte comparison below
    // would catch a store that lost the sign.
    generic->append(ValueDouble::make(-0.0));
    const auto definitions = Definitions::make();
    for (const auto& codec : {StreamBinaryCodec::instance(), StreamTokenBinaryCodec::instance()}) {
        const Blob blob = ValueEncoder::encode(generic, codec);
        const auto packed = ValueDecoder::decode(blob, codec, type, definitions, true);
        // Without this check the loop could end up comparing one generic vector with another and
        // prove nothing about the packed store.
        ASSERT_TRUE(ValueVector::cast(packed)->isPackSized());
        EXPECT_EQ(ValueEncoder::encode(packed, codec), blob) << codec->name();
        EXPECT_EQ(digestOf(packed), digestOf(generic)) << codec->name();
    }
}

} // namespace KORVID_UNITY_ID

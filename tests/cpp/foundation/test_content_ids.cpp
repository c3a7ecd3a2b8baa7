/*
 * Runs one set of typed tests on BlobId and CommitId, so both 20-byte ids must agree in text form,
 * hash, order and parse errors. The helpers build ids from known bytes, and Names supplies the
 * component and domain in which the errors of the two types differ. Malformed text goes through
 * both tryParse, which must return no value, and parse, whose Error is caught and compared.
 */
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// Has no general definition, so a type added to IdTypes without its own specialization stops the
// build.
template <class Id>
struct Names;
template <>
struct Names<BlobId> {
    static constexpr const char* component = "Korvid.BlobId";
    static constexpr const char* domain = "BlobIdErrors";
};
template <>
struct Names<CommitId> {
    static constexpr const char* component = "Korvid.CommitId";
    static constexpr const char* domain = "CommitIdErrors";
};

const std::string kZeros(40, '0');
// The text of counting(): bytes 1 to 20 at two digits each, so byte 10 reads 0a and byte 20 reads
// 14.
const std::string kCounting = "0102030405060708090a0b0c0d0e0f1011121314";

template <class Id>
Id counting() {
    typename Id::Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i + 1);
    return Id(bytes);
}

template <class Id>
Id startingWith(uint8_t first) {
    // The braces zero the 19 bytes that are not set below, so ids from this helper differ in their
    // first byte alone.
    typename Id::Bytes bytes{};
    bytes[0] = first;
    return Id(bytes);
}

} // namespace

template <class Id>
class ContentIds : public ::testing::Test {};

using IdTypes = ::testing::Types<BlobId, CommitId>;
TYPED_TEST_SUITE(ContentIds, IdTypes);

TYPED_TEST(ContentIds, InvalidIdIsAllZeros) {
    using Id = TypeParam;
    const Id& invalid = Id::Invalid();
    EXPECT_FALSE(invalid.isValid());
    EXPECT_EQ(Id(), invalid);
    EXPECT_EQ(Id::parse(kZeros), invalid);
    EXPECT_EQ(invalid.encoded(), kZeros);
    // The hash of twenty zero bytes is not zero, and an id parsed from text must give the same
    // value as the shared invalid one.
    EXPECT_EQ(invalid.hash(), 0x40b4df4b522c8512ULL);
    EXPECT_EQ(Id::parse(kZeros).hash(), 0x40b4df4b522c8512ULL);
    EXPECT_TRUE(counting<Id>().isValid());
}

TYPED_TEST(ContentIds, HashFoldsTheTwentyBytes) {
    using Id = TypeParam;
    // Both id types must meet the same constants, so the hash depends on the bytes and not on the
    // type.
    EXPECT_EQ(counting<Id>().hash(), 0xb81ac977f00a54a3ULL);
    typename Id::Bytes ones;
    ones.fill(0xff);
    EXPECT_EQ(Id(ones).hash(), 0xa8067277e7c6ff4cULL);
    EXPECT_EQ(std::hash<Id>()(counting<Id>()), counting<Id>().hash());
}

TYPED_TEST(ContentIds, TextRoundTripsAndReadsEitherCase) {
    using Id = TypeParam;
    Id id = counting<Id>();
    EXPECT_EQ(id.encoded(), kCounting);
    EXPECT_EQ(Id::parse(kCounting), id);
    EXPECT_EQ(Id::parse(kCounting).hash(), id.hash());
    EXPECT_EQ(Id::parse("0102030405060708090A0B0C0D0E0F1011121314"), id);
    // Upper and lower case may be mixed within one text; the encoded form is lower case
    // throughout.
    EXPECT_EQ(Id::parse("ABCDEF0123456789abcdefABCDEF0123456789aB").encoded(),
              "abcdef0123456789abcdefabcdef0123456789ab");
    EXPECT_EQ(Id(id.bytes()), id);
    EXPECT_EQ(id.data()[19], 0x14);
    ASSERT_TRUE(Id::tryParse(kCounting).has_value());
    EXPECT_EQ(*Id::tryParse(kCounting), id);
}

TYPED_TEST(ContentIds, ParseReportsTheLengthFirstThenTheFirstBadDigit) {
    using Id = TypeParam;
    const std::string digits39(39, '1');
    // A text with g at both ends of 39 digits has 41 characters and reports its size, although
    // index 0 is already a bad digit. With 40 characters the leftmost bad digit is named: for zy
    // at index 10 the message speaks of z only.
    const struct {
        std::string text;
        int64_t code;
        std::string message;
    } cases[] = {
        {"", 0, "expected size 40, got 0 for ."},
        {digits39, 0, "expected size 40, got 39 for " + digits39 + "."},
        {digits39 + "12", 0, "expected size 40, got 41 for " + digits39 + "12."},
        {"g" + digits39 + "g", 0, "expected size 40, got 41 for g" + digits39 + "g."},
        {"12345g" + std::string(34, '0'), 1, "the character g at index 5 is not an hexa digit."},
        {"g" + digits39, 1, "the character g at index 0 is not an hexa digit."},
        {std::string(10, '0') + "zy" + std::string(28, '0'), 1, "the character z at index 10 is not an hexa digit."},
        {std::string(10, '0') + "0y" + std::string(28, 'x'), 1, "the character y at index 11 is not an hexa digit."},
        {std::string(39, '0') + " ", 1, "the character   at index 39 is not an hexa digit."},
        {std::string(20, '0') + "-" + std::string(19, '0'), 1, "the character - at index 20 is not an hexa digit."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(Id::tryParse(c.text).has_value());
        expectError(caught([&] { Id::parse(c.text); }), Names<Id>::component, Names<Id>::domain, c.code, c.message);
    }
}

TYPED_TEST(ContentIds, OrderIsTheUnsignedByteOrder) {
    using Id = TypeParam;
    // The two values lie on either side of the sign bit. Compared as signed bytes, 0x80 would be
    // -128 and sort before 0x7f.
    const Id low = startingWith<Id>(0x7f);
    const Id high = startingWith<Id>(0x80);
    EXPECT_TRUE(low < high);
    EXPECT_FALSE(high < low);
    EXPECT_FALSE(low < low);
    // compare returns 0 for less, 1 for equal and 2 for greater, so its result cannot be tested
    // against zero as that of memcmp is.
    EXPECT_EQ(low.compare(high), 0);
    EXPECT_EQ(low.compare(low), 1);
    EXPECT_EQ(high.compare(low), 2);
    EXPECT_TRUE(low != high);
    EXPECT_EQ(Id::Invalid().compare(low), 0);
    // Inserted out of order, so the set has to sort them through operator<.
    std::set<Id> ordered{high, Id::Invalid(), low};
    EXPECT_EQ(*ordered.begin(), Id::Invalid());
    EXPECT_EQ(*ordered.rbegin(), high);
}

} // namespace KORVID_UNITY_ID

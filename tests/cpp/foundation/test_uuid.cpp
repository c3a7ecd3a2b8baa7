/*
 * Pins down how a UUId is parsed, printed, ordered, hashed and created, and what its errors say.
 * Most tests start from the one fixed text or from a few leading bytes, then compare the id with
 * values worked out by hand.
 */
#include "Korvid_UUId.h"
#include "Korvid_UUIdErrors.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

const std::string kNil = "00000000-0000-0000-0000-000000000000";
const std::string kText = "0123abcd-4567-89ef-fedc-ba9876543210";

// Bytes beyond the list stay zero, so {0x80} means 0x80 followed by fifteen zeros. The list may
// hold at most sixteen values, because std::copy does not check the room in the array.
UUId fromBytes(std::initializer_list<uint8_t> list) {
    UUId::Bytes bytes{};
    std::copy(list.begin(), list.end(), bytes.begin());
    return UUId(bytes);
}

} // namespace

TEST(UUId, NilTextGivesTheInvalidId) {
    UUId nil = UUId::parse(kNil);
    EXPECT_FALSE(nil.isValid());
    EXPECT_EQ(nil, UUId::Invalid());
    EXPECT_EQ(nil, UUId());
    // Both halves are zero, so their xor is zero. A zero hash does not prove an id invalid, as the
    // last row of the hash test shows.
    EXPECT_EQ(nil.hash(), 0u);
    EXPECT_EQ(UUId::Invalid().encoded(), kNil);
    // Compares addresses: both calls must return a reference to the same object.
    EXPECT_EQ(&UUId::Invalid(), &UUId::Invalid());
}

TEST(UUId, ParsesEitherCaseAndPrintsLowerCase) {
    const struct {
        std::string text;
        std::string encoded;
    } cases[] = {
        {kText, kText},
        {"0123ABCD-4567-89EF-FEDC-BA9876543210", kText},
        {"0123AbCd-4567-89eF-FeDc-bA9876543210", kText},
    };
    for (const auto& c : cases) {
        UUId id = UUId::parse(c.text);
        EXPECT_TRUE(id.isValid());
        EXPECT_EQ(id.encoded(), c.encoded);
        EXPECT_EQ(id.bracedRepresentation(), "{" + c.encoded + "}");
        // 36 characters of text plus the two braces.
        EXPECT_EQ(id.bracedRepresentation().size(), 38u);
        ASSERT_TRUE(UUId::tryParse(c.text).has_value());
        EXPECT_EQ(*UUId::tryParse(c.text), id);
    }
    EXPECT_EQ(UUId::parse(kText.c_str()), UUId::parse(kText));
    // Bytes follow the reading order of the text: "01" is byte 0 and "10" is byte 15, with no
    // group swapped.
    EXPECT_EQ(UUId::parse(kText).bytes(),
              (UUId::Bytes{0x01, 0x23, 0xab, 0xcd, 0x45, 0x67, 0x89, 0xef, 0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32,
                           0x10}));
}

TEST(UUId, MalformedTextsAreRefused) {
    // Several rows, such as the moved hyphen and the letter g, are exactly 36 characters long, so
    // a check of the length alone would let them through.
    const std::string cases[] = {
        "{" + kText + "}",
        " " + kText,
        kText + " ",
        kText.substr(0, 35),
        kText + "0",
        "0123abc-d4567-89ef-fedc-ba9876543210",  // hyphen moved
        "0123abcd-4567-89ef-fedc-ba987654321g",  // not a digit
        "0123abcd045670089ef0fedc0ba9876543210", // no hyphens, 37 characters
        "0123abcd4567-89ef-fedc-ba9876543210-",  // hyphens shifted
        "",
        kText + std::string(1, '\0'),             // a NUL must not hide the extra byte
        kText.substr(0, 35) + std::string(1, '\0'),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // Both entry points must refuse the same texts: tryParse by an empty optional, parse by an
        // error that quotes the text.
        EXPECT_FALSE(UUId::tryParse(text).has_value());
        expectError(caught([&] { UUId::parse(text); }), "Korvid.UUId", "UUIdErrors", 1,
                    "The literal " + text + " is a malformed UUId.");
    }
}

TEST(UUId, OrderIsTheUnsignedByteOrder) {
    const UUId nil;
    // As signed bytes 0x80 would be -128 and sort before 0x7f. The first differing byte decides,
    // so the 0xff in second place has no say.
    const UUId low = fromBytes({0x7f, 0xff});
    const UUId high = fromBytes({0x80});
    // The result is 0 for less, 1 for equal and 2 for greater, so it cannot be tested by its sign
    // as with memcmp.
    EXPECT_EQ(low.compare(low), 1);
    EXPECT_EQ(nil.compare(low), 0);
    EXPECT_EQ(low.compare(nil), 2);
    EXPECT_EQ(low.compare(high), 0);
    EXPECT_EQ(high.compare(low), 2);
    EXPECT_TRUE(low < high);
    EXPECT_FALSE(high < low);
    EXPECT_FALSE(low < low);
    EXPECT_TRUE(low != high);
    EXPECT_FALSE(low != low);
    // The text order agrees.
    EXPECT_LT(low.encoded(), high.encoded());
    std::set<UUId> ordered{high, nil, low};
    EXPECT_EQ(*ordered.begin(), nil);
    EXPECT_EQ(*ordered.rbegin(), high);
}

TEST(UUId, HashIsTheXorOfTheLittleEndianHalves) {
    // First row: the halves read as 0x0807060504030201 and 0x100f0e0d0c0b0a09. The top bytes give
    // 08 ^ 10 = 18, the other pairs give 08. Equal halves cancel to 0.
    const struct {
        UUId id;
        uint64_t hash;
    } cases[] = {
        {fromBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), 0x1808080808080808ULL},
        {fromBytes({0xff}), 0xffULL},
        {fromBytes({0, 0, 0, 0, 0, 0, 0, 0xff}), 0xff00000000000000ULL},
        {fromBytes({1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8}), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.id.hash(), c.hash) << c.id.encoded();
        EXPECT_EQ(std::hash<UUId>()(c.id), c.hash);
    }
}

TEST(UUId, BytesRoundTrip) {
    UUId id = UUId::parse(kText);
    UUId copy(id.bytes());
    EXPECT_EQ(copy, id);
    EXPECT_EQ(copy.hash(), id.hash());
    EXPECT_EQ(copy.data()[0], 0x01);
    EXPECT_EQ(UUId::parse(copy.encoded()), id);
}

// The new ids are not known beforehand, so the test checks that they are valid, differ and survive
// the trip through text.
TEST(UUId, CreateGivesFreshValidIds) {
    UUId a = UUId::create();
    UUId b = UUId::create();
    EXPECT_TRUE(a.isValid());
    EXPECT_TRUE(b.isValid());
    EXPECT_NE(a, b);
    EXPECT_EQ(UUId::parse(a.encoded()), a);
}

TEST(UUIdErrors, CodesAndMessages) {
    // The codes are written out as numbers and are not consecutive: 3 is followed by 10.
    const struct {
        Error error;
        int64_t code;
        const char* message;
    } cases[] = {
        {UUIdErrors::literalCreationFailed("Korvid.UUId"), 0, "The creation of the literal has failed."},
        {UUIdErrors::malformedUUId("Korvid.UUId", "x-y"), 1, "The literal x-y is a malformed UUId."},
        {UUIdErrors::creationFailed("Korvid.UUId"), 2, "The creation of a new UUId has failed."},
        {UUIdErrors::uuidIsNilFailed("Korvid.UUId"), 3, "The UuidIsNil has failed."},
        {UUIdErrors::uuidEqualFailed("Korvid.UUId"), 10, "The UuidEqual has failed."},
        {UUIdErrors::uuidCompareFailed("Korvid.UUId"), 11, "The UuidCompare has failed."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.component(), "Korvid.UUId");
        EXPECT_EQ(c.error.domain(), "UUIdErrors");
        EXPECT_EQ(c.error.code(), c.code);
        EXPECT_EQ(c.error.message(), c.message);
    }
}

} // namespace KORVID_UNITY_ID

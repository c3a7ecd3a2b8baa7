/*
 * Pins Base64 encoding and decoding against known pairs, a round trip over growing runs of byte
 * values, loosely padded groups and malformed text. Expected bytes are written as plain text and
 * turned into a Blob, while malformed inputs go through one checker that demands the complete
 * identity of the thrown Error. The tests share no state and can run in any order.
 */
#include "Korvid_Base64.h"
#include "Korvid_Error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

Blob bytes(const std::string& text) { return Blob(text.begin(), text.end()); }

// Passes only when decode throws an Error whose four properties all match. The decode failures
// share code 0, so the message is what tells them apart.
void expectDecodeError(const std::string& text, const std::string& message) {
    try {
        Base64::decode(text);
        ADD_FAILURE() << "\"" << text << "\": expected an Error";
    } catch (const Error& e) {
        EXPECT_EQ(e.component(), "Korvid.Base64") << text;
        EXPECT_EQ(e.domain(), "Base64Errors") << text;
        EXPECT_EQ(e.code(), 0) << text;
        EXPECT_EQ(e.message(), message) << text;
    }
}

} // namespace

TEST(Base64, EncodesTheRfcVectors) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const std::vector<Case> cases = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::encode(bytes(c.plain)), c.encoded) << c.plain;
        EXPECT_EQ(Base64::decode(c.encoded), bytes(c.plain)) << c.encoded;
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    Blob all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<uint8_t>(i));
    // The high bytes use "+" and "/".
    EXPECT_EQ(Base64::encode({0xfb, 0xff, 0xbf}), "+/+/");
    // The bytes fb ff bf split into the six-bit groups 62, 63, 62, 63, the last two places of the
    // alphabet.
    EXPECT_EQ(Base64::decode("+/+/"), Blob({0xfb, 0xff, 0xbf}));
    for (std::size_t n = 0; n <= all.size(); ++n) {
        const Blob part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
        const std::string text = Base64::encode(part);
        // A started group of three bytes costs four characters: n = 4 gives (4 + 2) / 3 * 4 = 8,
        // and n = 0 gives 0.
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4) << n;
        EXPECT_EQ(Base64::decode(text), part) << n;
    }
}

TEST(Base64, PaddingEndsTheLastGroup) {
    // "=" third: one byte, whatever the fourth character is.
    EXPECT_EQ(Base64::decode("Zg=="), bytes("f"));
    EXPECT_EQ(Base64::decode("Zg=A"), bytes("f"));
    EXPECT_EQ(Base64::decode("Zg=!"), bytes("f"));
    EXPECT_EQ(Base64::decode("Zm9vZg= "), bytes("foof"));
    // "=" fourth: two bytes.
    EXPECT_EQ(Base64::decode("Zm8="), bytes("fo"));
    // Bits below the last whole byte are dropped.
    EXPECT_EQ(Base64::decode("Zh=="), bytes("f"));
}

TEST(Base64, DecodeFailures) {
    struct Case {
        // A std::string, not a char pointer, so that a case can carry an embedded NUL.
        std::string text;
        const char* message;
    };
    const char* length = "Invalid base64 length!";
    const char* padding = "Invalid padding in base64!";
    const char* character = "Invalid character in base64!";
    // The length is judged before the content: five characters ending in a newline report the
    // length, four ending in one report the character.
    const std::vector<Case> cases = {
        {"Z", length},
        {"Zg", length},
        {"Zg=", length},
        {"Zm9vY", length},
        {"Zm9v\n", length},
        {"Z===", padding},
        {"====", padding},
        {"Zg==Zm9v", padding},
        {"Zm9=Zm9v", padding},
        {"Zm 9", character},
        {"Zm9\n", character},
        {"Zm9-", character},
        {"Zm9_", character},
        {"Zm\t9", character},
        {std::string("Zm9\x80", 4), character},
        {std::string("Zm9\xff", 4), character},
        {std::string("Zm\0v", 4), character},
        // Groups are read from the left: the first fault found decides.
        {"Z!==", character},
        {"Zm9vZ===", padding},
        {"Zm!vZ===", character},
    };
    for (const auto& c : cases)
        expectDecodeError(c.text, c.message);
}

} // namespace KORVID_UNITY_ID

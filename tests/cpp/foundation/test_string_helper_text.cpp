#include "Korvid_StringHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using Korvid::StringHelper;

namespace {

std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (int v : values)
        text.push_back(static_cast<char>(v));
    return text;
}

// Decodes code points and checks the RFC 3629 limits; an independent
// formulation of what the automaton must accept.
bool decodesAsUTF8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length;
        uint32_t point;
        uint32_t smallest;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            length = 2, point = c & 0x1f, smallest = 0x80;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3, point = c & 0x0f, smallest = 0x800;
        } else if ((c & 0xf8) == 0xf0) {
            length = 4, point = c & 0x07, smallest = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3f);
        }
        if (point < smallest || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

} // namespace

TEST(StringHelperText, UTF8Sequences) {
    struct Case {
        std::string text;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"", true},
        {bytes({0}), true},
        {"plain ascii", true},
        {bytes({0x7f}), true},
        {bytes({0xc3, 0xa9}), true},
        {bytes({0xc3}), false},
        {bytes({'a', 0xc3}), false},
        {bytes({0xc3, 'a'}), false},
        {bytes({0xc0, 0x80}), false},
        {bytes({0xc1, 0xbf}), false},
        {bytes({0xc2, 0x80}), true},
        {bytes({0xdf, 0xbf}), true},
        {bytes({0xe0, 0x9f, 0xbf}), false}, // overlong three-byte form
        {bytes({0xe0, 0xa0, 0x80}), true},
        {bytes({0xe2, 0x82, 0xac}), true},
        {bytes({0xe2, 0x82}), false},
        {bytes({0xed, 0x9f, 0xbf}), true},
        {bytes({0xed, 0xa0, 0x80}), false}, // surrogate
        {bytes({0xed, 0xbf, 0xbf}), false},
        {bytes({0xef, 0xbf, 0xbf}), true},
        {bytes({0xf0, 0x8f, 0xbf, 0xbf}), false}, // overlong four-byte form
        {bytes({0xf0, 0x90, 0x80, 0x80}), true},
        {bytes({0xf0, 0x9f, 0x98, 0x80}), true},
        {bytes({0xf0, 0x9f, 0x98}), false},
        {bytes({0xf3, 0xbf, 0xbf, 0xbf}), true},
        {bytes({0xf4, 0x8f, 0xbf, 0xbf}), true},
        {bytes({0xf4, 0x90, 0x80, 0x80}), false}, // above U+10FFFF
        {bytes({0xf5, 0x80, 0x80, 0x80}), false},
        {bytes({0xff}), false},
        {bytes({0x80}), false},
        {bytes({0xbf}), false},
        {bytes({'a', 0x80, 'b'}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringHelper::isValidUTF8(c.text), c.valid) << testing::PrintToString(c.text);
        EXPECT_EQ(decodesAsUTF8(c.text), c.valid) << "reference: " << testing::PrintToString(c.text);
    }
}

TEST(StringHelperText, UTF8AgreesWithDecodingOnShortSequences) {
    std::string text;
    for (int a = 0; a < 256; ++a) {
        text = bytes({a});
        ASSERT_EQ(StringHelper::isValidUTF8(text), decodesAsUTF8(text)) << testing::PrintToString(text);
        for (int b = 0; b < 256; ++b) {
            text = bytes({a, b});
            ASSERT_EQ(StringHelper::isValidUTF8(text), decodesAsUTF8(text)) << testing::PrintToString(text);
        }
    }
    for (int a = 0xe0; a <= 0xf4; ++a)
        for (int b = 0; b < 256; ++b)
            for (int c = 0; c < 256; ++c) {
                text = bytes({a, b, c});
                ASSERT_EQ(StringHelper::isValidUTF8(text), decodesAsUTF8(text)) << testing::PrintToString(text);
            }
    const std::vector<int> tails = {0x00, 0x7f, 0x80, 0xbf, 0xc0, 0xff};
    for (int a = 0xf0; a <= 0xf5; ++a)
        for (int b = 0; b < 256; ++b)
            for (int c : tails)
                for (int d : tails) {
                    text = bytes({a, b, c, d});
                    ASSERT_EQ(StringHelper::isValidUTF8(text), decodesAsUTF8(text))
                        << testing::PrintToString(text);
                }
}

TEST(StringHelperText, Documentation) {
    struct Case {
        std::string text;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"", true},
        {"A plain text.", true},
        {"say \"\"hi\"\"", true},
        {"say \"\"\"hi", false},
        {"\"\"\"start", false},
        {"end\"\"\"", false},
        {"\"\"\"", false},
        {"caf\xc3\xa9", true},
        {bytes({'a', 0xc3}), false},
        {bytes({0xff}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::isValidDocumentation(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(StringHelperText, XmlTextRefusesControlBytesButTabLineFeedReturn) {
    EXPECT_TRUE(StringHelper::isXmlText(""));
    EXPECT_TRUE(StringHelper::isXmlText("a\tb\nc\rd"));
    for (int b = 0; b < 256; ++b) {
        const bool allowed = b >= 32 || b == 9 || b == 10 || b == 13;
        const std::string text = bytes({'x', b, 'y'});
        EXPECT_EQ(StringHelper::isXmlText(text), allowed) << b;
        EXPECT_EQ(StringHelper::isXmlCompatible(text), allowed) << b;
    }
}

TEST(StringHelperText, Identifier) {
    struct Case {
        std::string text;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"A", true},       {"a_1", true},    {"CamelCase_2", true}, {"", false},
        {"_a", false},     {"1a", false},    {"a-b", false},        {"a b", false},
        {"a::b", false},   {"\xc3\xa9", false}, {"a\xc3\xa9", false}, {bytes({'a', 0}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::isIdentifier(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(StringHelperText, QualifiedNameAndEndsWith) {
    for (const std::string text : {"a::b", "::a", "a::", "::"})
        EXPECT_TRUE(StringHelper::isQualifiedName(text)) << text;
    for (const std::string text : {"", "a", "a:b", ":a:"})
        EXPECT_FALSE(StringHelper::isQualifiedName(text)) << text;

    struct Case {
        std::string text, suffix;
        bool ends;
    };
    const std::vector<Case> cases = {
        {"monkeys", "keys", true}, {"abc", "", true},     {"", "", true},  {"keys", "keys", true},
        {"bc", "abc", false},      {"abcbc", "bc", true}, {"abc", "ab", false}, {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::endsWith(c.text, c.suffix), c.ends) << c.text << " / " << c.suffix;
}

TEST(StringHelperText, Quoted) {
    struct Case {
        std::string text;
        char quote;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"it's", '\'', "it\\'s"},
        {"say \"x\"", '\'', "say \"x\""},
        {"say \"x\"", '"', "say \\\"x\\\""},
        {"it's", '"', "it's"},
        {"\t", '\'', "\\t"},
        {"\f\t\n\b\r", '\'', "\\f\\t\\n\\b\\r"},
        {"a\\b", '\'', "a\\\\b"},
        {bytes({1}), '\'', "\\u0001"},
        {bytes({0}), '\'', "\\u0000"},
        {bytes({31}), '\'', "\\u001f"},
        {bytes({0x1b}), '"', "\\u001b"},
        {bytes({0x7f}), '\'', bytes({0x7f})},
        {"caf\xc3\xa9", '\'', "caf\xc3\xa9"},
        {"", '\'', ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::quoted(c.text, c.quote), c.expected) << testing::PrintToString(c.text);
}

TEST(StringHelperText, Unescaped) {
    struct Case {
        std::string text, expected;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"\\", "\\"},
        {"a\\", "a\\"},
        {"\\b\\f\\n\\r\\t", "\b\f\n\r\t"},
        {"\\u00e9", bytes({0xc3, 0xa9})},
        {"\\u20ac", bytes({0xe2, 0x82, 0xac})},
        {"\\u0041", "A"},
        {"\\u00411", "A1"},
        {"\\u07ff", bytes({0xdf, 0xbf})},
        {"\\u0800", bytes({0xe0, 0xa0, 0x80})},
        {"\\uffff", bytes({0xef, 0xbf, 0xbf})},
        {"\\ud800", bytes({0xed, 0xa0, 0x80})}, // a lone surrogate is written as it comes
        {"\\u0000", bytes({0})},
        {"\\u12", "u12"},   // fewer than four bytes after u
        {"\\u", "u"},
        {"x\\u123", "xu123"},
        {"\\u12g4z", bytes({0x12, 'z'})}, // strtoul stops at g; all six bytes are consumed
        {"\\u 41x", "A"},                 // strtoul skips the blank
        {"\\u0x1f", bytes({0x1f})},       // and reads a 0x prefix
        {"\\x", "x"},
        {"\\'", "'"},
        {"\\\"", "\""},
        {"\\/", "/"},
        {"\\\\", "\\"},
        {"\\\\u0041", "\\u0041"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::unescaped(c.text), c.expected) << testing::PrintToString(c.text);
}

TEST(StringHelperText, UnescapedRefusesEscapeWithoutNumber) {
    for (const std::string text : {"\\uzzzz", "a\\u-xyz", "\\u    "}) {
        try {
            StringHelper::unescaped(text);
            ADD_FAILURE() << "no exception for " << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "stoul") << text;
        }
    }
}

TEST(StringHelperText, UnescapedUndoesQuoted) {
    std::string allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes.push_back(static_cast<char>(b));
    const std::vector<std::string> texts = {
        allBytes, "it's \"quoted\"", "back\\slash\\", "\\u0041 stays text", "caf\xc3\xa9 \xe2\x82\xac", ""};
    for (char quote : {'\'', '"'})
        for (const auto& text : texts)
            EXPECT_EQ(StringHelper::unescaped(StringHelper::quoted(text, quote)), text)
                << quote << " " << testing::PrintToString(text);
}

} // namespace KORVID_UNITY_ID

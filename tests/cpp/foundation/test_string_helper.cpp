#include "Korvid_StringHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using Korvid::StringHelper;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(StringHelper, SplitReadsLikeGetline) {
    struct Case {
        std::string text;
        char separator;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"a::b", ':', {"a", "", "b"}},
        {":a", ':', {"", "a"}},
        {"a:", ':', {"a"}},
        {"", ':', {}},
        {":", ':', {""}},
        {"::", ':', {"", ""}},
        {"a", ':', {"a"}},
        {"uchar-3", '-', {"uchar", "3"}},
        {"a.b.c", '.', {"a", "b", "c"}},
        {"a.b.", '.', {"a", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::split(c.text, c.separator), c.pieces) << "text: " << c.text;
}

TEST(StringHelper, JoinPutsSeparatorOnlyBetween) {
    struct Case {
        std::vector<std::string> strings;
        std::string separator;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{}, ":", ""},
        {{"a"}, ":", "a"},
        {{"a", "b"}, "::", "a::b"},
        {{"", ""}, ":", ":"},
        {{"x", "", "y"}, ", ", "x, , y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::join(c.strings, c.separator), c.expected);
}

TEST(StringHelper, SplitThenJoinRestoresTextWithoutTrailingSeparator) {
    for (const std::string text : {"a:b:c", ":a::b", "abc", "::x"})
        EXPECT_EQ(StringHelper::join(StringHelper::split(text, ':'), ":"), text);
}

TEST(StringHelper, ReplaceAllResumesBehindInsertedText) {
    struct Case {
        std::string text, from, to, expected;
        uint64_t count;
    };
    const std::vector<Case> cases = {
        {"a&b&", "&", "&amp;", "a&amp;b&amp;", 2},
        {"abc", "x", "y", "abc", 0},
        {"aaa", "aa", "b", "ba", 1},
        {"line\rnext\r", "\r", "&#13;", "line&#13;next&#13;", 2},
        {"abab", "ab", "", "", 2},
        {"", "a", "b", "", 0},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(StringHelper::replaceAll(text, c.from, c.to), c.count) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(StringHelper, ReplaceAllWithEmptyPatternChangesNothing) {
    std::string text = "abc";
    EXPECT_EQ(StringHelper::replaceAll(text, "", "x"), 0u);
    EXPECT_EQ(text, "abc");
}

TEST(StringHelper, TrimEndsCutsBothEnds) {
    struct Case {
        std::string text;
        uint64_t n;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"'a'", 1, "a"},
        {"abc", 1, "b"},
        {"ab", 1, ""},
        {"a", 1, ""},
        {"{x y}", 1, "x y"},
        {"\"\"\"doc\"\"\"", 3, "doc"},
        {"abcd", 3, "d"}, // between n and 2n - 1 bytes: the part from n
        {"abcde", 3, "de"},
        {"abc", 3, ""},
        {"abc", 0, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::trimEnds(c.text, c.n), c.expected) << c.text << " n=" << c.n;
    EXPECT_THROW(StringHelper::trimEnds("", 1), std::out_of_range);
    EXPECT_THROW(StringHelper::trimEnds("ab", 3), std::out_of_range);
}

TEST(StringHelper, DropFirstAndItsAlias) {
    EXPECT_EQ(StringHelper::dropFirst(".case", 1), "case");
    EXPECT_EQ(StringHelper::dropFirst("abc", 3), "");
    EXPECT_EQ(StringHelper::dropFirst("abc", 0), "abc");
    EXPECT_THROW(StringHelper::dropFirst("abc", 4), std::out_of_range);
    EXPECT_EQ(StringHelper::trimStart(".case", 1), "case");
    EXPECT_THROW(StringHelper::trimStart("", 1), std::out_of_range);
}

TEST(StringHelper, Truncate) {
    struct Case {
        std::string text;
        uint64_t maxLength;
        bool withEllipsis;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"abc", 5, true, "abc"},
        {"abcd", 5, false, "abcd"},
        {"abcde", 5, true, "ab..."}, // exactly maxLength is shortened too
        {"abcde", 5, false, "abcde"},
        {"abcdefgh", 5, true, "ab..."},
        {"abcdefgh", 5, false, "abcde"},
        {"abcdef", 3, true, "..."},
        {"abc", 2, true, "abc..."}, // below 3: the whole text and the ellipsis
        {"abc", 0, true, "abc..."},
        {"abc", 0, false, ""},
        {"", 0, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::truncate(c.text, c.maxLength, c.withEllipsis), c.expected)
            << c.text << " " << c.maxLength << " " << c.withEllipsis;
}

TEST(StringHelper, CaseOperationsTouchAsciiLettersOnly) {
    const std::string text = "aB1_\xc3\x89z";
    EXPECT_EQ(StringHelper::toLower(text), "ab1_\xc3\x89z");
    EXPECT_EQ(StringHelper::lowercase(text), "ab1_\xc3\x89z");
    EXPECT_EQ(StringHelper::toUpper(text), "AB1_\xc3\x89Z");
    EXPECT_EQ(StringHelper::lowerFirst("ABC"), "aBC");
    EXPECT_EQ(StringHelper::upperFirst("abc"), "Abc");
    EXPECT_EQ(StringHelper::upperFirst("\xc3\xa9t"), "\xc3\xa9t");
    for (auto op :
         {&StringHelper::toLower, &StringHelper::toUpper, &StringHelper::lowerFirst, &StringHelper::upperFirst})
        EXPECT_EQ(op(""), "");
}

TEST(StringHelper, SnakeCase) {
    struct Case {
        std::string text;
        int letterCase;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"CamelCase", 1, "CAMEL_CASE"},
        {"XMLReader", 1, "XML_READER"},
        {"Vec3", 1, "VEC_3"},
        {"my_Value", 1, "MY_VALUE"},
        {"URLs", 1, "URLS"}, // the byte before last never looks at the last byte
        {"ABc", 1, "ABC"},
        {"ABCde", 1, "AB_CDE"},
        {"myValue2", 1, "MY_VALUE_2"},
        {"CamelCase", 2, "camel_case"},
        {"CamelCase", 0, "Camel_Case"},
        {"CamelCase", 7, "Camel_Case"},
        {"a1b2", 0, "a_1b_2"},
        {"", 1, ""},
        {"A", 1, "A"},
        {"lower", 1, "LOWER"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::snakeCase(c.text, c.letterCase), c.expected) << c.text << " " << c.letterCase;
}

TEST(StringHelper, CountAndPrefixLines) {
    struct Case {
        std::string text;
        int64_t lines;
        std::string prefixed;
    };
    const std::vector<Case> cases = {
        {"", 0, ""},
        {"a", 1, "> a\n"},
        {"a\n", 1, "> a\n"},
        {"a\nb", 2, "> a\n> b\n"},
        {"\n", 1, "> \n"},
        {"\n\n", 2, "> \n> \n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringHelper::countLines(c.text), c.lines) << c.text;
        EXPECT_EQ(StringHelper::prefixLines(c.text, "> "), c.prefixed) << c.text;
    }
}

TEST(StringHelper, DotIndent) {
    EXPECT_EQ(StringHelper::dotIndent(0, "x"), "x");
    EXPECT_EQ(StringHelper::dotIndent(1, "x"), "x");
    EXPECT_EQ(StringHelper::dotIndent(3, "x"), "..x");
}

TEST(StringHelper, PairForms) {
    EXPECT_EQ(StringHelper::valueDescription("true", "bool"), "true:bool");
    EXPECT_EQ(StringHelper::fieldAssignment("count", "3"), "count=3");
    EXPECT_EQ(StringHelper::mapEntryRepresentation("'k'", "1"), "'k': 1");
    EXPECT_EQ(StringHelper::optionalRepresentation("5"), "Optional(5)");
    EXPECT_EQ(StringHelper::valueDescription("", ""), ":");
}

TEST(StringHelper, DoubleText) {
    struct Case {
        double x;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {3.0, "3.0"},
        {-2.0, "-2.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1e20, "100000000000000000000.0"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {3.14159265, "3.14159"},
        {1e-7, "1e-07"},
        {1234567.5, "1.23457e+06"},
        {-0.25, "-0.25"},
        {kNaN, "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringHelper::doubleText(c.x), c.expected);
        EXPECT_EQ(StringHelper::doubleRepresentation(c.x), c.expected);
    }
}

TEST(StringHelper, DoubleTextOfLargeIntegralValueIsFixed) {
    const std::string text = StringHelper::doubleText(1e300);
    ASSERT_EQ(text.size(), 303u); // 301 digits, the point and a zero
    EXPECT_EQ(text.substr(0, 19), "1000000000000000052");
    EXPECT_EQ(text.substr(301), ".0");
}

TEST(StringHelper, FloatTextWidensFirst) {
    struct Case {
        float x;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {2.0f, "2.0"},
        {0.1f, "0.1"},
        {-0.0f, "-0.0"},
        {1e-7f, "1e-07"},
        {1.5f, "1.5"},
        {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440.0"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringHelper::floatText(c.x), c.expected);
        EXPECT_EQ(StringHelper::floatRepresentation(c.x), c.expected);
    }
}

TEST(StringHelper, Literals) {
    EXPECT_EQ(StringHelper::floatLiteral(0.1f), "0.100000");
    EXPECT_EQ(StringHelper::floatLiteral(-2.5f), "-2.500000");
    EXPECT_EQ(StringHelper::floatLiteral(3.0f), "3.000000");
    EXPECT_EQ(StringHelper::doubleLiteral(1.5), "1.500000000000000");
    EXPECT_EQ(StringHelper::doubleLiteral(0.1), "0.100000000000000");
    EXPECT_EQ(StringHelper::doubleLiteral(-1e-16), "-0.000000000000000");
}

TEST(StringHelper, ByteSizeText) {
    struct Case {
        uint64_t size;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, "0 Byte "},
        {1023, "1023 Byte "},
        {1024, "1 KB"},
        {2047, "1 KB"},
        {1048575, "1023 KB"},
        {1048576, "1 MB"},
        {5 * 1048576 + 1, "5 MB"},
        {std::numeric_limits<uint64_t>::max(), "17592186044415 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::byteSizeText(c.size), c.expected) << c.size;
}

TEST(StringHelper, DurationText) {
    struct Case {
        double seconds;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {12.5, "12.50 sec"},
        {0.25, "250 ms"},
        {0.0005, "500 us"},
        {0.001, "1000 us"},
        {2.5e-7, "250 ns"},
        {5e-12, "5.00 ps"},
        {0.0, "0.00 ps"},
        // Outside the five ranges; texts of this implementation's choosing.
        {1.0, "1.00 sec"},
        {1e-9, "1 ns"},
        {-1.0, "0 "},
        {kNaN, "0 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::durationText(c.seconds), c.expected) << c.seconds;
}

TEST(StringHelper, BytesRoundTrip) {
    const std::string text("a\0\xff\x80z", 5);
    const std::vector<uint8_t> bytes = {'a', 0, 0xff, 0x80, 'z'};
    EXPECT_EQ(StringHelper::toBytes(text), bytes);
    EXPECT_EQ(StringHelper::fromBytes(bytes), text);
    EXPECT_TRUE(StringHelper::toBytes("").empty());
    EXPECT_EQ(StringHelper::fromBytes({}), "");
}

TEST(StringHelper, FormatAsUUId) {
    struct Case {
        std::string hex, expected;
    };
    const std::vector<Case> cases = {
        {"0123456789abcdef0123456789abcdef", "01234567-89ab-cdef-0123-456789abcdef"},
        {"01234567890123456789", "01234567-8901-2345-6789-"},
        {"0123456789abcdef0123456789abcdefXY", "01234567-89ab-cdef-0123-456789abcdefXY"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::formatAsUUId(c.hex), c.expected);
    EXPECT_THROW(StringHelper::formatAsUUId("0123456789012345678"), std::out_of_range);
    EXPECT_THROW(StringHelper::formatAsUUId(""), std::out_of_range);
}

TEST(StringHelper, EmbedLayout) {
    struct Case {
        std::string name;
        Korvid::Blob bytes;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"icon", {0x01, 0xab}, "static unsigned char const icon_data[] = {\n 0x01, 0xab\n};\n"},
        {"e", {}, "static unsigned char const e_data[] = {\n};\n"},
        {"one", {0x00}, "static unsigned char const one_data[] = {\n 0x00\n};\n"},
        {"d",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         "static unsigned char const d_data[] = {\n"
         " 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b\n};\n"},
        {"d",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xff},
         "static unsigned char const d_data[] = {\n"
         " 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b,\n"
         " 0xff\n};\n"},
        {"not a name", {0x10}, "static unsigned char const not a name_data[] = {\n 0x10\n};\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::embed(c.name, c.bytes), c.expected) << c.name << " " << c.bytes.size();
}

TEST(StringHelper, ToPath) {
    const auto path = StringHelper::toPath("dir/sub/file.ktl");
    EXPECT_EQ(path.string(), "dir/sub/file.ktl");
    EXPECT_EQ(path.filename().string(), "file.ktl");
}

} // namespace KORVID_UNITY_ID

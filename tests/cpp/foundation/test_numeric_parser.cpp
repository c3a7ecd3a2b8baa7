/*
 * Pins down how text becomes numbers and how failures are told. The tryParse functions return an
 * empty optional on failure, the parse functions throw an error carrying the caller's component
 * and function, and the narrow functions apply the same range limits to a number already at hand.
 * Tables list input and outcome, with the values on either side of a limit next to each other. The
 * last test fixes what the calls leave in errno, which callers can observe.
 */
#include "Korvid_NumericParser.h"
#include "Korvid_NumericParserErrors.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using Korvid::NumericParser;

namespace {

// One input with its outcome; nullopt stands for a refusal, so a parsed zero and a failure remain
// distinct.
template <typename T>
struct TryCase {
    std::string text;
    std::optional<T> expected;
};

// Taking a plain function pointer also fixes the signature: a parser with another return type
// would not compile here. Comparison is by ==, so NaN can't be put in a table and is tested
// separately.
template <typename T>
void checkTry(std::optional<T> (*parse)(const std::string&), const std::vector<TryCase<T>>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.text), c.expected) << "text: \"" << c.text << "\"";
}

// Handed to the throwing functions as the place to blame. The component comes back as a field of
// the error, while the function name appears in brackets at the end of the message.
const std::string kComponent = "Korvid.Tester";
const std::string kFunction = "decode";

} // namespace

TEST(NumericParser, TryParseBoolIsExact) {
    // Unlike the numeric parsers, this one skips no white space and tolerates nothing after the
    // word; case counts as well.
    checkTry<bool>(&NumericParser::tryParseBool, {{"true", true},
                                                  {"false", false},
                                                  {"True", std::nullopt},
                                                  {"TRUE", std::nullopt},
                                                  {"1", std::nullopt},
                                                  {"", std::nullopt},
                                                  {" true", std::nullopt},
                                                  {"true ", std::nullopt}});
}

TEST(NumericParser, TryParseUnsigned) {
    // Leading white space and a plus are accepted, and parsing stops at the first character that
    // is not a digit, so 7abc is 7. A minus is refused even for -0, wherever the white space puts
    // it, and a lone plus has no digits to read.
    checkTry<uint8_t>(&NumericParser::tryParseUInt8, {{"255", 255},
                                                      {"0", 0},
                                                      {"256", std::nullopt},
                                                      {"-0", std::nullopt},
                                                      {"-1", std::nullopt},
                                                      {"+7", 7},
                                                      {" 7", 7},
                                                      {"\t\n7", 7},
                                                      {"7abc", 7},
                                                      {"abc", std::nullopt},
                                                      {"", std::nullopt},
                                                      {" -1", std::nullopt},
                                                      {"\t-0", std::nullopt},
                                                      {"+", std::nullopt}});
    // 65535 is the largest 16-bit value; one more must be refused, not wrapped to 0.
    checkTry<uint16_t>(&NumericParser::tryParseUInt16, {{"65535", 65535}, {"65536", std::nullopt}});
    checkTry<uint32_t>(&NumericParser::tryParseUInt32,
                       {{"4294967295", 4294967295u}, {"4294967296", std::nullopt}, {" -1", std::nullopt}});
    // The limit is 2^64 - 1. No wider integer is at hand to catch the next value, so overflow must
    // be noticed during the conversion itself.
    checkTry<uint64_t>(&NumericParser::tryParseUInt64,
                       {{"18446744073709551615", std::numeric_limits<uint64_t>::max()},
                        {"18446744073709551616", std::nullopt},
                        {"99999999999999999999999", std::nullopt},
                        // A minus after white space: strtoull would wrap it modulo 2^64.
                        {" -1", std::nullopt},
                        {"\n -2", std::nullopt},
                        {" +2", 2},
                        {"-1", std::nullopt},
                        {"0", 0}});
}

TEST(NumericParser, TryParseSigned) {
    // The range is lopsided: -128 fits but 128 doesn't. Numbers are read in base ten, which is why
    // 0x10 yields the 0 before the x.
    checkTry<int8_t>(&NumericParser::tryParseInt8, {{"-128", -128},
                                                    {"127", 127},
                                                    {"-129", std::nullopt},
                                                    {"128", std::nullopt},
                                                    {"0x10", 0}, // stops at the x
                                                    {" -5", -5},
                                                    {"+5", 5},
                                                    {"-", std::nullopt},
                                                    {"", std::nullopt}});
    checkTry<int16_t>(&NumericParser::tryParseInt16,
                      {{"-32768", -32768}, {"32767", 32767}, {"-32769", std::nullopt}, {"32768", std::nullopt}});
    // Each limit is paired with its neighbour outside the range, so a check that is off by one at
    // either end shows up.
    checkTry<int32_t>(&NumericParser::tryParseInt32, {{"-2147483648", std::numeric_limits<int32_t>::min()},
                                                      {"2147483647", 2147483647},
                                                      {"-2147483649", std::nullopt},
                                                      {"2147483648", std::nullopt}});
    // The minimum has no positive counterpart in the type, so a parser that read the digits first
    // and negated afterwards would fail on it. Trailing text is ignored at this width too.
    checkTry<int64_t>(&NumericParser::tryParseInt64, {{"-9223372036854775808", std::numeric_limits<int64_t>::min()},
                                                      {"9223372036854775807", std::numeric_limits<int64_t>::max()},
                                                      {"9223372036854775808", std::nullopt},
                                                      {"-9223372036854775809", std::nullopt},
                                                      {"12x", 12}});
}

TEST(NumericParser, TryParseDouble) {
    // A result is refused when it overflows or when a nonzero text rounds to zero; subnormals are
    // kept. The smallest is about 4.94e-324, so 2e-324, less than half of it, rounds to zero and
    // fails. Hexadecimal form is read, with 0x1p4 being 1 * 2^4 = 16, and a comma ends the number,
    // so 1,5 is 1.
    checkTry<double>(&NumericParser::tryParseDouble, {{"1e308", 1e308},
                                                      {"1e309", std::nullopt},  // overflow
                                                      // Inexact below the normal range: the nearest subnormal.
                                                      {"1e-320", 1e-320},
                                                      {"-1e-310", -1e-310},
                                                      {"5e-324", std::numeric_limits<double>::denorm_min()},
                                                      {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
                                                      {"2.2250738585072011e-308", 2.2250738585072011e-308},
                                                      {"1e-400", std::nullopt},  // underflow to zero
                                                      {"-1e-400", std::nullopt},
                                                      {"2e-324", std::nullopt},  // rounds to zero
                                                      {"0e-400", 0.0},           // zero is exact
                                                      {"0x1p4", 16.0},
                                                      {"1,5", 1.0},
                                                      {" -2.5e3", -2500.0},
                                                      {"inf", std::numeric_limits<double>::infinity()},
                                                      {"-Infinity", -std::numeric_limits<double>::infinity()},
                                                      {"", std::nullopt},
                                                      {"x1", std::nullopt}});
    // NaN differs from itself, so it is tested with isnan; the value is fetched only once it is
    // known to be there.
    const auto nan = NumericParser::tryParseDouble("NaN");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
}

TEST(NumericParser, TryParseFloatRange) {
    const float largest = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    // The upper limit is applied to the double before it is rounded. 3.40282346638529e38 would
    // round to the largest float, yet it exceeds that float and is refused. At the lower end the
    // rule is looser: 1e-50 is a valid double and becomes 0.0f without failing. Infinity passes,
    // although it is larger than the limit.
    checkTry<float>(&NumericParser::tryParseFloat, {{"3.4028234663852886e38", largest},
                                                    {"-3.4028234663852886e38", -largest},
                                                    {"3.40282346638529e38", std::nullopt},
                                                    {"3.5e38", std::nullopt},
                                                    {"-3.5e38", std::nullopt},
                                                    {"inf", inf},
                                                    {"-inf", -inf},
                                                    {"1e-50", 0.0f}, // a normal double that rounds to zero
                                                    {"1.40129846e-45", std::numeric_limits<float>::denorm_min()},
                                                    {"1e-40", 1e-40f},
                                                    {"1e-320", 0.0f}, // a subnormal double, zero as a float
                                                    {"0.5", 0.5f},
                                                    {"1e309", std::nullopt},
                                                    {"abc", std::nullopt}});
    const auto nan = NumericParser::tryParseFloat("nan");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
}

// Success through the throwing functions gives the values the tryParse functions give, including
// the leniency for white space, a plus and trailing text. Component and function matter only on
// failure.
TEST(NumericParser, ParseReturnsValues) {
    EXPECT_EQ(NumericParser::parseUInt8(kComponent, kFunction, "255"), 255);
    EXPECT_EQ(NumericParser::parseUInt16(kComponent, kFunction, "65535"), 65535);
    EXPECT_EQ(NumericParser::parseUInt32(kComponent, kFunction, " +42"), 42u);
    EXPECT_EQ(NumericParser::parseUInt64(kComponent, kFunction, "18446744073709551615"),
              std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(NumericParser::parseInt8(kComponent, kFunction, "-128"), -128);
    EXPECT_EQ(NumericParser::parseInt16(kComponent, kFunction, "-32768"), -32768);
    EXPECT_EQ(NumericParser::parseInt32(kComponent, kFunction, "7abc"), 7);
    EXPECT_EQ(NumericParser::parseInt64(kComponent, kFunction, "-9223372036854775808"),
              std::numeric_limits<int64_t>::min());
    EXPECT_EQ(NumericParser::parseFloat(kComponent, kFunction, "0.25"), 0.25f);
    EXPECT_TRUE(std::isinf(NumericParser::parseFloat(kComponent, kFunction, "-inf")));
    // 1 * 2^-2 is 0.25, which is exact in binary, so plain equality holds.
    EXPECT_EQ(NumericParser::parseDouble(kComponent, kFunction, "0x1p-2"), 0.25);
    // The smallest subnormals are values here as well and must not be reported as underflow.
    EXPECT_EQ(NumericParser::parseDouble(kComponent, kFunction, "5e-324"), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(NumericParser::parseFloat(kComponent, kFunction, "1.40129846e-45"),
              std::numeric_limits<float>::denorm_min());
}

// Fixes code and wording for each way to fail. Code 0 is text that is no unsigned integer, 1 no
// signed integer, 2 no real, and 10 a number that was read but lies outside the target type.
TEST(NumericParser, ErrorsPerKind) {
    struct Case {
        const char* label;
        // Deferred, so that the error is raised inside the loop, under the trace of its own label.
        std::function<void()> call;
        int64_t code;
        std::string message;
    };
    const std::string& c = kComponent;
    const std::string& f = kFunction;
    // Which code applies depends on the wider type read first. 300 is a fine 64-bit number, so
    // uint8_t reports a range error, but 2^64 can't be read at all and gets code 0. In the same
    // way 1e39 is a double beyond float and gives 10, while 1e309 overflows double and gives 2.
    // Parsing errors quote the text as it came, with its space or plus; narrowing errors print the
    // number, for doubles in full with six decimals.
    const std::vector<Case> cases = {
        {"uint8 abc", [&] { NumericParser::parseUInt8(c, f, "abc"); }, 0, "abc is not in a unsigned integer [decode]."},
        {"uint8 300", [&] { NumericParser::parseUInt8(c, f, "300"); }, 10,
         "300 is not in the range of uint8_t [decode]."},
        {"uint8 -1", [&] { NumericParser::parseUInt8(c, f, "-1"); }, 0, "-1 is not in a unsigned integer [decode]."},
        {"uint8 ' -1'", [&] { NumericParser::parseUInt8(c, f, " -1"); }, 0,
         " -1 is not in a unsigned integer [decode]."},
        {"uint64 ' -1'", [&] { NumericParser::parseUInt64(c, f, " -1"); }, 0,
         " -1 is not in a unsigned integer [decode]."},
        {"uint16 70000", [&] { NumericParser::parseUInt16(c, f, "70000"); }, 10,
         "70000 is not in the range of uint16_t [decode]."},
        {"uint32 2^32", [&] { NumericParser::parseUInt32(c, f, "4294967296"); }, 10,
         "4294967296 is not in the range of uint32_t [decode]."},
        {"uint32 empty", [&] { NumericParser::parseUInt32(c, f, ""); }, 0, " is not in a unsigned integer [decode]."},
        {"uint64 2^64", [&] { NumericParser::parseUInt64(c, f, "18446744073709551616"); }, 0,
         "18446744073709551616 is not in a unsigned integer [decode]."},
        {"int8 x", [&] { NumericParser::parseInt8(c, f, "x"); }, 1, "x is not in a integer [decode]."},
        {"int8 -129", [&] { NumericParser::parseInt8(c, f, "-129"); }, 10,
         "-129 is not in the range of int8_t [decode]."},
        {"int16 40000", [&] { NumericParser::parseInt16(c, f, "40000"); }, 10,
         "40000 is not in the range of int16_t [decode]."},
        {"int32 x", [&] { NumericParser::parseInt32(c, f, "x"); }, 1, "x is not in a integer [decode]."},
        {"int32 2^31", [&] { NumericParser::parseInt32(c, f, "+2147483648"); }, 10,
         "+2147483648 is not in the range of int32_t [decode]."},
        {"int64 2^63", [&] { NumericParser::parseInt64(c, f, "9223372036854775808"); }, 1,
         "9223372036854775808 is not in a integer [decode]."},
        {"float abc", [&] { NumericParser::parseFloat(c, f, "abc"); }, 2, "abc is not in a real [decode]."},
        {"float 1e39", [&] { NumericParser::parseFloat(c, f, "1e39"); }, 10,
         "1e39 is not in the range of float [decode]."},
        {"float 1e309", [&] { NumericParser::parseFloat(c, f, "1e309"); }, 2, "1e309 is not in a real [decode]."},
        {"double 1e-400", [&] { NumericParser::parseDouble(c, f, "1e-400"); }, 2, "1e-400 is not in a real [decode]."},
        {"float 1e-400", [&] { NumericParser::parseFloat(c, f, "1e-400"); }, 2, "1e-400 is not in a real [decode]."},
        {"double empty", [&] { NumericParser::parseDouble(c, f, ""); }, 2, " is not in a real [decode]."},
        {"narrowUInt8 256", [&] { NumericParser::narrowUInt8(c, f, 256); }, 10,
         "256 is not in the range of uint8_t [decode]."},
        {"narrowUInt16 max", [&] { NumericParser::narrowUInt16(c, f, std::numeric_limits<uint64_t>::max()); }, 10,
         "18446744073709551615 is not in the range of uint16_t [decode]."},
        {"narrowUInt32 2^32", [&] { NumericParser::narrowUInt32(c, f, 4294967296u); }, 10,
         "4294967296 is not in the range of uint32_t [decode]."},
        {"narrowInt8 -200", [&] { NumericParser::narrowInt8(c, f, -200); }, 10,
         "-200 is not in the range of int8_t [decode]."},
        {"narrowInt16 32768", [&] { NumericParser::narrowInt16(c, f, 32768); }, 10,
         "32768 is not in the range of int16_t [decode]."},
        {"narrowInt32 min", [&] { NumericParser::narrowInt32(c, f, std::numeric_limits<int64_t>::min()); }, 10,
         "-9223372036854775808 is not in the range of int32_t [decode]."},
        {"narrowFloat 1e39", [&] { NumericParser::narrowFloat(c, f, 1e39); }, 10,
         "999999999999999939709166371603178586112.000000 is not in the range of float [decode]."},
        {"narrowFloat -3.5e38", [&] { NumericParser::narrowFloat(c, f, -3.5e38); }, 10,
         "-350000000000000001565567347835409530880.000000 is not in the range of float [decode]."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        // Component and domain are the same for all rows; code and message come from the row.
        KorvidTest::expectError(KorvidTest::caught(test.call), kComponent, "NumericParserErrors", test.code,
                                test.message);
    }
}

// The limits themselves are inside the range, and the result must be the same number in the
// smaller type.
TEST(NumericParser, NarrowInsideLimits) {
    const std::string& c = kComponent;
    const std::string& f = kFunction;
    EXPECT_EQ(NumericParser::narrowUInt8(c, f, 255), 255);
    EXPECT_EQ(NumericParser::narrowUInt16(c, f, 65535), 65535);
    EXPECT_EQ(NumericParser::narrowUInt32(c, f, 4294967295u), 4294967295u);
    EXPECT_EQ(NumericParser::narrowInt8(c, f, -128), -128);
    EXPECT_EQ(NumericParser::narrowInt16(c, f, 32767), 32767);
    // The LL suffix keeps the literal 64 bits wide before it is narrowed.
    EXPECT_EQ(NumericParser::narrowInt32(c, f, -2147483648LL), std::numeric_limits<int32_t>::min());
    // Every float is exactly representable as a double, so this is the limit itself with no
    // rounding.
    const double largest = std::numeric_limits<float>::max();
    EXPECT_EQ(NumericParser::narrowFloat(c, f, largest), std::numeric_limits<float>::max());
    EXPECT_EQ(NumericParser::narrowFloat(c, f, -largest), -std::numeric_limits<float>::max());
    // Losing precision is no error: 0.1 as a double is rounded to the nearest float, and only the
    // magnitude is checked.
    EXPECT_EQ(NumericParser::narrowFloat(c, f, 0.1), 0.1f);
    // Infinity is exempt from the limit and stays infinite; NaN passes through likewise.
    EXPECT_TRUE(std::isinf(NumericParser::narrowFloat(c, f, std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(NumericParser::narrowFloat(c, f, std::numeric_limits<double>::quiet_NaN())));
    // Just above the largest float: it would round down to it, but lies outside the limit.
    EXPECT_THROW(NumericParser::narrowFloat(c, f, std::nextafter(largest, 1e39)), Korvid::Error);
}

TEST(NumericParser, KeepsErrnoUnlessRangeError) {
    // EINTR serves as a marker: none of these conversions sets it, so finding it afterwards shows
    // that errno was left or put back as it was.
    errno = EINTR;
    EXPECT_EQ(NumericParser::tryParseUInt8("7"), 7);
    EXPECT_EQ(errno, EINTR);
    // Text without digits is a failure but no range error, so the marker survives.
    EXPECT_EQ(NumericParser::tryParseInt32("abc"), std::nullopt);
    EXPECT_EQ(errno, EINTR);
    EXPECT_EQ(NumericParser::tryParseDouble("2.5"), 2.5);
    EXPECT_EQ(errno, EINTR);
    EXPECT_EQ(NumericParser::tryParseDouble("1e309"), std::nullopt);
    // Overflow does replace the marker, which lets a caller tell a number out of range from text
    // that is no number, though both return nullopt.
    EXPECT_EQ(errno, ERANGE);
    // A subnormal is a value: no range error is left behind.
    errno = EINTR;
    EXPECT_EQ(NumericParser::tryParseDouble("1e-310"), 1e-310);
    EXPECT_EQ(errno, EINTR);
    // Set afresh so that the ERANGE expected below can only come from the next call.
    errno = EINTR;
    // Twenty nines is about 1e20, above the 64-bit limit of about 1.8e19.
    EXPECT_EQ(NumericParser::tryParseUInt64("99999999999999999999"), std::nullopt);
    EXPECT_EQ(errno, ERANGE);
    // errno outlives the test, so it is cleared for whatever runs next on this thread.
    errno = 0;
}

} // namespace KORVID_UNITY_ID

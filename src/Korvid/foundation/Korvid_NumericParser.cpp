/*
 * Reads bool, integer and real values from text and narrows wide numbers to smaller types. Numeric
 * text is first converted to the widest type of its kind through strtoull, strtoll or strtod, and
 * a smaller target is then reached by a range check. The tryParse methods answer failure with an
 * empty optional, while the parse and narrow methods throw an error carrying the caller's
 * component and function. The conversions accept leading white space and stop at the first
 * character that does not belong to the number.
 */
#include "Korvid_NumericParser.h"

#include "Korvid_NumericParserErrors.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Korvid {

namespace {

// The largest float, as a double. A double is compared against it before
// rounding, so a value just above it is refused even if it would round down.
constexpr double kFloatLimit = 3.4028234663852886e38;
// Stops the build if the literal and the platform's largest float ever differ.
static_assert(kFloatLimit == static_cast<double>(std::numeric_limits<float>::max()));

// Keeps the caller's errno unless the conversion reports a range error.
class ErrnoGuard {
public:
    // The strto functions set errno on a range error but do not clear it on success, so an old
    // ERANGE would be mistaken for a new one.
    ErrnoGuard() : _saved(errno) { errno = 0; }
    ~ErrnoGuard() {
        if (errno != ERANGE)
            errno = _saved;
    }
    // A copy would restore errno a second time, so copying is ruled out.
    ErrnoGuard(const ErrnoGuard&) = delete;
    ErrnoGuard& operator=(const ErrnoGuard&) = delete;

private:
    int _saved;
};

// strtoull accepts a minus after white space and negates the value modulo
// 2^64: a minus where it would read one is refused.
std::optional<uint64_t> convertUnsigned(const std::string& text) {
    // These six characters are the white space strtoull skips in the C locale, so the character
    // found is the one it would read as a sign. Without the test, " -1" would come back as
    // 18446744073709551615. "-0" is refused as well.
    const auto sign = text.find_first_not_of(" \t\n\v\f\r");
    if (sign != std::string::npos && text[sign] == '-')
        return std::nullopt;
    ErrnoGuard guard;
    const char* begin = text.c_str();
    char* end = nullptr;
    const unsigned long long value = std::strtoull(begin, &end, 10);
    // An end that has not moved means no digits were read, as for "" or "abc". ERANGE marks a
    // number too large for 64 bits, such as 18446744073709551616, for which strtoull returns its
    // maximum.
    if (end == begin || errno == ERANGE)
        return std::nullopt;
    return static_cast<uint64_t>(value);
}

// A minus is legitimate here, so no sign test is needed. Numbers beyond 64 bits, such as
// 9223372036854775808, are clamped by strtoll with ERANGE set and therefore refused.
std::optional<int64_t> convertSigned(const std::string& text) {
    ErrnoGuard guard;
    const char* begin = text.c_str();
    char* end = nullptr;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE)
        return std::nullopt;
    return static_cast<int64_t>(value);
}

// Whether a result strtod flags as out of range is a value all the same:
// it flags an overflow (an infinity) and an underflow to zero, but also
// every inexact result below the smallest normal double, which is the
// nearest subnormal and reads back as itself.
bool isNonzeroTiny(double value) {
    // The bound includes the smallest normal double itself, since a result just below it can round
    // up to it and still be flagged.
    return value != 0.0 && std::isfinite(value) && std::fabs(value) <= std::numeric_limits<double>::min();
}

// strtod also reads "inf" and "nan"; neither is a range error, so both come through as values.
std::optional<double> convertReal(const std::string& text) {
    ErrnoGuard guard;
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin)
        return std::nullopt;
    if (errno == ERANGE) {
        // "1e400" overflows to infinity and "1e-400" underflows to zero, and both are refused;
        // "1e-310" is subnormal and kept.
        if (!isNonzeroTiny(value))
            return std::nullopt;
        // Clearing ERANGE lets the guard restore the caller's errno, since the conversion counts
        // as a success.
        errno = 0;
    }
    return value;
}

template <typename T>
std::optional<T> narrowUnsigned(uint64_t value) {
    // The test must precede the cast, which would wrap silently: 300 cast to uint8_t is 44.
    if (value > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(value);
}

template <typename T>
std::optional<T> narrowSigned(int64_t value) {
    // Both ends of the range are allowed: for int8_t, -128 and 127 pass, while 128 is refused.
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(value);
}

std::optional<float> narrowReal(double value) {
    // NaN fails every comparison and infinity lies beyond the limit, so both are let through
    // explicitly; float can represent them. 1e39 is refused, while a value too small for float,
    // such as 1e-50, passes and rounds to zero.
    if (std::isnan(value) || std::isinf(value) || (value >= -kFloatLimit && value <= kFloatLimit))
        return static_cast<float>(value);
    return std::nullopt;
}

// Merges both failures into an empty result: for uint8_t, "abc" and "300" look the same to the
// caller.
template <typename T>
std::optional<T> tryUnsigned(const std::string& text) {
    const auto value = convertUnsigned(text);
    return value ? narrowUnsigned<T>(*value) : std::nullopt;
}

template <typename T>
std::optional<T> trySigned(const std::string& text) {
    const auto value = convertSigned(text);
    return value ? narrowSigned<T>(*value) : std::nullopt;
}

// Keeps the two failures apart: for uint8_t, "abc" is not an unsigned integer and "300" is not in
// range. A number too large for 64 bits already fails the conversion, so it is reported as the
// first kind.
template <typename T>
T parseUnsigned(const std::string& component, const std::string& function, const std::string& text,
                const char* typeName) {
    const auto value = convertUnsigned(text);
    if (!value)
        throw NumericParserErrors::notUnsignedInteger(component, function, text);
    const auto narrowed = narrowUnsigned<T>(*value);
    if (!narrowed)
        throw NumericParserErrors::notInRange(component, function, text, typeName);
    return *narrowed;
}

// The signed twin: for int8_t, "200" converts and is then reported as out of range, while "abc" is
// reported as no integer.
template <typename T>
T parseSigned(const std::string& component, const std::string& function, const std::string& text,
              const char* typeName) {
    const auto value = convertSigned(text);
    if (!value)
        throw NumericParserErrors::notInteger(component, function, text);
    const auto narrowed = narrowSigned<T>(*value);
    if (!narrowed)
        throw NumericParserErrors::notInRange(component, function, text, typeName);
    return *narrowed;
}

// For a value that is already a number; its decimal text is built for the error only when the
// range check fails.
template <typename T>
T checkUnsigned(const std::string& component, const std::string& function, uint64_t value, const char* typeName) {
    const auto narrowed = narrowUnsigned<T>(value);
    if (!narrowed)
        throw NumericParserErrors::notInRange(component, function, std::to_string(value), typeName);
    return *narrowed;
}

template <typename T>
T checkSigned(const std::string& component, const std::string& function, int64_t value, const char* typeName) {
    const auto narrowed = narrowSigned<T>(value);
    if (!narrowed)
        throw NumericParserErrors::notInRange(component, function, std::to_string(value), typeName);
    return *narrowed;
}

// "%f" of a double takes at most 317 characters (a sign, 309 digits, the
// point and six decimals).
std::string fixedText(double value) {
    char buffer[400];
    // The returned size leaves out the terminator, and the buffer exceeds the longest text, so
    // nothing is cut off.
    const int size = std::snprintf(buffer, sizeof buffer, "%f", value);
    return std::string(buffer, static_cast<std::size_t>(size));
}

} // namespace

// Exact match in lower case: "True", "1" and " true" give an empty result, unlike the numeric
// methods, which skip leading white space.
std::optional<bool> NumericParser::tryParseBool(const std::string& text) {
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return std::nullopt;
}

std::optional<uint8_t> NumericParser::tryParseUInt8(const std::string& text) { return tryUnsigned<uint8_t>(text); }
std::optional<uint16_t> NumericParser::tryParseUInt16(const std::string& text) { return tryUnsigned<uint16_t>(text); }
std::optional<uint32_t> NumericParser::tryParseUInt32(const std::string& text) { return tryUnsigned<uint32_t>(text); }
// Already the widest unsigned type, so there is nothing to narrow.
std::optional<uint64_t> NumericParser::tryParseUInt64(const std::string& text) { return convertUnsigned(text); }
std::optional<int8_t> NumericParser::tryParseInt8(const std::string& text) { return trySigned<int8_t>(text); }
std::optional<int16_t> NumericParser::tryParseInt16(const std::string& text) { return trySigned<int16_t>(text); }
std::optional<int32_t> NumericParser::tryParseInt32(const std::string& text) { return trySigned<int32_t>(text); }
std::optional<int64_t> NumericParser::tryParseInt64(const std::string& text) { return convertSigned(text); }

// Goes through double first, so "1e39" converts and is then refused by the float limit, while
// "inf" is kept.
std::optional<float> NumericParser::tryParseFloat(const std::string& text) {
    const auto value = convertReal(text);
    return value ? narrowReal(*value) : std::nullopt;
}

std::optional<double> NumericParser::tryParseDouble(const std::string& text) { return convertReal(text); }

// The type name passed along serves the out-of-range message alone; the template argument sets the
// actual range.
uint8_t NumericParser::parseUInt8(const std::string& component, const std::string& function,
                                  const std::string& text) {
    return parseUnsigned<uint8_t>(component, function, text, "uint8_t");
}

uint16_t NumericParser::parseUInt16(const std::string& component, const std::string& function,
                                    const std::string& text) {
    return parseUnsigned<uint16_t>(component, function, text, "uint16_t");
}

uint32_t NumericParser::parseUInt32(const std::string& component, const std::string& function,
                                    const std::string& text) {
    return parseUnsigned<uint32_t>(component, function, text, "uint32_t");
}

// Without a narrowing step there is a single kind of failure: text beyond 64 bits is reported as
// no unsigned integer, not as out of range.
uint64_t NumericParser::parseUInt64(const std::string& component, const std::string& function,
                                    const std::string& text) {
    const auto value = convertUnsigned(text);
    if (!value)
        throw NumericParserErrors::notUnsignedInteger(component, function, text);
    return *value;
}

int8_t NumericParser::parseInt8(const std::string& component, const std::string& function, const std::string& text) {
    return parseSigned<int8_t>(component, function, text, "int8_t");
}

int16_t NumericParser::parseInt16(const std::string& component, const std::string& function,
                                  const std::string& text) {
    return parseSigned<int16_t>(component, function, text, "int16_t");
}

int32_t NumericParser::parseInt32(const std::string& component, const std::string& function,
                                  const std::string& text) {
    return parseSigned<int32_t>(component, function, text, "int32_t");
}

// As with parseUInt64, a number beyond 64 bits is reported by the conversion error, here as no
// integer.
int64_t NumericParser::parseInt64(const std::string& component, const std::string& function,
                                  const std::string& text) {
    const auto value = convertSigned(text);
    if (!value)
        throw NumericParserErrors::notInteger(component, function, text);
    return *value;
}

// Which error is thrown depends on the step that fails: "1e39" is a double too large for float and
// is out of range, while "1e400" does not fit a double and is reported as no real.
float NumericParser::parseFloat(const std::string& component, const std::string& function, const std::string& text) {
    const auto value = convertReal(text);
    if (!value)
        throw NumericParserErrors::notReal(component, function, text);
    const auto narrowed = narrowReal(*value);
    if (!narrowed)
        throw NumericParserErrors::notInRange(component, function, text, "float");
    return *narrowed;
}

double NumericParser::parseDouble(const std::string& component, const std::string& function,
                                  const std::string& text) {
    const auto value = convertReal(text);
    if (!value)
        throw NumericParserErrors::notReal(component, function, text);
    return *value;
}

// The three unsigned methods take a uint64_t, so a negative argument arrives as a huge value and
// is refused: -1 becomes 18446744073709551615.
uint8_t NumericParser::narrowUInt8(const std::string& component, const std::string& function, uint64_t value) {
    return checkUnsigned<uint8_t>(component, function, value, "uint8_t");
}

uint16_t NumericParser::narrowUInt16(const std::string& component, const std::string& function, uint64_t value) {
    return checkUnsigned<uint16_t>(component, function, value, "uint16_t");
}

uint32_t NumericParser::narrowUInt32(const std::string& component, const std::string& function, uint64_t value) {
    return checkUnsigned<uint32_t>(component, function, value, "uint32_t");
}

// Throws outside -128 to 127, so -129 is refused rather than wrapped to 127.
int8_t NumericParser::narrowInt8(const std::string& component, const std::string& function, int64_t value) {
    return checkSigned<int8_t>(component, function, value, "int8_t");
}

int16_t NumericParser::narrowInt16(const std::string& component, const std::string& function, int64_t value) {
    return checkSigned<int16_t>(component, function, value, "int16_t");
}

int32_t NumericParser::narrowInt32(const std::string& component, const std::string& function, int64_t value) {
    return checkSigned<int32_t>(component, function, value, "int32_t");
}

// NaN and infinities pass the check, so the value written into the error is finite. An accepted
// value is rounded to the nearest float and may lose precision without an error.
float NumericParser::narrowFloat(const std::string& component, const std::string& function, double value) {
    const auto narrowed = narrowReal(value);
    if (!narrowed)
        throw NumericParserErrors::notInRange(component, function, fixedText(value), "float");
    return *narrowed;
}

} // namespace Korvid

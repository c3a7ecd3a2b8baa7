/*
 * Builds and reshapes byte strings: cutting, case changes, joining and splitting, and texts for
 * numbers, sizes and identifiers. The functions keep no state between calls, so they can run in
 * any order; replaceAll alone changes its argument in place. Case changes go through small byte
 * helpers in the unnamed namespace, the two-part texts through pairText, and float texts through
 * the double version. Lengths and positions count bytes, so a cut may fall inside a UTF-8
 * sequence. Numbers are written through string streams, which take up the global C++ locale when
 * constructed.
 */
#include "Korvid_StringHelper.h"

#include <cctype>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace Korvid {

namespace {

// <cctype> takes an int that must be an unsigned char value.
char lowerByte(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

char upperByte(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool isUpperByte(char c) {
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}

bool isLowerByte(char c) {
    return std::islower(static_cast<unsigned char>(c)) != 0;
}

// `middleSize` must be the length of `middle`, since append reads exactly that many bytes. Knowing
// it up front lets one reserve cover the whole result.
std::string pairText(const std::string& left, const char* middle, std::size_t middleSize,
                     const std::string& right) {
    std::string result;
    result.reserve(left.size() + middleSize + right.size());
    result.append(left).append(middle, middleSize).append(right);
    return result;
}

} // namespace

// --- Cutting and replacing ---------------------------------------------------

uint64_t StringHelper::replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern would match everywhere without advancing.
    if (from.empty())
        return 0;
    uint64_t count = 0;
    std::size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos) {
        text.replace(position, from.size(), to);
        // Skipping the inserted text ends the loop even when `to` contains `from`, as in "a" to
        // "aa". It also means a match formed by a replacement is left alone: "aaa" with "aa" to
        // "a" gives "aa" and a count of 1.
        position += to.size();
        ++count;
    }
    return count;
}

std::string StringHelper::trimEnds(const std::string& text, uint64_t n) {
    // Written as a subtraction because 2 * n could wrap for a huge n. "abcde" with n = 1 gives
    // "bcd"; a text of at least n but under 2n bytes loses just its first n, so "abc" with n = 2
    // gives "c".
    if (text.size() >= n && text.size() - n >= n)
        return text.substr(n, text.size() - 2 * n);
    return text.substr(n);
}

std::string StringHelper::dropFirst(const std::string& text, uint64_t n) {
    return text.substr(n);
}

// The limit includes the ellipsis: "abcdefgh" at 6 becomes "abc...". A text of exactly maxLength
// bytes is not returned early, so with the ellipsis "abcde" at 5 becomes "ab...". For a limit
// below 3 the result is longer than the limit.
std::string StringHelper::truncate(std::string text, uint64_t maxLength, bool withEllipsis) {
    if (text.size() < maxLength)
        return text;
    if (!withEllipsis) {
        text.resize(maxLength);
        return text;
    }
    // Below 3 there is no room for the ellipsis: the whole text gets it.
    if (maxLength >= 3)
        text.resize(maxLength - 3);
    return text + "...";
}

// --- Case and shape ------------------------------------------------------------

std::string StringHelper::toLower(const std::string& text) {
    // Works byte by byte. In the "C" locale bytes above 127 come back unchanged, which keeps UTF-8
    // sequences whole; accented letters therefore keep their case.
    std::string result(text);
    for (char& c : result)
        c = lowerByte(c);
    return result;
}

std::string StringHelper::toUpper(const std::string& text) {
    std::string result(text);
    for (char& c : result)
        c = upperByte(c);
    return result;
}

std::string StringHelper::lowerFirst(const std::string& text) {
    std::string result(text);
    if (!result.empty())
        result[0] = lowerByte(result[0]);
    return result;
}

std::string StringHelper::upperFirst(const std::string& text) {
    std::string result(text);
    if (!result.empty())
        result[0] = upperByte(result[0]);
    return result;
}

// A "_" goes before an upper-case letter or digit that follows a lower-case letter, or that is
// followed by one and so starts a new word after an acronym. With letterCase 2, "HTTPServer" gives
// "http_server": the S has "e" behind it. "utf8Text" gives "utf_8_text". The test i > 0 prevents a
// leading "_", and an existing "_" is not doubled.
std::string StringHelper::snakeCase(const std::string& text, int letterCase) {
    std::ostringstream out;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        const bool candidate = isUpperByte(c) || (c >= '0' && c <= '9');
        if (candidate && i > 0 && text[i - 1] != '_') {
            // The look-ahead needs i + 2 < n: the byte before last never
            // looks at the last byte, so "URLs" stays one word.
            if (isLowerByte(text[i - 1]) || (i + 2 < n && isLowerByte(text[i + 1])))
                out << '_';
        }
        if (letterCase == 1)
            out << upperByte(c);
        else if (letterCase == 2)
            out << lowerByte(c);
        else
            out << c;
    }
    return out.str();
}

// --- Composition ---------------------------------------------------------------

std::string StringHelper::join(const std::vector<std::string>& strings, const std::string& separator) {
    // One allocation: renderers join a million pieces at a time.
    std::size_t size = strings.empty() ? 0 : separator.size() * (strings.size() - 1);
    for (const auto& piece : strings)
        size += piece.size();
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < strings.size(); ++i) {
        if (i > 0)
            out += separator;
        out += strings[i];
    }
    return out;
}

// Empty pieces between separators are kept, but a final separator adds none: "a,,b," gives "a", ""
// and "b". An empty text gives no pieces, so join does not restore each text exactly.
std::vector<std::string> StringHelper::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::istringstream in(text);
    std::string piece;
    while (std::getline(in, piece, separator))
        pieces.push_back(piece);
    return pieces;
}

// A final line counts with or without its line feed: "a\nb" and "a\nb\n" both give 2, and an empty
// text gives 0.
int64_t StringHelper::countLines(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int64_t count = 0;
    while (std::getline(in, line))
        ++count;
    return count;
}

// Each line written ends in a line feed, even when the text's last line had none. An empty text
// stays empty.
std::string StringHelper::prefixLines(const std::string& text, const std::string& prefix) {
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line))
        out << prefix << line << '\n';
    return out.str();
}

std::string StringHelper::dotIndent(uint64_t level, const std::string& text) {
    // Levels 0 and 1 take no dots, and level 3 takes two. The test also keeps level - 1 from
    // wrapping at 0.
    if (level <= 1)
        return text;
    std::string result(level - 1, '.');
    result.append(text);
    return result;
}

std::string StringHelper::valueDescription(const std::string& left, const std::string& right) {
    return pairText(left, ":", 1, right);
}

std::string StringHelper::fieldAssignment(const std::string& name, const std::string& value) {
    return pairText(name, "=", 1, value);
}

std::string StringHelper::mapEntryRepresentation(const std::string& key, const std::string& value) {
    return pairText(key, ": ", 2, value);
}

std::string StringHelper::optionalRepresentation(const std::string& text) {
    std::string result;
    // The 10 extra bytes are the nine of "Optional(" and the closing parenthesis.
    result.reserve(text.size() + 10);
    result.append("Optional(").append(text).append(")");
    return result;
}

// --- Numbers, bytes and identifiers ----------------------------------------------

std::string StringHelper::floatText(float x) {
    return doubleText(static_cast<double>(x));
}

// For reading, not for restoring the value: 3 gives "3.0", while 1234567.5 gives "1.23457e+06".
std::string StringHelper::doubleText(double x) {
    std::ostringstream out;
    // Integral values and the infinities keep one decimal so they read as
    // reals; the rest (NaN included) use the default notation, precision 6.
    if (x == std::trunc(x))
        out << std::fixed << std::setprecision(1) << x;
    else
        out << std::setprecision(6) << x;
    return out.str();
}

std::string StringHelper::floatLiteral(float x) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(6) << static_cast<double>(x);
    return out.str();
}

// Fifteen digits follow the decimal point whatever the magnitude, so 0.5 gives
// "0.500000000000000"; no exponent is used.
std::string StringHelper::doubleLiteral(double x) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(15) << x;
    return out.str();
}

// Integer division drops the remainder: 1536 gives "1 KB" and 1048575 gives "1023 KB". MB is the
// largest unit.
std::string StringHelper::byteSizeText(uint64_t size) {
    std::ostringstream out;
    if (size < 1024)
        out << size << " Byte ";
    else if (size < 1048576)
        out << size / 1024 << " KB";
    else
        out << size / 1048576 << " MB";
    return out.str();
}

std::string StringHelper::durationText(double seconds) {
    // The logarithm selects the unit: 0.25 s gives about -0.6, hence "250 ms". Selection comes
    // before rounding, so 0.9999 s prints as "1000 ms". Zero gives minus infinity and lands in the
    // picosecond branch as "0.00 ps"; a negative duration gives NaN, which fails each comparison.
    const double l = std::log10(seconds);
    std::ostringstream out;
    out << std::fixed;
    if (l >= 0)
        out << std::setprecision(2) << seconds << " sec";
    else if (l > -3)
        out << std::setprecision(0) << seconds * 1000.0 << " ms";
    else if (l > -6)
        out << std::setprecision(0) << seconds * 1000000.0 << " us";
    else if (l >= -9)
        out << std::setprecision(0) << seconds * 1000000000.0 << " ns";
    else if (l < -9)
        out << std::setprecision(2) << seconds * 1000000000000.0 << " ps";
    else
        // A negative duration or NaN has no unit.
        out << "0 ";
    return out.str();
}

std::vector<uint8_t> StringHelper::toBytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string StringHelper::fromBytes(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The reserve adds room for the four dashes: 32 digits become 36 characters. The digits themselves
// are not checked, and those past the 20th all go into the last group.
std::string StringHelper::formatAsUUId(const std::string& hex) {
    std::string result;
    result.reserve(hex.size() + 4);
    result.append(hex.substr(0, 8)).append("-");
    result.append(hex.substr(8, 4)).append("-");
    result.append(hex.substr(12, 4)).append("-");
    result.append(hex.substr(16, 4)).append("-");
    result.append(hex.substr(20));
    return result;
}

std::string StringHelper::embed(const std::string& name, const Blob& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::ostringstream out;
    out << "static unsigned char const " << name << "_data[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // True at i = 0 as well, so the first row starts on its own line below the brace.
        if (i % 12 == 0)
            out << '\n';
        // The high four bits come first: 0xa0 is written as " 0xa0". Looking digits up keeps the
        // stream from printing a byte as a character.
        out << " 0x" << digits[bytes[i] >> 4] << digits[bytes[i] & 0x0f];
        if (i + 1 < bytes.size())
            out << ',';
    }
    out << "\n};\n";
    return out.str();
}

std::filesystem::path StringHelper::toPath(const std::string& text) {
    // native_format has the text read in the platform's own path syntax, without the library
    // detecting the format.
    return std::filesystem::path(text, std::filesystem::path::native_format);
}

} // namespace Korvid

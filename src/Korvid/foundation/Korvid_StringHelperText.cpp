/*
 * Checks and escapes text byte by byte. UTF-8 is validated in two ways: a whole string runs
 * through a table-driven automaton, while a single sequence is measured with explicit byte ranges;
 * both accept the same sequences. The documentation check builds on the automaton. Escaping and
 * unescaping form a pair, the second resolving what the first writes and using writeUTF8 for
 * numeric escapes. The tables are constants and the functions keep no state.
 */
#include "Korvid_StringHelper.h"

#include <array>
#include <cctype>
#include <cstring>
#include <sstream>

namespace Korvid {

namespace {

// UTF-8 automaton: each byte maps to one of 12 classes; a state is a multiple
// of 12 so that state + class indexes the transition table. State 0 accepts,
// 12 rejects for good.
constexpr uint8_t kAccept = 0;
constexpr uint8_t kReject = 12;

// Later assignments refine earlier ones, so 0xed must follow the loop that covers it. Continuation
// bytes fall into three classes because E0, ED, F0 and F4 limit their second byte at 90 or A0. C0,
// C1 and F5 to FF never occur in UTF-8; their class 8 rejects in each state.
constexpr std::array<uint8_t, 256> makeByteClasses() {
    std::array<uint8_t, 256> classes{};
    for (int b = 0x00; b <= 0x7f; ++b) classes[b] = 0;
    for (int b = 0x80; b <= 0x8f; ++b) classes[b] = 1;
    for (int b = 0x90; b <= 0x9f; ++b) classes[b] = 9;
    for (int b = 0xa0; b <= 0xbf; ++b) classes[b] = 7;
    classes[0xc0] = 8;
    classes[0xc1] = 8;
    for (int b = 0xc2; b <= 0xdf; ++b) classes[b] = 2;
    classes[0xe0] = 10;
    for (int b = 0xe1; b <= 0xef; ++b) classes[b] = 3;
    classes[0xed] = 4;
    classes[0xf0] = 11;
    for (int b = 0xf1; b <= 0xf3; ++b) classes[b] = 6;
    classes[0xf4] = 5;
    for (int b = 0xf5; b <= 0xff; ++b) classes[b] = 8;
    return classes;
}

constexpr std::array<uint8_t, 256> kByteClasses = makeByteClasses();

// Rows are states 0, 12, ..., 96; columns are the byte classes 0 to 11.
//  24: one continuation byte left        36: two left
//  48: after E0, needs A0-BF             60: after ED, needs 80-9F (no surrogates)
//  72: after F0, needs 90-BF             84: after F1-F3, three left
//  96: after F4, needs 80-8F (nothing above U+10FFFF)
constexpr std::array<uint8_t, 108> kTransitions = {
    0,  12, 24, 36, 60, 96, 84, 12, 12, 12, 48, 72, // 0
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, // 12
    12, 0,  12, 12, 12, 12, 12, 0,  12, 0,  12, 12, // 24
    12, 24, 12, 12, 12, 12, 12, 24, 12, 24, 12, 12, // 36
    12, 12, 12, 12, 12, 12, 12, 24, 12, 12, 12, 12, // 48
    12, 24, 12, 12, 12, 12, 12, 12, 12, 24, 12, 12, // 60
    12, 12, 12, 12, 12, 12, 12, 36, 12, 36, 12, 12, // 72
    12, 36, 12, 12, 12, 12, 12, 36, 12, 36, 12, 12, // 84
    12, 36, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, // 96
};

// Values from 128 to 2047 take two bytes: 233 gives 192 + 3 and 128 + 41, the bytes C3 A9.
void writeUTF8(std::ostringstream& out, unsigned long v) {
    if (v < 128) {
        out << static_cast<char>(v);
    } else if (v < 2048) {
        out << static_cast<char>(192 + (v >> 6)) << static_cast<char>(128 + (v & 63));
    } else {
        // Surrogates and values above 0xffff are written as they come, cut to three bytes.
        out << static_cast<char>(static_cast<uint8_t>(224 | (v >> 12)))
            << static_cast<char>(128 + ((v >> 6) & 63)) << static_cast<char>(128 + (v & 63));
    }
}

} // namespace

bool StringHelper::isValidUTF8(const std::string& text) {
    uint8_t state = kAccept;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end) {
        // Between sequences, ASCII eight bytes at a time.
        if (state == kAccept) {
            uint64_t word;
            // memcpy reads the word without needing alignment. The mask tests the top bit of each
            // byte, so byte order does not matter. Skipping is right only in the accepting state:
            // inside a sequence an ASCII byte must reject.
            while (end - at >= 8 && (std::memcpy(&word, at, 8), (word & 0x8080808080808080ULL) == 0))
                at += 8;
            // The fast loop may have used up the text, and the step below would then read past its
            // end.
            if (at == end)
                break;
        }
        // For C3 A9, C3 has class 2 and leads from 0 to 24; A9 has class 7, and entry 24 + 7 leads
        // back to 0.
        state = kTransitions[state + kByteClasses[static_cast<unsigned char>(*at++)]];
        if (state == kReject)
            return false;
    }
    // A text that breaks off inside a sequence ends in another state and is refused; an empty text
    // passes.
    return state == kAccept;
}

size_t StringHelper::utf8SequenceLength(const unsigned char* bytes, size_t available) {
    if (available == 0)
        return 0;
    const unsigned char first = bytes[0];
    if (first < 0x80)
        return 1;
    size_t length;
    // Bounds for the second byte, narrowed below for four lead bytes: E0 and F0 exclude overlong
    // forms, ED excludes surrogates, F4 excludes values above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0)
            low = 0xA0;
        else if (first == 0xED)
            high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0)
            low = 0x90;
        else if (first == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads below, which rely on `length` bytes being there. E2 82 AC gives
    // 3, but 0 when just two bytes are available.
    if (length > available)
        return 0;
    if (bytes[1] < low || bytes[1] > high)
        return 0;
    for (size_t k = 2; k < length; ++k)
        if (bytes[k] < 0x80 || bytes[k] > 0xBF)
            return 0;
    return length;
}

bool StringHelper::isValidDocumentation(const std::string& text) {
    if (text.empty())
        return true;
    return isValidUTF8(text) && text.find("\"\"\"") == std::string::npos;
}

bool StringHelper::isXmlText(const std::string& text) {
    for (char c : text) {
        // Unsigned, so that UTF-8 bytes above 127 do not compare as negative and fail the test
        // below 32.
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 && b != 9 && b != 10 && b != 13)
            return false;
    }
    return true;
}

bool StringHelper::isIdentifier(const std::string& text) {
    // The first byte has a stricter rule than the rest: "a_1" passes, "_a" and "1a" do not.
    if (text.empty() || std::isalpha(static_cast<unsigned char>(text[0])) == 0)
        return false;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) == 0 && b != '_')
            return false;
    }
    return true;
}

bool StringHelper::isQualifiedName(const std::string& text) {
    // Looks for the separator only; the parts around it are not examined.
    return text.find("::") != std::string::npos;
}

bool StringHelper::endsWith(const std::string& text, const std::string& suffix) {
    // The size test comes first because the subtraction would wrap for a suffix longer than the
    // text. An empty suffix matches any text.
    return suffix.size() <= text.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string StringHelper::quoted(const std::string& text, char quote) {
    static const char digits[] = "0123456789abcdef";
    std::ostringstream out;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        switch (b) {
        case 12: out << "\\f"; continue;
        case 9: out << "\\t"; continue;
        case 10: out << "\\n"; continue;
        case 8: out << "\\b"; continue;
        case 13: out << "\\r"; continue;
        case '\\': out << "\\\\"; continue;
        default: break;
        }
        // Only the given quote is escaped; with a double quote, an apostrophe passes unchanged.
        if (c == quote)
            out << '\\' << c;
        else if (b < 32)
            out << "\\u00" << digits[b >> 4] << digits[b & 0x0f];
        else
            out << c;
    }
    return out.str();
}

std::string StringHelper::unescaped(const std::string& text) {
    std::ostringstream out;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        // A backslash in last place has nothing to escape and is kept as it is.
        if (c != '\\' || i + 1 == n) {
            out << c;
            ++i;
            continue;
        }
        const char e = text[i + 1];
        switch (e) {
        case 'b': out << '\b'; i += 2; continue;
        case 'f': out << '\f'; i += 2; continue;
        case 'n': out << '\n'; i += 2; continue;
        case 'r': out << '\r'; i += 2; continue;
        case 't': out << '\t'; i += 2; continue;
        default: break;
        }
        if (e == 'u') {
            if (n - i >= 6) {
                // strtoul semantics: it may read fewer than the four bytes, and
                // throws std::invalid_argument("stoul") when it reads none; the
                // six bytes are consumed either way.
                writeUTF8(out, std::stoul(text.substr(i + 2, 4), nullptr, 16));
                i += 6;
            } else {
                out << 'u';
                i += 2;
            }
            continue;
        }
        // Any other escaped byte stands for itself, which resolves the escaped quotes and
        // backslashes that quoted writes.
        out << e;
        i += 2;
    }
    return out.str();
}

} // namespace Korvid

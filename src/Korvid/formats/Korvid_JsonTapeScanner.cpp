#include "Korvid_JsonTapeScanner.h"

#include "Korvid_JsonNode.h"
#include "Korvid_StringHelper.h"
#include "Korvid_WaitCheck.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Korvid {

namespace {

using Kind = JsonTape::Kind;

const std::string kJsonTapeScannerComponent = "Korvid.JsonTapeScanner";

// Every power of ten a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;
constexpr uint64_t kLargestExactMantissa = uint64_t{1} << 53;
// More digits than this may not fit a uint64_t.
constexpr int kSafeDigits = 19;

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

constexpr std::array<int8_t, 256> kHexDigits = [] {
    std::array<int8_t, 256> digits{};
    digits.fill(-1);
    for (int i = 0; i < 10; ++i)
        digits['0' + i] = static_cast<int8_t>(i);
    for (int i = 0; i < 6; ++i) {
        digits['a' + i] = static_cast<int8_t>(10 + i);
        digits['A' + i] = static_cast<int8_t>(10 + i);
    }
    return digits;
}();

// The text's bytes end in the terminating zero of the string, which no
// well-formed text holds: every scan stops at it, so no read passes the end.
class Reader {
public:
    Reader(const std::string& text, JsonTape& tape)
        : _at(text.data()), _end(text.data() + text.size()), _tape(tape) {}

    bool read() {
        // Unescaped strings are never longer than their text; one block of
        // 16 bytes may be written past the last one.
        _tape.charsRoom(static_cast<size_t>(_end - _at) + 16);
        skipSpace();
        for (;;) {
            _countdown.count();
            // Array elements are counted as they start, object members by
            // their names.
            if (_inArray)
                ++_count;
            const Step step = value();
            if (step == Step::Refused)
                return false;
            if (step == Step::Opened)
                continue;
            // Close what ends here and reach the next value.
            for (;;) {
                skipSpace();
                if (_open.empty())
                    return _at == _end;
                const bool inObject = !_inArray;
                if (*_at == ',') {
                    ++_at;
                    skipSpace();
                    if (inObject && !name())
                        return false;
                    break;
                }
                if (*_at != (inObject ? '}' : ']'))
                    return false;
                ++_at;
                close();
            }
        }
    }

private:
    void skipSpace() {
        // Compact texts have no space at all: one comparison decides.
        while (static_cast<unsigned char>(*_at) <= ' ' &&
               (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t'))
            ++_at;
    }

    enum class Step { Refused, Value, Opened };

    // One scalar or an empty container (a whole value), or the opening of a
    // container whose first element, or first name read here, comes next.
    Step value() {
        switch (*_at) {
        case '{':
            return open(Kind::Object, '}');
        case '[':
            return open(Kind::Array, ']');
        case '"':
            return done(string());
        case 't':
            return done(literal("true", Kind::Boolean, 1));
        case 'f':
            return done(literal("false", Kind::Boolean, 0));
        case 'n':
            return done(literal("null", Kind::Null, 0));
        default:
            return done(number());
        }
    }
    static Step done(bool read) { return read ? Step::Value : Step::Refused; }

    // A member name, its colon, and the space up to the value.
    bool name() {
        if (*_at != '"')
            return false;
        ++_count;
        if (!string())
            return false;
        skipSpace();
        if (*_at != ':')
            return false;
        ++_at;
        skipSpace();
        return true;
    }

    void add(Kind kind, uint64_t payload, uint64_t extent = 0) {
        _tape.entries.push_back(JsonTape::entry(kind, payload, extent));
    }

    Step open(Kind kind, char closing) {
        ++_at;
        _open.push_back({_tape.entries.size(), _count});
        _count = 0;
        add(kind, 0);
        _inArray = kind == Kind::Array;
        skipSpace();
        if (*_at == closing) {
            ++_at;
            close();
            return Step::Value;
        }
        if (_inArray)
            return Step::Opened;
        return name() ? Step::Opened : Step::Refused;
    }

    void close() {
        JsonTape::Entry& container = _tape.entries[_open.back().index];
        container.payload = _count;
        container.tagged |= static_cast<uint64_t>(_tape.entries.size()) << 8;
        _count = _open.back().outerCount;
        _open.pop_back();
        _inArray = !_open.empty() && _tape.entries[_open.back().index].kind() == Kind::Array;
    }

    bool literal(const char* word, Kind kind, uint64_t payload) {
        size_t i = 0;
        for (; word[i] != 0; ++i)
            if (_at[i] != word[i])
                return false;
        _at += i;
        add(kind, payload);
        return true;
    }

    bool string() {
        const char* in = _at + 1;
        char* const start = _tape.chars.get() + _tape.charsUsed;
        char* out = start;
        for (;;) {
#if defined(__SSE2__)
            // Plain bytes 16 at a time: copied ahead, kept up to the first
            // quote, backslash, control or non-ASCII byte.
            while (_end - in >= 16) {
                const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
                const __m128i special =
                    _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('"')),
                                              _mm_cmpeq_epi8(block, _mm_set1_epi8('\\'))),
                                 _mm_cmplt_epi8(block, _mm_set1_epi8(0x20)));
                const int mask = _mm_movemask_epi8(special);
                if (mask == 0) {
                    in += 16;
                    out += 16;
                    continue;
                }
                const int plain = __builtin_ctz(static_cast<unsigned>(mask));
                in += plain;
                out += plain;
                break;
            }
#endif
            const auto byte = static_cast<unsigned char>(*in);
            if (byte == '"') {
                const auto length = static_cast<uint64_t>(out - start);
                add(Kind::String, _tape.charsUsed, length);
                _tape.charsUsed += length;
                _at = in + 1;
                return true;
            }
            if (byte == '\\') {
                if (!escape(in, out))
                    return false;
            } else if (byte < 0x20) {
                return false;
            } else if (byte < 0x80) {
                *out++ = static_cast<char>(byte);
                ++in;
            } else {
                const size_t length = StringHelper::utf8SequenceLength(reinterpret_cast<const unsigned char*>(in),
                                                                      static_cast<size_t>(_end - in));
                if (length == 0)
                    return false;
                std::memcpy(out, in, length);
                in += length;
                out += length;
            }
        }
    }

    static bool codeUnit(const char* in, uint32_t& unit) {
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = kHexDigits[static_cast<unsigned char>(in[i])];
            if (digit < 0)
                return false;
            unit = unit << 4 | static_cast<uint32_t>(digit);
        }
        return true;
    }

    static bool escape(const char*& in, char*& out) {
        char plain;
        switch (in[1]) {
        case '"':
        case '\\':
        case '/':
            plain = in[1];
            break;
        case 'b':
            plain = '\b';
            break;
        case 'f':
            plain = '\f';
            break;
        case 'n':
            plain = '\n';
            break;
        case 'r':
            plain = '\r';
            break;
        case 't':
            plain = '\t';
            break;
        case 'u':
            return unicodeEscape(in, out);
        default:
            return false;
        }
        *out++ = plain;
        in += 2;
        return true;
    }

    // "\uXXXX", a surrogate pair as two of them, written as UTF-8.
    static bool unicodeEscape(const char*& in, char*& out) {
        uint32_t code;
        if (!codeUnit(in + 2, code))
            return false;
        in += 6;
        if (code >= 0xDC00 && code <= 0xDFFF)
            return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            uint32_t low;
            if (in[0] != '\\' || in[1] != 'u' || !codeUnit(in + 2, low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            in += 6;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (code < 0x80) {
            *out++ = static_cast<char>(code);
        } else if (code < 0x800) {
            *out++ = static_cast<char>(0xC0 | code >> 6);
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *out++ = static_cast<char>(0xE0 | code >> 12);
            *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | code >> 18);
            *out++ = static_cast<char>(0x80 | (code >> 12 & 0x3F));
            *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    // Integers without fraction or exponent are unsigned, or signed when
    // negative, while they fit; everything else is the nearest double.
    bool number() {
        const char* const token = _at;
        const char* in = _at;
        const bool negative = *in == '-';
        if (negative)
            ++in;
        // The digits are gathered as they are scanned; the leading zeros of
        // a fraction add nothing but their count.
        uint64_t mantissa = 0;
        const char* const integral = in;
        if (*in == '0') {
            ++in;
        } else if (isDigit(*in)) {
            do
                mantissa = mantissa * 10 + static_cast<uint64_t>(*in++ - '0');
            while (isDigit(*in));
        } else {
            return false;
        }
        int64_t digits = in - integral;
        int64_t fractionDigits = 0;
        bool isFloat = false;
        if (*in == '.') {
            const char* const fraction = ++in;
            while (isDigit(*in))
                mantissa = mantissa * 10 + static_cast<uint64_t>(*in++ - '0');
            fractionDigits = in - fraction;
            if (fractionDigits == 0)
                return false;
            digits += fractionDigits;
            isFloat = true;
        }
        int64_t exponent = 0;
        if (*in == 'e' || *in == 'E') {
            ++in;
            const bool negativeExponent = *in == '-';
            if (*in == '-' || *in == '+')
                ++in;
            if (!isDigit(*in))
                return false;
            // Far past any double; the conversion below reads the text itself.
            while (isDigit(*in)) {
                if (exponent < 1000000)
                    exponent = exponent * 10 + (*in - '0');
                ++in;
            }
            if (negativeExponent)
                exponent = -exponent;
            isFloat = true;
        }
        _at = in;

        if (!isFloat) {
            // Up to 19 digits always fit; more may or may not.
            bool fits = digits <= kSafeDigits;
            if (!fits) {
                fits = true;
                mantissa = 0;
                for (const char* digit = integral; digit != in; ++digit)
                    if (__builtin_mul_overflow(mantissa, 10, &mantissa) ||
                        __builtin_add_overflow(mantissa, static_cast<uint64_t>(*digit - '0'), &mantissa)) {
                        fits = false;
                        break;
                    }
            }
            if (fits && !negative) {
                add(Kind::Unsigned, mantissa);
                return true;
            }
            if (fits && mantissa <= uint64_t{1} << 63) {
                add(Kind::Integer, 0 - mantissa);
                return true;
            }
            return slowDouble(token, in);
        }

        if (digits > kSafeDigits)
            return slowDouble(token, in);
        if (mantissa == 0) {
            addDouble(negative ? -0.0 : 0.0);
            return true;
        }
        const int64_t power = exponent - fractionDigits;
        if (mantissa > kLargestExactMantissa || power < -kLargestExactPower || power > kLargestExactPower)
            return slowDouble(token, in);
        // Both operands exact: one correctly rounded operation.
        double number = static_cast<double>(mantissa);
        if (power >= 0)
            number *= kExactPowersOfTen[power];
        else
            number /= kExactPowersOfTen[-power];
        addDouble(negative ? -number : number);
        return true;
    }

    // The nearest double to the token; the library refuses what overflows,
    // and words the rest itself.
    bool slowDouble(const char* token, const char* tokenEnd) {
        double number = 0;
        const auto result = std::from_chars(token, tokenEnd, number);
        if (result.ec != std::errc() || result.ptr != tokenEnd || !std::isfinite(number))
            return false;
        addDouble(number);
        return true;
    }

    void addDouble(double number) {
        uint64_t bits;
        static_assert(sizeof bits == sizeof number);
        std::memcpy(&bits, &number, sizeof bits);
        add(Kind::Float, bits);
    }

    const char* _at;
    const char* const _end;
    JsonTape& _tape;
    // The containers open: their entries and the counts of the ones around
    // them; the innermost one's elements or members so far, and whether it
    // is an array.
    struct Open {
        uint64_t index;
        uint64_t outerCount;
    };
    std::vector<Open> _open;
    uint64_t _count = 0;
    bool _inArray = false;
    // Every value read counts for the thread's WaitCheck.
    WaitCheck::Countdown _countdown{kJsonTapeScannerComponent, "read"};
};

} // namespace

bool JsonTapeScanner::read(const std::string& text, JsonTape& tape) { return Reader(text, tape).read(); }

} // namespace Korvid

/*
 * Holds JsonTapeScanner to the behaviour of nlohmann's parser. Both readings of a text are
 * flattened into lines of the same form, Events from the parser's callbacks and tapeLines from the
 * finished tape, and expectAsTheLibrary compares them. The scanner may decline a text that the
 * library reads, but may not accept one it refuses or read it differently. The last two tests go
 * through JsonValueDecoder instead, checking what happens after the scanner declines and which
 * element a failed vector is blamed on.
 */
#include "Korvid_Definitions.h"
#include "Korvid_Error.h"
#include "Korvid_JsonNode.h"
#include "Korvid_JsonTapeScanner.h"
#include "Korvid_JsonValueDecoder.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueVector.h"
#include "test_definitions_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

using json = nlohmann::json;

// Sixteen digits padded with zeros. Comparing bits instead of printed numbers keeps -0.0,
// 8000000000000000, apart from 0.0 and shows a difference in the last place.
std::string bitsText(uint64_t bits) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

// Copies the object's bytes, which is defined behaviour where a pointer cast would not be. The
// assertion limits T to eight-byte types; a signed -1 gives sixteen f digits.
template <class T>
uint64_t bitsOf(T value) {
    uint64_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What the library's parser reports, one line per event; containers carry
// their element or member count.
class Events {
public:
    // Returning true tells the parser to go on; false would end the parse.
    bool null() { return add("null"); }
    bool boolean(bool value) { return add(value ? "true" : "false"); }
    bool number_integer(json::number_integer_t value) { return add("i" + bitsText(bitsOf(value))); }
    bool number_unsigned(json::number_unsigned_t value) { return add("u" + bitsText(value)); }
    // The second argument is the number's source text. It is ignored, since two readings agree if
    // the bits do.
    bool number_float(json::number_float_t value, const json::string_t&) { return add("f" + bitsText(bitsOf(value))); }
    bool string(json::string_t& value) { return add("s" + value); }
    bool binary(json::binary_t&) { return false; }
    // A text parser can't know the size of a container when it opens, so the argument is ignored
    // and members are counted as they arrive.
    bool start_object(std::size_t) { return open("{"); }
    // Object members are counted here, by key, and not when their value arrives. The line has the
    // form of a string value because a tape holds keys as String entries.
    bool key(json::string_t& name) {
        ++counts[_open.back()];
        lines.push_back("s" + name);
        counts.push_back(0);
        return true;
    }
    bool end_object() { return close("}"); }
    bool start_array(std::size_t) { return open("["); }
    bool end_array() { return close("]"); }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception&) {
        return false;
    }

    // Grows in step with counts: a line's count sits at the same index, and each push to one needs
    // a push to the other.
    std::vector<std::string> lines;
    std::vector<uint64_t> counts;

private:
    // Counts an element of the enclosing array. The comparison with a bare "[" works because the
    // number is appended to that line only on closing; values inside an object were counted by
    // their key.
    bool add(const std::string& line) {
        if (!_open.empty() && lines[_open.back()] == "[")
            ++counts[_open.back()];
        lines.push_back(line);
        counts.push_back(0);
        return true;
    }
    bool open(const std::string& line) {
        // Added before it is pushed, so a container counts as an element of its parent and not of
        // itself.
        add(line);
        _open.push_back(lines.size() - 1);
        return true;
    }
    bool close(const std::string& line) {
        // The total goes onto the opening line, as the tape has it: [1,[2]] gives "[2", the 1,
        // "[1", the 2, "]", "]".
        lines[_open.back()] += std::to_string(counts[_open.back()]);
        _open.pop_back();
        lines.push_back(line);
        counts.push_back(0);
        return true;
    }
    // Indices of the open containers' lines, innermost last. References would dangle when lines
    // grows.
    std::vector<size_t> _open;
};

// The same lines read off a tape.
std::vector<std::string> tapeLines(const JsonTape& tape) {
    std::vector<std::string> lines;
    // For each open container, the index of the entry after its last one and the bracket to write
    // there.
    std::vector<std::pair<uint64_t, const char*>> open;
    // Runs one step past the last entry, so that containers reaching to the end of the tape are
    // closed too.
    for (uint64_t i = 0; i <= tape.entries.size(); ++i) {
        // Several containers can end at one index: in [[1]] both end at entry 3. The stack closes
        // the inner one first.
        while (!open.empty() && open.back().first == i) {
            lines.emplace_back(open.back().second);
            open.pop_back();
        }
        if (i == tape.entries.size())
            break;
        const JsonTape::Entry& entry = tape.entries[i];
        switch (entry.kind()) {
        case JsonTape::Kind::Null:
            lines.emplace_back("null");
            break;
        case JsonTape::Kind::Boolean:
            lines.emplace_back(entry.payload ? "true" : "false");
            break;
        case JsonTape::Kind::Unsigned:
            lines.push_back("u" + bitsText(entry.payload));
            break;
        case JsonTape::Kind::Integer:
            lines.push_back("i" + bitsText(entry.payload));
            break;
        case JsonTape::Kind::Float:
            lines.push_back("f" + bitsText(entry.payload));
            break;
        case JsonTape::Kind::String:
            // The payload is an offset into chars and extent() a length, so a string containing a
            // zero byte is taken whole.
            lines.push_back("s" + std::string(tape.chars.get() + entry.payload, entry.extent()));
            break;
        case JsonTape::Kind::Binary:
            // Events writes no such line, so a Binary entry on a tape fails the comparison.
            lines.emplace_back("binary");
            break;
        case JsonTape::Kind::Array:
        case JsonTape::Kind::Object: {
            const bool array = entry.kind() == JsonTape::Kind::Array;
            // For an object the payload has to be the number of members, not of entries: {"a":1}
            // is "{1" although key and value take two entries.
            lines.push_back((array ? "[" : "{") + std::to_string(entry.payload));
            open.emplace_back(entry.extent(), array ? "]" : "}");
            break;
        }
        }
    }
    return lines;
}

// The reader may give up on a text the library reads, but whatever it reads
// it reads as the library does, and it reads nothing the library refuses.
void expectAsTheLibrary(const std::string& text, bool mustRead) {
    Events events;
    // The two flags make the library strict: anything but whitespace after the value is an error,
    // and so are comments.
    const bool accepted = json::sax_parse(text, &events, json::input_format_t::json, true, false);
    JsonTape tape;
    const bool read = JsonTapeScanner::read(text, tape);
    // Here giving up counts as a failure. The library's acceptance is checked too, so an invalid
    // text can't slip into such a list.
    if (mustRead) {
        EXPECT_TRUE(accepted) << text;
        EXPECT_TRUE(read) << text;
    }
    if (!accepted) {
        EXPECT_FALSE(read) << text;
        return;
    }
    // A text that is accepted but not read passes without comparison; that is the scanner giving
    // up.
    if (read) {
        EXPECT_EQ(tapeLines(tape), events.lines) << text;
    }
}

} // namespace

TEST(JsonTapeScanner, ReadsWhatTheLibraryReads) {
    // Integer limits sit beside their neighbours: 18446744073709551615 is still unsigned, one more
    // becomes a float, and likewise for one below -9223372036854775808. The object with "a" twice
    // has four members, since repeated keys are counted and kept.
    const std::vector<std::string> texts = {
        "null", "true", "false", "0", "-0", "7", "-7", " \t\r\n[ ]\n", "{}", "[[],{},[[]]]",
        "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
        "123456789012345678901234567890", "0.5", "-0.0", "1e2", "1E+2", "1e-2", "2.5e-3", "0.1", "0.30000000000000004",
        "9007199254740993", "9007199254740993.0", "1.7976931348623157e308", "4.9e-324", "2.2250738585072014e-308",
        "1e22", "1e23", "123456789.123456789", "0.000000000000000000000000001", "100000000000000000000000.0",
        "\"\"", "\"plain text longer than one block of sixteen bytes\"", "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"",
        "\"\\u0000\\u0041\\u00e9\\u20AC\\ud83d\\ude00\"", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 and more after them\"",
        "{\"a\":1,\"b\":[true,false,null],\"c\":{\"d\":\"e\"},\"a\":2}", "[1,[2,[3,[4]]],{\"x\":[]}]",
    };
    for (const auto& text : texts)
        expectAsTheLibrary(text, true);
}

TEST(JsonTapeScanner, RefusesWhatTheLibraryRefuses) {
    // The strings made with an explicit length contain a zero byte, which a plain literal would
    // cut off. The malformed UTF-8 covers overlong forms, encoded surrogates, values above
    // U+10FFFF, cut-off sequences and a stray continuation byte.
    const std::vector<std::string> texts = {
        "", " ", "nul", "nulll", "True", "[", "]", "[1,]", "[,1]", "{\"a\"}", "{\"a\":}", "{\"a\":1,}", "{1:2}",
        "[1 2]", "01", "-", "-a", "1.", ".5", "1e", "1e+", "+1", "0x10", "1e400", "-1e400", "Infinity", "NaN",
        "\"open", "\"\\x\"", "\"\\u12\"", "\"\\ud800\"", "\"\\udc00\"", "\"\\ud800\\u0041\"", "\"tab\there\"",
        "\"\xc0\xaf\"", "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"", "\"\xe2\x82\"", "\"\x80\"", "true false",
        "[1] x", "// c\n1", std::string("1\0", 2), std::string("\"a\0b\"", 5),
        // Read by the library, given up on here.
        "\xef\xbb\xbf[1]", "1e-400",
    };
    for (const auto& text : texts)
        expectAsTheLibrary(text, false);
}

TEST(JsonTapeScanner, NumbersConvertToTheLibrarysBits) {
    std::mt19937_64 random(20261215);
    std::vector<std::string> texts;
    char buffer[64];
    for (int i = 0; i < 20000; ++i) {
        double number;
        do {
            // Random bit patterns reach the whole range of exponents, subnormals included.
            // Infinities and NaN are drawn again, as JSON has no number for them.
            number = std::bit_cast<double>(random());
        } while (!std::isfinite(number));
        // to_chars gives the shortest digits that read back to the same double. It writes no
        // terminator, so the string is built from the end pointer.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
        texts.emplace_back(buffer, end);
        // Seventeen significant digits identify a double but are often not the shortest, so they
        // exercise longer significands.
        std::snprintf(buffer, sizeof buffer, "%.17g", number);
        texts.emplace_back(buffer);
        // Short decimals, as people and programs write them.
        std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(random() % 8),
                      static_cast<double>(random() % 2000000) / 64.0 - 15625.0);
        texts.emplace_back(buffer);
        // The random shift varies the length of the integer from one digit to twenty; exponents
        // run from -40 to 39.
        std::snprintf(buffer, sizeof buffer, "%llue%d", static_cast<unsigned long long>(random() >> (random() % 64)),
                      static_cast<int>(random() % 80) - 40);
        texts.emplace_back(buffer);
        // Shifting a signed value right keeps its sign, giving integers of both signs and many
        // lengths.
        std::snprintf(buffer, sizeof buffer, "%lld",
                      static_cast<long long>(random()) >> (random() % 64));
        texts.emplace_back(buffer);
    }
    // The brackets make each number end at a delimiter instead of at the end of the text.
    for (const auto& text : texts)
        expectAsTheLibrary("[" + text + "]", false);
}

// Garbled copies of a text with every kind of token: whatever the library
// makes of them, the reader agrees or gives up.
TEST(JsonTapeScanner, GarbledTextsReadAsTheLibraryOrNotAtAll) {
    const std::string text =
        "{\"name\":\"caf\xc3\xa9 \\u00e9\\ud83d\\ude00 \\n tab\\t end of a long string\",\"n\":[0,-1,2.5,1e3,"
        "18446744073709551615,-9223372036854775808,true,false,null],\"o\":{\"\":[],\"x\":{}}}";
    // The untouched text must be read in full; otherwise the garbled copies could agree merely
    // because the scanner gives up.
    expectAsTheLibrary(text, true);
    std::mt19937 random(151215);
    // Characters of JSON's own tokens, plus lead and continuation bytes of UTF-8, so that a change
    // often lands near valid input. Using sizeof - 1 below leaves out the terminator.
    const char bytes[] = "{}[],:\"\\u0123456789abcdefABCDEF.eE+- \t\nxtrufalsn\x80\xc3\xa9\xed\xf0";
    for (int round = 0; round < 20000; ++round) {
        std::string garbled = text;
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < changes; ++k) {
            const size_t at = random() % garbled.size();
            // Replaces, removes or inserts one byte. At most three are removed from a much longer
            // text, so garbled is never empty and the modulo by its size is never by zero.
            switch (random() % 3) {
            case 0:
                garbled[at] = bytes[random() % (sizeof bytes - 1)];
                break;
            case 1:
                garbled.erase(at, 1);
                break;
            default:
                garbled.insert(at, 1, bytes[random() % (sizeof bytes - 1)]);
                break;
            }
        }
        expectAsTheLibrary(garbled, false);
        // Also cuts the copy short, anywhere from nothing to one byte less than the whole, to meet
        // the end of input inside tokens.
        expectAsTheLibrary(garbled.substr(0, random() % garbled.size()), false);
    }
}

// What the reader leaves to the library still decodes, or is refused in the
// library's words.
TEST(JsonTapeScanner, TheDecoderFallsBackToTheLibrary) {
    const auto definitions = Definitions::make();
    const auto doubles = TypeVector::make(TypeDouble::instance());
    // The byte order mark and 1e-400 are both things the scanner declines. The library skips the
    // mark and rounds the number down to 0.0.
    const auto decoded =
        ValueVector::cast(JsonValueDecoder::json_decode("\xef\xbb\xbf[1.5, 1e-400]", doubles, definitions));
    ASSERT_EQ(decoded->size(), 2u);
    EXPECT_EQ(ValueDouble::cast(decoded->at(0))->value(), 1.5);
    EXPECT_EQ(ValueDouble::cast(decoded->at(1))->value(), 0.0);
    try {
        // Too large for a double, so the library refuses it as well, and its "number overflow" has
        // to survive inside the Error's message.
        JsonValueDecoder::json_decode("[1e400]", doubles, definitions);
        FAIL() << "no refusal";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), 11);
        EXPECT_NE(e.message().find("number overflow"), std::string::npos) << e.message();
    }
}

// Vectors of numbers and strings are made as runs; their refusals still come
// in element order and name the element.
TEST(JsonTapeScanner, VectorRunsRefuseInElementOrder) {
    const auto definitions = Definitions::make();
    struct Case {
        std::string text;
        std::shared_ptr<Type> elementType;
        std::string message;
    };
    // The [[1]] in a message is the index of the element at fault. Where a later element is wrong
    // as well, as true is after "x" in the first case, the earlier one must be reported.
    const std::vector<Case> cases = {
        {"[1.5,\"x\",true]", TypeDouble::instance(), "expected json double [[1]]."},
        {"[1,300,-1]", TypeInt8::instance(), "300 is not in the range of int8_t [[1]]."},
        {"[1,-3,\"x\"]", TypeUInt16::instance(), "-3 is not in the range of uint64_t [[1]]."},
        {"[1e39]", TypeFloat::instance(),
         "999999999999999939709166371603178586112.000000 is not in the range of float [[0]]."},
        {"[\"a\",2,\"c\"]", TypeString::instance(), "expected json string [[1]]."},
    };
    for (const auto& c : cases) {
        const Error e = KorvidTest::caught(
            [&] { JsonValueDecoder::json_decode(c.text, TypeVector::make(c.elementType), definitions); });
        EXPECT_EQ(e.message(), c.message) << c.text;
    }
    const auto strings = ValueVector::cast(
        JsonValueDecoder::json_decode("[\"a\",\"\",\"\\u00e9\"]", TypeVector::make(TypeString::instance()), definitions));
    ASSERT_EQ(strings->size(), 3u);
    EXPECT_EQ(ValueString::cast(strings->at(2))->string(), "\xc3\xa9");

    // BSON strings are not tested by the library: a string the value refuses
    // is refused before a later element that is no string at all.
    const auto holder = KorvidTest::createStructure(*definitions, KorvidTest::kApp, "Words",
                                                    {{"v", TypeVector::make(TypeString::instance())}});
    // Three elements, each a type byte, its index as a name and a value: the string "a", a string
    // of the single byte 0xff, which is not UTF-8, and the int32 5. String lengths count the
    // terminator, hence 2. The last zero closes the array.
    const Blob array = {0x02, '0', 0, 2, 0, 0, 0, 'a', 0, 0x02, '1', 0, 2, 0, 0, 0, 0xff, 0,
                        0x10, '2', 0, 5, 0, 0, 0, 0};
    // The first four bytes are the document's length, filled in once it is known; then come type
    // 0x04, an array, and the name "v".
    Blob document = {0, 0, 0, 0, 0x04, 'v', 0};
    // An array's length includes its own four bytes: 26 + 4 = 30.
    const auto arrayLength = static_cast<uint8_t>(array.size() + 4);
    document.insert(document.end(), {arrayLength, 0, 0, 0});
    document.insert(document.end(), array.begin(), array.end());
    document.push_back(0);
    // The total is 7 + 4 + 26 + 1 = 38, which fits in the lowest byte, so the other three stay
    // zero.
    document[0] = static_cast<uint8_t>(document.size());
    const Error e = KorvidTest::caught([&] { JsonValueDecoder::bson_decode(document, holder, definitions); });
    // The error comes from the string value, showing that element 1 was refused before element 2's
    // wrong type was reported.
    EXPECT_EQ(e.component(), "Korvid.ValueString") << e.message();
    EXPECT_EQ(e.code(), 130);
}

} // namespace KORVID_UNITY_ID

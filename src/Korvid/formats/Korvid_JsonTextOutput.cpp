#include "Korvid_JsonTextOutput.h"

#include "Korvid_StringHelper.h"

#include <algorithm>
#include <new>

namespace Korvid {

const std::string JsonTextOutput::component = "Korvid.JsonTextOutput";

void JsonText::grow(std::size_t count) {
    const std::size_t wanted = std::max(_size + count, 2 * _capacity + 256);
    void* data = std::realloc(_data.get(), wanted);
    if (data == nullptr)
        throw std::bad_alloc();
    static_cast<void>(_data.release());
    _data.reset(static_cast<char*>(data));
    _capacity = wanted;
}

namespace {

constexpr uint64_t kOnes = 0x0101010101010101;
constexpr uint64_t kHighs = 0x8080808080808080;

// Whether any of the eight bytes may need more than a copy: a byte below
// 0x20, a quote, a backslash, or the start of a multi-byte sequence. (A
// byte of 0x80 or more sets its high bit, which the other tests also use,
// so they may report such a byte too.)
bool mayNeedALook(uint64_t bytes) {
    const uint64_t control = (bytes - 0x20 * kOnes) & ~bytes;
    const uint64_t quotes = bytes ^ ('"' * kOnes);
    const uint64_t backslashes = bytes ^ ('\\' * kOnes);
    const uint64_t quote = (quotes - kOnes) & ~quotes;
    const uint64_t backslash = (backslashes - kOnes) & ~backslashes;
    return ((control | quote | backslash | bytes) & kHighs) != 0;
}

} // namespace

void JsonTextOutput::string(const std::string& text) {
    static const char hexDigits[] = "0123456789abcdef";
    // Segments of the text get room for the worst case (every byte escaped
    // as \u00XX) and some slack, and are written in place.
    constexpr size_t segment = 4096;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    _out.put('"');
    for (size_t i = 0; i < size;) {
        const size_t stop = std::min(size, i + segment);
        // A word or a multi-byte sequence may run past the stop: the slack.
        char* out = _out.room(6 * (stop - i) + 16);
        while (i < stop) {
            // Runs of plain bytes, eight at a time; a shorter end is filled
            // up with plain bytes for the test.
            uint64_t word = 'a' * kOnes;
            const size_t taken = std::min<size_t>(8, size - i);
            std::memcpy(&word, bytes + i, taken);
            if (!mayNeedALook(word)) {
                std::memcpy(out, &word, 8);
                out += taken;
                i += taken;
                continue;
            }
            const unsigned char byte = bytes[i];
            if (byte >= 0x80) {
                const size_t length = StringHelper::utf8SequenceLength(bytes + i, size - i);
                if (length == 0)
                    throw InvalidText{};
                std::memcpy(out, bytes + i, length);
                out += length;
                i += length;
                continue;
            }
            ++i;
            if (byte >= 0x20 && byte != '"' && byte != '\\') {
                *out++ = static_cast<char>(byte);
                continue;
            }
            *out++ = '\\';
            switch (byte) {
            case '"': *out++ = '"'; break;
            case '\\': *out++ = '\\'; break;
            case '\b': *out++ = 'b'; break;
            case '\f': *out++ = 'f'; break;
            case '\n': *out++ = 'n'; break;
            case '\r': *out++ = 'r'; break;
            case '\t': *out++ = 't'; break;
            default:
                *out++ = 'u';
                *out++ = '0';
                *out++ = '0';
                *out++ = hexDigits[byte >> 4];
                *out++ = hexDigits[byte & 15];
            }
        }
        _out.commit(out);
    }
    _out.put('"');
}

} // namespace Korvid

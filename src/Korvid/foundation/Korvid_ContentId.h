#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace Korvid {

// The shared body of the 20-byte content identifiers BlobId and CommitId.
// Derived supplies its own raisers, `sizeError(text)` and
// `digitError(text, index)`; everything else is identical for both.
template <class Derived>
class ContentId {
public:
    using Bytes = std::array<uint8_t, 20>;

    ContentId() : _bytes{} { setHash(combine(_bytes)); }
    explicit ContentId(const Bytes& bytes) : _bytes(bytes) { setHash(combine(_bytes)); }

    static const Derived& Invalid() {
        static const Derived invalid;
        return invalid;
    }

    static Derived parse(const std::string& text) {
        // The text korvid writes, by the table; any other by the digits'
        // own test, which names the one at fault.
        if (auto encoded = parseEncoded(text.data(), text.size()))
            return *std::move(encoded);
        if (text.size() != 40)
            throw Derived::sizeError(text);
        Bytes bytes{};
        for (std::size_t i = 0; i < 40; i += 2) {
            int high = hexValue(text[i]);
            if (high < 0)
                throw Derived::digitError(text, i);
            int low = hexValue(text[i + 1]);
            if (low < 0)
                throw Derived::digitError(text, i + 1);
            bytes[i / 2] = static_cast<uint8_t>((high << 4) | low);
        }
        return Derived(bytes);
    }

    // Only the text encoded() writes, 40 lower-case hexadecimal digits:
    // none for any other. No exception, so a scan may pass over a bad one.
    static std::optional<Derived> parseEncoded(const char* text, std::size_t size) {
        if (text == nullptr || size != 40)
            return std::nullopt;
        // By table, with one test at the end: scans parse an id per row.
        static constexpr std::array<uint8_t, 256> digits = [] {
            std::array<uint8_t, 256> table{};
            table.fill(0xff);
            for (int c = 0; c < 10; ++c)
                table['0' + c] = static_cast<uint8_t>(c);
            for (int c = 0; c < 6; ++c)
                table['a' + c] = static_cast<uint8_t>(10 + c);
            return table;
        }();
        Bytes bytes{};
        uint8_t bad = 0;
        for (std::size_t i = 0; i < 20; ++i) {
            const uint8_t high = digits[static_cast<unsigned char>(text[2 * i])];
            const uint8_t low = digits[static_cast<unsigned char>(text[2 * i + 1])];
            bad |= static_cast<uint8_t>(high | low);
            bytes[i] = static_cast<uint8_t>((high << 4) | (low & 0x0f));
        }
        if (bad & 0xf0)
            return std::nullopt;
        return Derived(bytes);
    }

    static std::optional<Derived> tryParse(const std::string& text) {
        try {
            return parse(text);
        } catch (...) {
            return std::nullopt;
        }
    }

    std::string encoded() const {
        static const char digits[] = "0123456789abcdef";
        std::string text;
        text.reserve(40);
        for (uint8_t b : _bytes) {
            text += digits[b >> 4];
            text += digits[b & 0x0f];
        }
        return text;
    }

    Bytes bytes() const { return _bytes; }
    const uint8_t* data() const { return _bytes.data(); }
    uint64_t hash() const {
        uint64_t hash;
        std::memcpy(&hash, _hash, sizeof hash);
        return hash;
    }
    // The hashes first: ids that differ nearly always differ there, and
    // walks and sets compare ids by the million.
    bool isValid() const { return hash() != Invalid().hash() || _bytes != Invalid()._bytes; }

    bool operator==(const ContentId& other) const { return hash() == other.hash() && _bytes == other._bytes; }
    bool operator!=(const ContentId& other) const { return !(*this == other); }
    bool operator<(const ContentId& other) const {
        return std::memcmp(_bytes.data(), other._bytes.data(), 20) < 0;
    }
    int compare(const ContentId& other) const {
        int c = std::memcmp(_bytes.data(), other._bytes.data(), 20);
        return c < 0 ? 0 : (c == 0 ? 1 : 2);
    }

private:
    void setHash(uint64_t hash) { std::memcpy(_hash, &hash, sizeof hash); }

    static uint64_t combine(const Bytes& bytes) {
        uint64_t h = 0;
        for (uint8_t b : bytes)
            h ^= static_cast<uint64_t>(b) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    Bytes _bytes;
    // The 64-bit hash in two words: an id is then 28 bytes, not 32, and
    // a long history holds several per commit.
    uint32_t _hash[2];
};

} // namespace Korvid

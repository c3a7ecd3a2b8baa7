/*
 * Spells a binary layout by hand, so that a test can compare it with the bytes an encoder wrote.
 * The append methods of LayoutBytes share one blob and return the object itself, so a chain of
 * calls reads in layout order, and the order of calls is the order of the bytes. The blob is then
 * read through blob(), and spacedHex turns it into text for a failed comparison.
 */
#pragma once

// Builds the expected bytes of definitions layouts in the binary codec.

#include "Korvid_Blob.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace KorvidTest {

class LayoutBytes {
public:
    LayoutBytes& u8(uint8_t value) {
        _blob.push_back(value);
        return *this;
    }
    LayoutBytes& flag(bool value) { return u8(value ? 1 : 0); }
    // Least significant byte first on any host: 258 gives 02 01 and six zero bytes.
    LayoutBytes& u64(uint64_t value) {
        for (int i = 0; i < 8; ++i)
            _blob.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    LayoutBytes& id(const Korvid::UUId& value) {
        const auto bytes = value.bytes();
        _blob.insert(_blob.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // The size counts bytes, not characters, and no terminator follows.
    LayoutBytes& text(const std::string& value) {
        u64(value.size());
        _blob.insert(_blob.end(), value.begin(), value.end());
        return *this;
    }
    // The head of a declaration body.
    LayoutBytes& head(const Korvid::UUId& nameSpace, const std::string& nameSpaceName, const std::string& name,
                      const std::string& documentation) {
        return id(nameSpace).text(nameSpaceName).text(name).text(documentation);
    }
    // No length goes before these bytes; a layout that has one needs a u64 call first.
    LayoutBytes& raw(const Korvid::Blob& bytes) {
        _blob.insert(_blob.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // A reference into this object: copy it when the builder is a temporary of the same
    // expression.
    const Korvid::Blob& blob() const { return _blob; }

private:
    Korvid::Blob _blob;
};

// "1e 00 ff ...": readable diffs of byte blobs.
inline std::string spacedHex(const Korvid::Blob& blob) {
    std::string text;
    for (const uint8_t byte : blob) {
        // Room for two digits and the terminator that snprintf writes.
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        if (!text.empty())
            text += ' ';
        text += digits;
    }
    return text;
}

} // namespace KorvidTest

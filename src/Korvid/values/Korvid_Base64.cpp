#include "Korvid_Base64.h"

#include "Korvid_Base64Errors.h"

#include <array>

namespace Korvid {

namespace {

const std::string kBase64Component = "Korvid.Base64";

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int8_t kPad = -2;
constexpr int8_t kInvalid = -1;

// Six-bit value of each byte; kPad for "=", kInvalid outside the alphabet.
constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table)
        entry = kInvalid;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    table['='] = kPad;
    return table;
}

constexpr std::array<int8_t, 256> kDecode = makeDecodeTable();

int8_t sextet(char c) { return kDecode[static_cast<unsigned char>(c)]; }

} // namespace

std::string Base64::encode(const Blob& blob) {
    const std::size_t n = blob.size();
    std::string text;
    text.reserve((n + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const uint8_t b0 = blob[i], b1 = blob[i + 1], b2 = blob[i + 2];
        text += kAlphabet[b0 >> 2];
        text += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += kAlphabet[((b1 & 15) << 2) | (b2 >> 6)];
        text += kAlphabet[b2 & 63];
    }
    if (n - i == 1) {
        const uint8_t b0 = blob[i];
        text += kAlphabet[b0 >> 2];
        text += kAlphabet[(b0 & 3) << 4];
        text += "==";
    } else if (n - i == 2) {
        const uint8_t b0 = blob[i], b1 = blob[i + 1];
        text += kAlphabet[b0 >> 2];
        text += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += kAlphabet[(b1 & 15) << 2];
        text += '=';
    }
    return text;
}

Blob Base64::decode(const std::string& text) {
    const std::size_t length = text.size();
    if (length % 4 != 0)
        throw Base64Errors::invalidLength(kBase64Component);
    Blob blob;
    if (length == 0)
        return blob;
    std::size_t room = length / 4 * 3;
    if (text[length - 1] == '=')
        --room;
    if (text[length - 2] == '=')
        --room;
    blob.reserve(room);

    for (std::size_t g = 0; g < length; g += 4) {
        const bool last = g + 4 == length;
        int8_t s[4];
        for (std::size_t k = 0; k < 4; ++k) {
            s[k] = sextet(text[g + k]);
            if (s[k] == kInvalid)
                throw Base64Errors::invalidCharacter(kBase64Component);
            if (s[k] == kPad) {
                // Only the last two places of the last group may end the text.
                if (!last || k < 2)
                    throw Base64Errors::invalidPadding(kBase64Component);
                if (k == 2) {
                    // One byte; the fourth character is not examined.
                    blob.push_back(static_cast<uint8_t>((s[0] << 2) | (s[1] >> 4)));
                } else {
                    blob.push_back(static_cast<uint8_t>((s[0] << 2) | (s[1] >> 4)));
                    blob.push_back(static_cast<uint8_t>(((s[1] & 15) << 4) | (s[2] >> 2)));
                }
                return blob;
            }
        }
        const uint32_t bits = (static_cast<uint32_t>(s[0]) << 18) | (static_cast<uint32_t>(s[1]) << 12) |
                              (static_cast<uint32_t>(s[2]) << 6) | static_cast<uint32_t>(s[3]);
        blob.push_back(static_cast<uint8_t>(bits >> 16));
        blob.push_back(static_cast<uint8_t>(bits >> 8));
        blob.push_back(static_cast<uint8_t>(bits));
    }
    return blob;
}

} // namespace Korvid

/*
 * Wraps the SHA-3 engine and answers for the chosen width. The binary digest is decoded from the
 * engine's hex text, and name and blockSize throw for a width outside the four standard ones.
 */
#include "Korvid_HashSHA3.h"

#include "Korvid_DigestSHA3.h"
#include "Korvid_GeneralErrors.h"

namespace Korvid {

namespace {
const std::string kHashSHA3Component = "Korvid.HashSHA3";

// Expects a digit or a lower-case letter from a to f; nothing else is checked.
int hexValue(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }
} // namespace

HashSHA3::HashSHA3(uint16_t bits) : _bits(bits), _engine(std::make_unique<DigestSHA3>(bits)) {}

HashSHA3::~HashSHA3() = default;

std::shared_ptr<HashSHA3> HashSHA3::make(uint16_t bits) { return std::make_shared<HashSHA3>(bits); }

std::string HashSHA3::hash(const uint8_t* data, uint64_t length, uint16_t bits) {
    DigestSHA3 engine(bits);
    return engine.hash(data, length);
}

void HashSHA3::update(const uint8_t* data, uint64_t length) { _engine->update(data, length); }

void HashSHA3::reset() { _engine->reset(); }

std::string HashSHA3::name() const {
    switch (_bits) {
    case 224:
        return "sha3_224";
    case 256:
        return "sha3_256";
    case 384:
        return "sha3_384";
    case 512:
        return "sha3_512";
    default:
        throw GeneralErrors::failedAssertion(kHashSHA3Component, "false", __FILE__, __LINE__);
    }
}

uint64_t HashSHA3::digestSize() const { return _bits >> 3; }

// The sponge rate in bytes, 200 minus twice the digest size: for 256 bits, 200 - 2 * 32 = 136.
uint64_t HashSHA3::blockSize() const {
    switch (_bits) {
    case 224:
        return 144;
    case 256:
        return 136;
    case 384:
        return 104;
    case 512:
        return 72;
    default:
        throw GeneralErrors::failedAssertion(kHashSHA3Component, "false", __FILE__, __LINE__);
    }
}

std::vector<uint8_t> HashSHA3::digest() const {
    std::string hex = _engine->hexDigest();
    // One hex digit stands for four bits. A width of 300 expects 75 digits while the engine's
    // SHA3-256 gives 64, so digest throws.
    if (hex.size() != static_cast<std::size_t>(_bits / 4))
        throw GeneralErrors::failedAssertion(kHashSHA3Component, "hex.size() == static_cast<std::size_t>(_bits / 4)",
                                             __FILE__, __LINE__);
    std::vector<uint8_t> bytes(hex.size() / 2);
    // Two digits make one byte, high half first: "a7" gives 10 << 4 | 7 = 167.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(hexValue(hex[2 * i]) << 4 | hexValue(hex[2 * i + 1]));
    return bytes;
}

std::string HashSHA3::hexDigest() const { return _engine->hexDigest(); }

} // namespace Korvid

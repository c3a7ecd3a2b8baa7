/*
 * Wraps the SHA-256 engine: calls on an object act on the engine it holds from construction on,
 * and the static hash builds a fresh one for a single byte range.
 */
#include "Korvid_HashSHA256.h"

#include "Korvid_DigestSHA256.h"

namespace Korvid {

HashSHA256::HashSHA256() : _engine(std::make_unique<DigestSHA256>()) {}

HashSHA256::~HashSHA256() = default;

std::shared_ptr<HashSHA256> HashSHA256::make() { return std::make_shared<HashSHA256>(); }

std::string HashSHA256::hash(const uint8_t* data, uint64_t length) {
    DigestSHA256 engine;
    return engine.hash(data, length);
}

void HashSHA256::update(const uint8_t* data, uint64_t length) { _engine->update(data, length); }

void HashSHA256::reset() { _engine->reset(); }

std::string HashSHA256::name() const { return "sha256"; }

uint64_t HashSHA256::digestSize() const { return DigestSHA256::digestSize; }

// SHA-256 works on 512-bit blocks, which is 64 bytes.
uint64_t HashSHA256::blockSize() const { return 64; }

std::vector<uint8_t> HashSHA256::digest() const {
    // The engine receives just the start address, so the vector has to span the whole digest
    // before the call.
    std::vector<uint8_t> bytes(DigestSHA256::digestSize);
    _engine->digest(bytes.data());
    return bytes;
}

std::string HashSHA256::hexDigest() const { return _engine->hexDigest(); }

} // namespace Korvid

/*
 * Forwards the Hashing calls to a SHA-1 engine owned by the object; the static hash uses a
 * temporary engine instead, so it never disturbs a running computation.
 */
#include "Korvid_HashSHA1.h"

#include "Korvid_DigestSHA1.h"

namespace Korvid {

HashSHA1::HashSHA1() : _engine(std::make_unique<DigestSHA1>()) {}

// Defaulted here because destroying the engine needs its complete type, which the header only
// declares.
HashSHA1::~HashSHA1() = default;

std::shared_ptr<HashSHA1> HashSHA1::make() { return std::make_shared<HashSHA1>(); }

std::string HashSHA1::hash(const uint8_t* data, uint64_t length) {
    DigestSHA1 engine;
    return engine.hash(data, length);
}

void HashSHA1::update(const uint8_t* data, uint64_t length) { _engine->update(data, length); }

void HashSHA1::reset() { _engine->reset(); }

std::string HashSHA1::name() const { return "sha1"; }

uint64_t HashSHA1::digestSize() const { return DigestSHA1::digestSize; }

uint64_t HashSHA1::blockSize() const { return 64; }

std::vector<uint8_t> HashSHA1::digest() const {
    // Must be full size before the engine writes into it.
    std::vector<uint8_t> bytes(DigestSHA1::digestSize);
    _engine->digest(bytes.data());
    return bytes;
}

std::string HashSHA1::hexDigest() const { return _engine->hexDigest(); }

} // namespace Korvid

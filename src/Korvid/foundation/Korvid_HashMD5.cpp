/*
 * Wraps the MD5 engine: an object keeps one engine that update advances and reset restarts, while
 * the static hash does its work on a local engine of its own.
 */
#include "Korvid_HashMD5.h"

#include "Korvid_DigestMD5.h"

namespace Korvid {

HashMD5::HashMD5() : _engine(std::make_unique<DigestMD5>()) {}

HashMD5::~HashMD5() = default;

std::shared_ptr<HashMD5> HashMD5::make() { return std::make_shared<HashMD5>(); }

std::string HashMD5::hash(const uint8_t* data, uint64_t length) {
    DigestMD5 engine;
    return engine.hash(data, length);
}

void HashMD5::update(const uint8_t* data, uint64_t length) { _engine->update(data, length); }

void HashMD5::reset() { _engine->reset(); }

std::string HashMD5::name() const { return "md5"; }

uint64_t HashMD5::digestSize() const { return DigestMD5::digestSize; }

// MD5 works on 512-bit blocks, which is 64 bytes.
uint64_t HashMD5::blockSize() const { return 64; }

std::vector<uint8_t> HashMD5::digest() const {
    // The engine gets no length, so the buffer must already hold a full digest.
    std::vector<uint8_t> bytes(DigestMD5::digestSize);
    _engine->digest(bytes.data());
    return bytes;
}

std::string HashMD5::hexDigest() const { return _engine->hexDigest(); }

} // namespace Korvid

/*
 * Wraps the CRC-32 engine: update feeds the object's own engine and the digest methods read its
 * current value, while the static hash runs on a separate local engine and touches no object.
 */
#include "Korvid_HashCRC32.h"

#include "Korvid_DigestCRC32.h"

namespace Korvid {

HashCRC32::HashCRC32() : _engine(std::make_unique<DigestCRC32>()) {}

HashCRC32::~HashCRC32() = default;

std::shared_ptr<HashCRC32> HashCRC32::make() { return std::make_shared<HashCRC32>(); }

std::string HashCRC32::hash(const uint8_t* data, uint64_t length) {
    DigestCRC32 engine;
    return engine.hash(data, length);
}

void HashCRC32::update(const uint8_t* data, uint64_t length) { _engine->update(data, length); }

void HashCRC32::reset() { _engine->reset(); }

std::string HashCRC32::name() const { return "crc32"; }

uint64_t HashCRC32::digestSize() const { return DigestCRC32::digestSize; }

// A CRC consumes its input byte by byte, so there is no larger block.
uint64_t HashCRC32::blockSize() const { return 1; }

std::vector<uint8_t> HashCRC32::digest() const {
    // Sized beforehand, since the engine writes through a bare pointer.
    std::vector<uint8_t> bytes(DigestCRC32::digestSize);
    _engine->digest(bytes.data());
    return bytes;
}

std::string HashCRC32::hexDigest() const { return _engine->hexDigest(); }

} // namespace Korvid

/*
 * Declares SHA-1 behind the common digest interface, with the computation left to an engine the
 * object owns.
 */
#pragma once

#include "Korvid_Hashing.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

// A forward declaration is enough for the pointer below and keeps the engine's header away from
// users.
class DigestSHA1;

// SHA-1 as a Hashing.
class HashSHA1 : public Hashing {
public:
    HashSHA1();
    ~HashSHA1() override;

    static std::shared_ptr<HashSHA1> make();
    // The hex digest of one byte range.
    static std::string hash(const uint8_t* data, uint64_t length);

    void update(const uint8_t* data, uint64_t length) override;
    void reset() override;
    std::string name() const override;
    uint64_t digestSize() const override;
    uint64_t blockSize() const override;
    std::vector<uint8_t> digest() const override;
    std::string hexDigest() const override;

private:
    // Sole ownership makes the object non-copyable, so two objects never share a running state.
    std::unique_ptr<DigestSHA1> _engine;
};

} // namespace Korvid

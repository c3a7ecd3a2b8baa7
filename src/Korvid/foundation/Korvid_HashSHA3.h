#pragma once

#include "Korvid_Hashing.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class DigestSHA3;

// SHA-3 as a Hashing. The width asked for is kept as given; the engine
// computes SHA3-224, -384 or -512 for exactly those widths and SHA3-256
// for any other.
class HashSHA3 : public Hashing {
public:
    explicit HashSHA3(uint16_t bits);
    ~HashSHA3() override;

    static std::shared_ptr<HashSHA3> make(uint16_t bits);
    // The hex digest of one byte range, the width chosen as make chooses it.
    static std::string hash(const uint8_t* data, uint64_t length, uint16_t bits);

    void update(const uint8_t* data, uint64_t length) override;
    void reset() override;
    std::string name() const override;
    uint64_t digestSize() const override;
    uint64_t blockSize() const override;
    std::vector<uint8_t> digest() const override;
    std::string hexDigest() const override;

private:
    uint16_t _bits;
    std::unique_ptr<DigestSHA3> _engine;
};

} // namespace Korvid

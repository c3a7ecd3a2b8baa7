#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Korvid {

// SHA3-224, SHA3-256, SHA3-384 and SHA3-512 (FIPS 202) over bytes fed in
// pieces. The digest can be read at any time without ending the computation.
class DigestSHA3 {
public:
    static constexpr std::size_t maxRate = 144;

    // width: 224, 256, 384 or 512; any other width computes SHA3-256.
    explicit DigestSHA3(int32_t width);

    void reset();
    void update(const uint8_t* data, uint64_t length);
    std::vector<uint8_t> digest() const;
    std::string hexDigest() const;

    std::string hash(const uint8_t* data, uint64_t length);
    std::string hash(const std::string& bytes);

    int32_t width() const { return _width; }
    uint64_t rate() const { return _rate; }
    uint64_t digestSize() const { return static_cast<uint64_t>(_width / 8); }

private:
    void finish(std::array<uint64_t, 25>& lanes) const;

    int32_t _width;
    std::array<uint64_t, 25> _lanes;
    uint64_t _rate;
    uint64_t _buffered;
    std::array<uint8_t, maxRate> _buffer;
};

} // namespace Korvid

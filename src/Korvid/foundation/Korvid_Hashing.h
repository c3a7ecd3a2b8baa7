#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Korvid {

// An incremental message digest whose value can be read at any moment
// without ending the computation.
class Hashing {
public:
    virtual ~Hashing() = default;

    virtual void update(const uint8_t* data, uint64_t length) = 0;
    virtual void reset() = 0;
    virtual std::string name() const = 0;
    virtual uint64_t digestSize() const = 0;
    virtual uint64_t blockSize() const = 0;
    virtual std::vector<uint8_t> digest() const = 0;
    virtual std::string hexDigest() const = 0;
};

} // namespace Korvid

#pragma once

#include <cstdint>

namespace Korvid {

// A byte sink beneath the typed writers: takes every byte or raises.
class StreamRawWriting {
public:
    virtual ~StreamRawWriting() = default;

    virtual void write(const uint8_t* buffer, uint64_t count) = 0;
    virtual uint64_t offset() const = 0;
};

} // namespace Korvid

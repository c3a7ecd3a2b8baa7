#pragma once

#include <cstdint>

namespace Korvid {

// A byte source beneath the typed readers: every read is exact or raises.
class StreamRawReading {
public:
    virtual ~StreamRawReading() = default;

    virtual uint64_t read(uint8_t* buffer, uint64_t count) = 0;
    virtual uint64_t offset() const = 0;
    virtual uint64_t size() const = 0;
};

} // namespace Korvid

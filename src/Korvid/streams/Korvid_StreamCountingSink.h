#pragma once

#include <cstdint>

namespace Korvid {

// A byte sink that only counts: the sizers run the layouts over it.
class StreamCountingSink {
public:
    static constexpr bool wholeArrays = true;

    void open(const char*) const {}
    void put(const uint8_t*, uint64_t count) { _count += count; }
    void putByte(uint8_t) { ++_count; }
    void putBlob(const uint8_t*, uint64_t count) { _count += count; }
    void reserve(uint64_t) {}
    uint64_t count() const { return _count; }

private:
    uint64_t _count = 0;
};

} // namespace Korvid

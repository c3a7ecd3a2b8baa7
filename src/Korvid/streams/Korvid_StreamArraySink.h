#pragma once

#include "Korvid_GeneralErrors.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace Korvid {

// A byte sink into an array of the caller's, for a header whose size the
// layout fixes: a layout written over it costs no allocation. Going past the
// array's end is the caller's fault and raises.
template <std::size_t N>
class StreamArraySink {
public:
    static constexpr bool wholeArrays = true;

    explicit StreamArraySink(uint8_t (&bytes)[N]) : _bytes(bytes) {}

    void open(const char*) const {}
    void put(const uint8_t* bytes, uint64_t count) {
        room(count);
        std::memcpy(_bytes + _size, bytes, count);
        _size += count;
    }
    void putByte(uint8_t byte) {
        room(1);
        _bytes[_size++] = byte;
    }
    void putBlob(const uint8_t* bytes, uint64_t count) { put(bytes, count); }
    void reserve(uint64_t) {}
    uint64_t size() const { return _size; }

private:
    void room(uint64_t count) const {
        if (count > N - _size)
            throw GeneralErrors::failedAssertion("Korvid.StreamArraySink", "count <= N - size", __FILE__, __LINE__);
    }

    uint8_t* _bytes;
    uint64_t _size = 0;
};

} // namespace Korvid

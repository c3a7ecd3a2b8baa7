#pragma once

#include "Korvid_StreamRawWriting.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace Korvid {

// The byte sink of the writers: a StreamRawWriting, one call per piece. It
// has no ended state; a sink that refuses raises its own error.
class StreamRawSink {
public:
    // Each element of an array goes on its own, so that a sink refusing part
    // way keeps the elements before.
    static constexpr bool wholeArrays = false;

    explicit StreamRawSink(std::shared_ptr<StreamRawWriting> sink) : _sink(std::move(sink)) {}

    void open(const char*) const {}
    void put(const uint8_t* bytes, uint64_t count) { _sink->write(bytes, count); }
    void putByte(uint8_t byte) { _sink->write(&byte, 1); }
    void putBlob(const uint8_t* bytes, uint64_t count) { _sink->write(bytes, count); }
    void reserve(uint64_t) {}

private:
    std::shared_ptr<StreamRawWriting> _sink;
};

} // namespace Korvid

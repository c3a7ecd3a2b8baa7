#pragma once

#include "Korvid_StreamReading.h"

namespace Korvid {

// A StreamReading over a caller's Blob, read in place, with a movable offset.
class StreamDecoding : public StreamReading {
public:
    // Never wraps: a decoder standing past the end has nothing left.
    uint64_t remaining() const override {
        uint64_t size = blob().size();
        uint64_t at = offset();
        return at >= size ? 0 : size - at;
    }

    virtual const Blob& blob() const = 0;
    virtual bool hasMore() const = 0;
    virtual uint64_t offset() const = 0;
    virtual void setOffset(uint64_t offset) = 0;
    virtual void rewind() = 0;
};

} // namespace Korvid

#pragma once

#include "Korvid_StreamWriting.h"

#include <cstdint>
#include <vector>

namespace Korvid {

// A StreamWriting that yields its bytes as parts to be sent in one gathering
// send: runs it encoded and, between them, large blobs left where they lie.
// The bytes are those of the codec's encoder; the blobs must outlive the parts.
class StreamGathering : public StreamWriting {
public:
    struct Part {
        const uint8_t* data;
        uint64_t size;
    };

    // Ends the writing; the parts in order, empty ones left out.
    virtual const std::vector<Part>& finish() = 0;
    // Every part's bytes.
    virtual uint64_t size() const = 0;

    // Lends `size` bytes at `bytes` to stand for `placeholder`: when that
    // very blob (by address, not by content) is written, these bytes are
    // written as it, a blob of theirs, left where they lie when large. So a
    // request can carry a caller's bytes that it does not own, uncopied;
    // they must outlive the parts.
    void lend(const Blob& placeholder, const uint8_t* bytes, uint64_t size) {
        _lentFor = &placeholder;
        _lentBytes = bytes;
        _lentSize = size;
    }

protected:
    const Blob* _lentFor = nullptr;
    const uint8_t* _lentBytes = nullptr;
    uint64_t _lentSize = 0;
};

} // namespace Korvid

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
};

} // namespace Korvid
